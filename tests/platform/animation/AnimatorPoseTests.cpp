/*
 * Checks the pose an Animator gives a small joint rig: single curves, looping, rest poses,
 * cross-fades, and joints that are missing or destroyed. Each test builds clips into a controller,
 * attaches it to a bot inside a world build, runs frames of 0.25 s and reads the arm's transform.
 * The fixture's arm pointer is what the checks read, so a test that builds or replaces the arm
 * itself must set it again.
 */
#include "AnimationFixture.h"

namespace verdant::test {
namespace {

using Mode = AnimatorConditionMode;

/// A one-state controller playing clip.
AnimatorControllerPtr OneClip(AnimationClipPtr clip) {
    // No default state is named here: the only state added is the one that plays.
    auto c = std::make_shared<AnimatorController>("One");
    c->AddState("Play", std::move(clip));
    return c;
}

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

using AnimatorPoseTest = AnimationTest;

TEST_F(AnimatorPoseTest, JointCurveRotatingToNinetyReadsFortyFiveHalfway) {
    auto swing = std::make_shared<AnimationClip>("Swing", 1.0f, false);
    // The clip names the joint by its bare name although it sits at Body/Arm; the hop clip further
    // down uses the full path, and both must resolve.
    swing->SetCurve("Arm", JointChannel::RotationZ, AnimationCurve::Linear(0, 0, 1, 90));
    MakeBot(OneClip(swing));
    Frames(2);  // 0.5 s
    EXPECT_LT(Angle(arm->localRotation(), AngleAxis(45.0f, Vec3::forward)), 0.01f);
    Frames(4);  // 1.5 s: a clip that does not loop holds its last pose
    EXPECT_LT(Angle(arm->localRotation(), AngleAxis(90.0f, Vec3::forward)), 0.01f);
}

TEST_F(AnimatorPoseTest, LoopingClipStartsOverAndSmoothCurvesEase) {
    auto wave = std::make_shared<AnimationClip>("Wave", 1.0f, true);
    wave->SetCurve("Arm", JointChannel::RotationZ, AnimationCurve::EaseInOut(0, 0, 1, 90));
    MakeBot(OneClip(wave));
    Frames(5);  // 1.25 s: a quarter into the second cycle, 90 * smoothstep(0.25)
    // smoothstep(0.25) is 3 * 0.0625 - 2 * 0.015625 = 0.15625, and 90 times that is 14.0625. A
    // linear curve would give 22.5 here.
    EXPECT_NEAR(ArmRoll(), 14.0625f, 0.01f);
}

TEST_F(AnimatorPoseTest, ChannelsApplyOnTopOfTheRestPoseAndOthersAreLeftAlone) {
    auto hop = std::make_shared<AnimationClip>("Hop", 1.0f, false);
    hop->SetCurve("Body/Arm", JointChannel::PositionY, AnimationCurve::Linear(0, 0, 1, 1));
    hop->SetCurve("Body/Arm", JointChannel::RotationZ, AnimationCurve::Constant(45));
    Animator* a = nullptr;
    {
        // The builder gives the arm its rest pose before the animator first sees it.
        world.BeginBuild();
        GameObject& bot = world.CreateObject("Bot");
        arm = &bot.AddChild("Body").AddChild("Arm").transform();
        arm->SetLocalPosition(Vec3(0.5f, 1.0f, 0.0f));
        arm->SetLocalRotation(Euler(0, 30, 0));
        a = &bot.AddComponent<Animator>();
        a->SetController(OneClip(hop));
        world.EndBuild();
    }
    arm->SetLocalScale(Vec3(2, 2, 2));  // no clip animates scale: game code keeps control of it
    Frames(2);
    // The curve is at 0.5 after 0.5 s and adds to the rest height: 1.0 + 0.5 = 1.5. x has no curve
    // and keeps its rest value.
    ExpectNear(arm->localPosition(), Vec3(0.5f, 1.5f, 0.0f));
    // The clip's roll is multiplied on the right of the rest rotation, so it turns about the arm's
    // own, already turned axis. Swapping the factors gives a different pose.
    EXPECT_LT(Angle(arm->localRotation(), Euler(0, 30, 0) * Euler(0, 0, 45)), 0.01f);
    ExpectNear(arm->localScale(), Vec3(2, 2, 2));

    a->Rebind();  // rebinding must not take the animated pose for the rest pose
    Frames(2);
    // Clip time carries on through Rebind, so after four frames the curve is at 1 and the height
    // is 1.0 + 1.0. Had the animated 1.5 become the rest height, this would read 2.5.
    ExpectNear(arm->localPosition(), Vec3(0.5f, 2.0f, 0.0f));
}

TEST_F(AnimatorPoseTest, CrossFadeBlendsTheTwoPoses) {
    auto c = std::make_shared<AnimatorController>("Fade");
    c->AddParameter("Wave", AnimatorControllerParameterType::Trigger);
    AnimatorState& idle = c->AddState("Idle", HoldArm("idle", 0.0f));
    AnimatorState& wave = c->AddState("Wave", HoldArm("wave", 90.0f));
    // A fade of 0.5 lasts two frames here: it begins at weight 0 in the first, reaches one half in
    // the second and is over in the third.
    idle.AddTransition(wave).AddCondition(Mode::If, 0, "Wave").SetDuration(0.5f);
    Animator& a = MakeBot(c);
    a.SetTrigger("Wave");
    Frames(1);  // the fade starts
    EXPECT_TRUE(a.IsInTransition(0));
    Frames(1);  // halfway through the fade
    EXPECT_NEAR(ArmRoll(), 45.0f, 0.01f);
    // Until the fade ends, the state being left still counts as the current one, and its clip
    // weight is what remains after the incoming state's share.
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(a.GetNextAnimatorStateInfo(0).IsName("Wave"));
    auto clips = a.GetCurrentAnimatorClipInfo(0);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_NEAR(clips[0].weight, 0.5f, 1e-5f);
    Frames(1);
    EXPECT_FALSE(a.IsInTransition(0));
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo(0).IsName("Wave"));
    EXPECT_NEAR(a.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);  // it played while fading in
    EXPECT_NEAR(ArmRoll(), 90.0f, 0.01f);
}

TEST_F(AnimatorPoseTest, StateWhoseClipLeavesAJointOutShowsItsRestPose) {
    auto c = std::make_shared<AnimatorController>("Defaults");
    c->AddParameter("Sit", AnimatorControllerParameterType::Trigger);
    AnimatorState& wave = c->AddState("Wave", HoldArm("wave", 60.0f));
    auto sitClip = std::make_shared<AnimationClip>("sit", 1.0f, true);
    sitClip->SetCurve("Body", JointChannel::PositionY, AnimationCurve::Constant(-0.5f));
    AnimatorState& sit = c->AddState("Sit", sitClip);
    // No duration is set, and the next frame must already show the sitting pose in full.
    wave.AddTransition(sit).AddCondition(Mode::If, 0, "Sit");
    Animator& a = MakeBot(c);
    Frames(1);
    EXPECT_NEAR(ArmRoll(), 60.0f, 0.01f);
    a.SetTrigger("Sit");
    Frames(1);
    // The sit clip has no curve for the arm. If such joints were merely skipped, the arm would
    // stay at the 60 degrees left by the wave.
    EXPECT_NEAR(ArmRoll(), 0.0f, 0.01f);
    EXPECT_NEAR(arm->parent()->localPosition().y, -0.5f, 1e-5f);
}

TEST_F(AnimatorPoseTest, MissingJointIsLoggedOnceAndOtherJointsStillMove) {
    LogCapture log(true);
    auto clip = HoldArm("wave", 30.0f);
    // HoldArm hands out a pointer to a const clip, but the clip itself was created non-const, so
    // casting that away to add a curve is well defined. It has to happen before the controller
    // starts playing the clip.
    std::const_pointer_cast<AnimationClip>(clip)->SetCurve("Tail", JointChannel::RotationX, AnimationCurve::Constant(10));
    MakeBot(OneClip(clip));
    Frames(3);
    EXPECT_NEAR(ArmRoll(), 30.0f, 0.01f);
    // Three frames have run, so a count of one shows that the warning is not repeated per frame.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Animator] 'Bot': joint 'Tail' of clip 'wave' not found"));
}

TEST_F(AnimatorPoseTest, RemovedJointsAndAnimatorsAreLeftAloneSafely) {
    Animator& a = MakeBot(OneClip(HoldArm("wave", 30.0f)));
    AnimationSystem* system = world.FindService<AnimationSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->animatorCount(), 1);
    Frames(1);
    // From here until it is assigned again below, the fixture's arm pointer refers to a destroyed
    // joint, so ArmRoll must not be called.
    world.Destroy(arm->gameObject());
    Frames(2);  // the joint's reference reads empty: nothing is written to freed memory

    GameObject& body = *world.Find("Bot/Body");
    arm = &body.AddChild("Arm").transform();
    // The new arm has the old one's name and place, and Rebind makes the animator look its joints
    // up again.
    a.Rebind();
    Frames(1);
    EXPECT_NEAR(ArmRoll(), 30.0f, 0.01f);

    world.Destroy(a.gameObject());
    // The animator must leave the system's count as soon as its object is destroyed, with no frame
    // in between. The last frame then runs with none registered.
    EXPECT_EQ(system->animatorCount(), 0);
    Frames(1);
}

}  // namespace
}  // namespace verdant::test
