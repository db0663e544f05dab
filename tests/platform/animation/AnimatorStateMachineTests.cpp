/*
 * Drives an Animator through controllers built in memory and checks which state it is in, how far
 * that state has played and which triggers remain set. A typical test builds a controller, hands
 * it to MakeBot, sets parameters, runs frames and reads the animator back. Setting a parameter
 * changes no state by itself: transitions are taken while a frame runs, so the Frames call between
 * a setter and its check matters. A frame lasts 0.25 s, and the expected times are worked out from
 * that. Where misuse is tested, a LogCapture declared first collects the messages that are counted
 * afterwards.
 */
#include "AnimationFixture.h"

#include <string>

namespace verdant::test {
namespace {

using Mode = AnimatorConditionMode;
using Type = AnimatorControllerParameterType;

/// The bots' machine: idle, run, jump from running, and three dances chosen by "DanceState".
AnimatorControllerPtr BotController() {
    auto c = std::make_shared<AnimatorController>("Bot");
    for (const char* trigger : {"Idle", "Run", "Jump", "Dance"}) c->AddParameter(trigger, Type::Trigger);
    c->AddParameter("DanceState", Type::Int);
    // Idle has to be added first, because an animator starts in the first state added. The
    // references returned here are used after further AddState calls, so they must stay valid
    // while the controller grows.
    AnimatorState& idle = c->AddState("Idle", std::make_shared<AnimationClip>("idle", 1.0f, true));
    AnimatorState& run = c->AddState("Run", std::make_shared<AnimationClip>("run", 0.5f, true));
    AnimatorState& jump = c->AddState("Jump", std::make_shared<AnimationClip>("jump", 0.5f, false));
    const float danceLengths[] = {4.2f, 3.0f, 2.0f};
    // The clip length is looked up with k - 1, while the state name and the DanceState threshold
    // use k itself, so DanceState 1 selects "Dance 1" at 4.2 s.
    for (int k = 1; k <= 3; ++k) {
        std::string name = "Dance " + std::to_string(k);
        AnimatorState& dance = c->AddState(name, std::make_shared<AnimationClip>(name, danceLengths[k - 1], false));
        // Both conditions must hold together. The thresholds differ, so at most one dance matches
        // a given DanceState, and for a value such as 0 or 4 none does and the trigger is not used
        // up.
        c->AddAnyStateTransition(dance).AddCondition(Mode::If, 0, "Dance").AddCondition(Mode::Equals, float(k), "DanceState");
        // With an exit time and no condition, a dance returns to idle by itself after one full
        // play of its clip.
        dance.AddTransition(idle).SetExitTime(1.0f);
    }
    c->AddAnyStateTransition(run).AddCondition(Mode::If, 0, "Run");
    c->AddAnyStateTransition(idle).AddCondition(Mode::If, 0, "Idle");
    // Jump leaves from Run alone and not from any state, so a Jump trigger set in Idle has to wait
    // until the bot runs.
    run.AddTransition(jump).AddCondition(Mode::If, 0, "Jump");
    jump.AddTransition(run).SetExitTime(1.0f);
    return c;
}

bool In(const Animator& a, const char* state) { return a.GetCurrentAnimatorStateInfo(0).IsName(state); }

using AnimatorMachineTest = AnimationTest;

TEST_F(AnimatorMachineTest, StartsInTheDefaultStateWithDeclaredDefaults) {
    auto c = std::make_shared<AnimatorController>("Defaults");
    c->AddInt("Count", 3);
    c->AddFloat("Speed", 1.5f);
    c->AddBool("Grounded", true);
    c->AddState("First");
    c->AddState("Second");
    Animator& a = MakeBot(c);
    // No frame has run yet: the start state and the declared defaults must be readable as soon as
    // the animator exists.
    EXPECT_TRUE(In(a, "First"));
    EXPECT_EQ(a.GetInteger("Count"), 3);
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    EXPECT_TRUE(a.GetBool("Grounded"));
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorClipLength(0), 0.0f);  // no clip: nothing reported
    EXPECT_TRUE(a.GetCurrentAnimatorClipInfo(0).empty());
}

TEST_F(AnimatorMachineTest, ControllerFilledInAfterItWasAssignedIsPickedUp) {
    auto c = std::make_shared<AnimatorController>("Late");
    Animator& a = MakeBot(c);
    Frames(1);
    // A controller without states must survive a frame, and the animator then reports 0 as its
    // state hash.
    EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).shortNameHash, 0);
    c->AddParameter("Wave", Type::Trigger);
    c->AddState("Idle", HoldArm("idle", 10.0f));
    // The trigger was declared after the animator got its controller and no frame has passed
    // since, so the setter itself has to notice the new parameter.
    a.SetTrigger("Wave");
    Frames(1);
    EXPECT_TRUE(In(a, "Idle"));
    // No transition uses Wave, so finding it still set proves that the setter above was accepted.
    EXPECT_TRUE(a.GetBool("Wave"));
    // The arm is already posed by the frame that first finds the state, so entering and sampling
    // happen in the same frame.
    EXPECT_NEAR(ArmRoll(), 10.0f, 0.01f);
}

TEST_F(AnimatorMachineTest, TriggerFiresOneTransitionAndIsConsumed) {
    Animator& a = MakeBot(BotController());
    a.SetTrigger("Run");
    a.SetTrigger("Jump");  // only running can jump: this one waits
    Frames(1);
    EXPECT_TRUE(In(a, "Run"));
    // Taking a transition clears the trigger it tested and leaves the others alone.
    EXPECT_FALSE(a.GetBool("Run"));
    EXPECT_TRUE(a.GetBool("Jump"));
    Frames(1);  // one transition per frame: the waiting trigger is taken now, from Run
    EXPECT_TRUE(In(a, "Jump"));
    EXPECT_FALSE(a.GetBool("Jump"));
}

TEST_F(AnimatorMachineTest, UnusedTriggerStaysSetUntilResetOrUsed) {
    Animator& a = MakeBot(BotController());
    a.SetTrigger("Jump");
    // Eight frames are 2 s, two full loops of idle, so neither time nor looping clears a waiting
    // trigger.
    Frames(8);
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_TRUE(a.GetBool("Jump"));
    a.ResetTrigger("Jump");
    EXPECT_FALSE(a.GetBool("Jump"));
    a.SetTrigger(Animator::StringToHash("Run"));
    // Three frames would expose a leftover Jump: frame 1 enters Run, frame 2 would enter Jump, and
    // frame 3 would still be inside that 0.5 s clip.
    Frames(3);
    EXPECT_TRUE(In(a, "Run"));  // the reset trigger did not make it jump
}

TEST_F(AnimatorMachineTest, TriggerSetEveryFrameDoesNotRestartItsState) {
    Animator& a = MakeBot(BotController());
    // The any-state transition to Idle points at the state already playing, which by default is
    // not taken. Three frames of a 1 s clip give 0.75, where a restart would have left 0.
    for (int i = 0; i < 3; ++i) {
        a.SetTrigger("Idle");
        Frames(1);
    }
    // Still the first play of idle, never restarted; the trigger found no way out and stays set.
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.75f, 1e-5f);
    EXPECT_TRUE(a.GetBool("Idle"));

    auto c = std::make_shared<AnimatorController>("Restart");
    c->AddParameter("Again", Type::Trigger);
    AnimatorState& only = c->AddState("Only", std::make_shared<AnimationClip>("only", 1.0f, true));
    c->AddAnyStateTransition(only).AddCondition(Mode::If, 0, "Again").SetCanTransitionToSelf(true);
    Animator& b = MakeBot(c, "Other");
    // Two frames bring the clip to 0.5, so a reading of 0 afterwards can come only from a restart.
    Frames(2);
    b.SetTrigger("Again");
    Frames(1);
    // A state reads 0 at the end of the frame that enters it; its time starts to run with the next
    // frame.
    EXPECT_NEAR(b.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
}

TEST_F(AnimatorMachineTest, DanceClipLengthReadsBackOnceTheDanceStarted) {
    Animator& a = MakeBot(BotController());
    a.SetInteger("DanceState", 1);
    a.SetTrigger("Dance");
    // Transitions are taken in the animation phase: until then the idle clip is what plays.
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorClipLength(0), 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(a.GetCurrentAnimatorClipLength(0), 4.2f);
    AnimatorStateInfo info = a.GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.shortNameHash, Animator::StringToHash("Dance 1"));
    EXPECT_FLOAT_EQ(info.length, 4.2f);
    EXPECT_FALSE(info.loop);
    auto clips = a.GetCurrentAnimatorClipInfo(0);
    // One clip at full weight means the switch is immediate, with no share left for idle.
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0].clip->name(), "Dance 1");
    EXPECT_FLOAT_EQ(clips[0].weight, 1.0f);
}

TEST_F(AnimatorMachineTest, DanceStateSelectsOneOfThreeDances) {
    const struct {
        int danceState;
        const char* expected;
        bool triggerLeft;
    } cases[] = {
        {1, "Dance 1", false}, {2, "Dance 2", false}, {3, "Dance 3", false},
        {0, "Idle", true},  // no dance for 0: the trigger waits
        {4, "Idle", true},
    };
    // The controller is shared, but each case gets a new animator, so a trigger left waiting in
    // one case cannot leak into the next.
    auto controller = BotController();
    for (const auto& c : cases) {
        Animator& a = MakeBot(controller, "Dancer");
        a.SetInteger("DanceState", c.danceState);
        a.SetTrigger("Dance");
        Frames(1);
        EXPECT_TRUE(In(a, c.expected)) << "DanceState " << c.danceState;
        EXPECT_EQ(a.GetBool("Dance"), c.triggerLeft) << "DanceState " << c.danceState;
    }
}

TEST_F(AnimatorMachineTest, ConditionModesCompareWithTheThreshold) {
    // Greater and Less are strict, which is why their failing rows use a value equal to the
    // threshold. The bool modes look at the value alone, and their rows pass 0 as the threshold.
    const struct {
        Type type;
        Mode mode;
        float threshold;
        float value;  // set as an int, float or bool by type
        bool fires;
    } cases[] = {
        {Type::Int, Mode::Equals, 2, 2, true},     {Type::Int, Mode::Equals, 2, 3, false},
        {Type::Int, Mode::NotEquals, 2, 3, true},  {Type::Int, Mode::NotEquals, 2, 2, false},
        {Type::Int, Mode::Greater, 2, 3, true},    {Type::Int, Mode::Greater, 2, 2, false},
        {Type::Int, Mode::Less, 2, 1, true},       {Type::Int, Mode::Less, 2, 2, false},
        {Type::Float, Mode::Greater, 0.5f, 0.6f, true}, {Type::Float, Mode::Greater, 0.5f, 0.5f, false},
        {Type::Float, Mode::Less, 0.5f, 0.4f, true},    {Type::Float, Mode::Less, 0.5f, 0.5f, false},
        {Type::Bool, Mode::If, 0, 1, true},        {Type::Bool, Mode::If, 0, 0, false},
        {Type::Bool, Mode::IfNot, 0, 0, true},     {Type::Bool, Mode::IfNot, 0, 1, false},
    };
    // Counts from 0 in table order, so a failure reported as "case 9" is the row with Float,
    // Greater and 0.5 against 0.5.
    int n = 0;
    for (const auto& c : cases) {
        auto ctrl = std::make_shared<AnimatorController>("Modes");
        ctrl->AddParameter("P", c.type);
        AnimatorState& from = ctrl->AddState("From");
        AnimatorState& to = ctrl->AddState("To");
        from.AddTransition(to).AddCondition(c.mode, c.threshold, "P");
        Animator& a = MakeBot(ctrl, "Case");
        // The setter has to match the declared type, so exactly one of these three runs for a row.
        if (c.type == Type::Int) a.SetInteger("P", static_cast<int>(c.value));
        if (c.type == Type::Float) a.SetFloat("P", c.value);
        if (c.type == Type::Bool) a.SetBool("P", c.value != 0);
        Frames(1);
        EXPECT_EQ(In(a, "To"), c.fires) << "case " << n;
        ++n;
    }
}

TEST_F(AnimatorMachineTest, ExitTimeReturnsTheDanceToIdleWhenItsClipEnds) {
    Animator& a = MakeBot(BotController());
    a.SetInteger("DanceState", 3);  // the 2 s dance
    a.SetTrigger("Dance");
    // The entry frame adds no play time, so the seven frames that follow give 1.75 / 2 = 0.875,
    // and the eighth reaches the exit time exactly.
    Frames(1);
    ASSERT_TRUE(In(a, "Dance 3"));
    Frames(7);  // 1.75 s into the dance
    EXPECT_TRUE(In(a, "Dance 3"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.875f, 1e-5f);
    Frames(1);  // 2.0 s: the clip has played once
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
}

TEST_F(AnimatorMachineTest, LoopingStateLeavesAtTheExitPointOfALaterCycle) {
    auto c = std::make_shared<AnimatorController>("Loop");
    c->AddBool("Stop", false);
    AnimatorState& walk = c->AddState("Walk", std::make_shared<AnimationClip>("walk", 1.0f, true));
    AnimatorState& stand = c->AddState("Stand");
    walk.AddTransition(stand).SetExitTime(0.5f).AddCondition(Mode::If, 0, "Stop");
    Animator& a = MakeBot(c);
    Frames(3);  // 0.75 of the first cycle: past the exit point
    // Stop becomes true after 0.5 has been passed. Testing just for "later than the exit point"
    // would leave on the next frame, but the state has to wait until 1.5.
    a.SetBool("Stop", true);
    Frames(2);  // 1.25
    EXPECT_TRUE(In(a, "Walk"));
    Frames(1);  // 1.5: the exit point of the second cycle
    EXPECT_TRUE(In(a, "Stand"));
}

TEST_F(AnimatorMachineTest, SpeedScalesStateTimeAndDisablingFreezesIt) {
    auto c = std::make_shared<AnimatorController>("Speeds");
    // The last argument is the speed of this state, which multiplies with the speed of the
    // animator.
    c->AddState("Slow", std::make_shared<AnimationClip>("slow", 2.0f, true), 0.5f);
    Animator& a = MakeBot(c);
    a.speed = 4.0f;
    Frames(1);  // 0.25 s x 4 x 0.5 = 0.5 s of a 2 s clip
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    a.SetEnabled(false);
    Frames(4);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-5f);
    // The four frames spent disabled are not caught up: one more frame adds 0.25 and no more.
    a.SetEnabled(true);
    Frames(1);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);

    world.clock().timeScale = 0.0f;  // a paused game holds every character
    Frames(2);
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorMachineTest, AnimatorsSharingAControllerKeepTheirOwnState) {
    auto controller = BotController();
    Animator& a = MakeBot(controller, "A");
    Animator& b = MakeBot(controller, "B");
    a.SetTrigger("Run");
    b.SetInteger("DanceState", 2);
    Frames(1);
    EXPECT_TRUE(In(a, "Run"));
    EXPECT_TRUE(In(b, "Idle"));
    // Parameter values belong to the animator and the controller holds just their definitions, so
    // the 2 set on b does not show up in a.
    EXPECT_EQ(a.GetInteger("DanceState"), 0);
    EXPECT_EQ(b.GetInteger("DanceState"), 2);
}

TEST_F(AnimatorMachineTest, PlayJumpsToAStateAndUnknownNamesAreLogged) {
    LogCapture log(true);
    Animator& a = MakeBot(BotController());
    a.Play("Dance 2", 0, 0.5f);
    // Play switches at once, without a frame, unlike a trigger. The 0.5 is a share of the clip,
    // here 1.5 s of 3 s.
    EXPECT_TRUE(In(a, "Dance 2"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-6f);
    a.Play("Moonwalk");
    // An unknown name leaves the current state playing.
    EXPECT_TRUE(In(a, "Dance 2"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Animator] 'Bot': no state 'Moonwalk' to play"));
}

TEST_F(AnimatorMachineTest, BadParameterUseIsLoggedOnceAndChangesNothing) {
    LogCapture log(true);
    Animator& a = MakeBot(BotController());
    for (int i = 0; i < 5; ++i) {
        a.SetTrigger("Climb");  // the game sets this one although no controller has it
        Frames(1);
    }
    a.SetInteger("Run", 3);  // a trigger, not an int
    EXPECT_EQ(a.GetInteger("Climb"), 0);
    // One warning for Climb, however often it is set or read, and one for using Run as an int.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "parameter 'Climb' does not exist in controller 'Bot'"));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "parameter 'Run' is a trigger, not a int"));
    EXPECT_TRUE(In(a, "Idle"));
    EXPECT_EQ(a.GetCurrentAnimatorClipLength(1), 0.0f);  // layers other than 0 read empty
}

TEST_F(AnimatorMachineTest, BrokenControllerDefinitionsAreLogged) {
    LogCapture log(true);
    auto c = std::make_shared<AnimatorController>("Broken");
    c->AddParameter("Go", Type::Trigger);
    c->AddParameter("Go", Type::Int);
    AnimatorState& a = c->AddState("A");
    AnimatorState& b = c->AddState("B");
    // Adding a name that exists returns the first state instead of making a second one.
    EXPECT_EQ(&c->AddState("A"), &a);
    a.AddTransition(b).AddCondition(Mode::If, 0, "Missing");
    a.AddTransition(b).AddCondition(Mode::Equals, 1, "Go");  // Equals needs an int
    AnimatorController other("Other");
    other.AddAnyStateTransition(b).AddCondition(Mode::If, 0, "Go");
    EXPECT_EQ(c->parameters().size(), 1u);
    // A state of another controller is refused as a target and nothing is stored, yet the call
    // still returns something that AddCondition can be chained on.
    EXPECT_TRUE(other.anyStateTransitions().empty());
    // Six mistakes were made above: a repeated parameter, a repeated state, a missing parameter, a
    // mode that does not fit its type, a foreign target and a condition on a name the other
    // controller lacks. One message for each gives five warnings and one error.
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);  // the other controller has no "Go" either
    EXPECT_EQ(log.Count(LogLevel::Error), 1);

    Animator& anim = MakeBot(c);
    anim.SetTrigger("Go");
    // A rejected condition must not turn its transition into an unconditional one, or A would move
    // to B in the first of these frames.
    Frames(2);
    EXPECT_TRUE(In(anim, "A"));  // conditions that never hold keep it put
}

}  // namespace
}  // namespace verdant::test
