#include "ProceduralFixture.h"

#include <algorithm>
#include <set>
#include <string>

namespace verdant::test {
namespace {

using namespace CharacterAnim;

/// The poses of every joint of a clip at a clip time, as rotations, offsets and scales.
struct Pose {
    std::vector<Quat> rotation;
    std::vector<Vec3> offset, scale;
};

Pose Sample(const AnimationClip& clip, float t) {
    Pose p;
    for (const JointCurves& j : clip.joints()) {
        JointSample s = clip.Sample(j, t);
        p.rotation.push_back(Euler(s.eulerDegrees));
        p.offset.push_back(s.offset);
        p.scale.push_back(s.scale);
    }
    return p;
}

/// Largest difference between two poses of one clip: degrees of turn, or 100x metres / factor.
float Difference(const Pose& a, const Pose& b) {
    float most = 0.0f;
    for (size_t i = 0; i < a.rotation.size(); ++i) {
        float d = std::min(1.0f, std::abs(glm::dot(glm::quat(a.rotation[i]), glm::quat(b.rotation[i]))));
        most = std::max(most, 2.0f * std::acos(d) * kRad2Deg);
        most = std::max(most, 100.0f * glm::length(glm::vec3(a.offset[i]) - glm::vec3(b.offset[i])));
        most = std::max(most, 100.0f * glm::length(glm::vec3(a.scale[i]) - glm::vec3(b.scale[i])));
    }
    return most;
}

class ClipTest : public ProceduralTest {
protected:
    CharacterClips clips = CharacterAnimations::MakeClips();
    std::vector<AnimationClipPtr> All() const {
        std::vector<AnimationClipPtr> all{clips.idle, clips.run, clips.jump};
        all.insert(all.end(), clips.dances.begin(), clips.dances.end());
        return all;
    }
};

TEST_F(ClipTest, EachClipHasItsLengthAndLoopFlag) {
    struct Expected {
        AnimationClipPtr clip;
        const char* name;
        float length;
        bool loop;
    };
    const Expected table[] = {
        {clips.idle, "Idle", 2.0f, true},        {clips.run, "Run", 0.7f, true},
        {clips.jump, "Jump", 0.8f, false},       {clips.dances[0], "Dance1", 4.0f, true},
        {clips.dances[1], "Dance2", 6.0f, true}, {clips.dances[2], "Dance3", 5.0f, true},
        {clips.dances[3], "Dance4", 8.0f, true},
    };
    for (const Expected& e : table) {
        ASSERT_TRUE(e.clip) << e.name;
        EXPECT_EQ(e.clip->name(), e.name);
        EXPECT_FLOAT_EQ(e.clip->length(), e.length) << e.name;
        EXPECT_EQ(e.clip->isLooping(), e.loop) << e.name;
    }
    for (const AnimationClipPtr& dance : clips.dances) {
        EXPECT_GE(dance->length(), 4.0f);
        EXPECT_LE(dance->length(), 8.0f);
    }
    LogCapture log(true);
    EXPECT_EQ(CharacterAnimations::MakeDance(9)->name(), "Dance1");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "no dance 9"));
}

TEST_F(ClipTest, ClipsMoveOnlyTheRigsJoints) {
    const std::set<std::string> joints(CharacterRig::kJointNames.begin(), CharacterRig::kJointNames.end());
    for (const AnimationClipPtr& clip : All()) {
        for (const JointCurves& j : clip->joints()) EXPECT_TRUE(joints.count(j.joint)) << clip->name() << ": " << j.joint;
    }
    // Playing through every state binds every joint without a complaint.
    CharacterRig rig;
    GameObject& bot = rig.Build("Bot", Outfit{}, CharacterAnimations::MakeController(clips));
    Animator& a = *bot.GetComponent<Animator>();
    LogCapture log(true);
    for (const char* state : {kIdleState, kRunState, kJumpState, kDanceStates[0], kDanceStates[1], kDanceStates[2],
                              kDanceStates[3]}) {
        a.Play(state);
        Frames(3);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ClipTest, LoopsJoinWithoutAJumpAndTheJumpStartsAndEndsAtRest) {
    for (const AnimationClipPtr& clip : All()) {
        SCOPED_TRACE(clip->name());
        float L = clip->length();
        // Pose continuity over the seam, and no pose changes faster than a real move could.
        float seam = Difference(Sample(*clip, L - 1e-3f), Sample(*clip, 0.0f));
        float inside = Difference(Sample(*clip, 0.5f * L - 1e-3f), Sample(*clip, 0.5f * L));
        if (clip->isLooping()) {
            EXPECT_LT(seam, 2.0f);
            EXPECT_LT(inside, 2.0f);
        } else {
            Pose start = Sample(*clip, 0.0f), end = Sample(*clip, L);
            for (size_t i = 0; i < start.rotation.size(); ++i) {
                EXPECT_NEAR(std::abs(glm::dot(glm::quat(start.rotation[i]), glm::quat(Quat::identity))), 1.0f, 1e-6f);
                EXPECT_NEAR(std::abs(glm::dot(glm::quat(end.rotation[i]), glm::quat(Quat::identity))), 1.0f, 1e-6f);
                EXPECT_LT(glm::length(glm::vec3(end.offset[i])), 1e-6f);
            }
        }
    }
}

TEST_F(ClipTest, TheFourDancesAreDifferentMoves) {
    // Compare the whole-body pose of each pair at the same moments, through the rig.
    CharacterRig rig;
    std::vector<std::vector<Vec3>> tracks(kDanceCount);
    for (int k = 0; k < kDanceCount; ++k) {
        auto single = std::make_shared<AnimatorController>("One");
        single->AddState("Dance", clips.dances[static_cast<size_t>(k)]);
        GameObject& bot = rig.Build("Bot", Outfit{}, single);
        for (int f = 0; f < 240; ++f) {
            world.RunFrame(1.0 / 60.0);
            if (f % 20 == 0) {
                for (const char* hand : {RigJoints::kHandR, RigJoints::kHandL, RigJoints::kFootR, RigJoints::kFootL}) {
                    tracks[static_cast<size_t>(k)].push_back(CharacterRig::FindPart(bot, hand)->position());
                }
            }
        }
        world.Destroy(bot);
    }
    for (int i = 0; i < kDanceCount; ++i) {
        for (int j = i + 1; j < kDanceCount; ++j) {
            float most = 0.0f;
            for (size_t s = 0; s < tracks[static_cast<size_t>(i)].size(); ++s) {
                most = std::max(most, Distance(tracks[static_cast<size_t>(i)][s], tracks[static_cast<size_t>(j)][s]));
            }
            EXPECT_GT(most, 0.3f) << "dances " << i + 1 << " and " << j + 1 << " look alike";
        }
    }
}

TEST_F(ClipTest, FeetNeverSinkIntoTheGroundAndStandingClipsKeepAFootDown) {
    CharacterRig rig;
    for (const AnimationClipPtr& clip : All()) {
        SCOPED_TRACE(clip->name());
        auto single = std::make_shared<AnimatorController>("One");
        single->AddState("Only", clip);
        GameObject& bot = rig.Build("Bot", Outfit{}, single);
        float lowest = 1e9f, highestLow = -1e9f;
        int frames = static_cast<int>(std::ceil(clip->length() * 60.0f));
        for (int f = 0; f < frames; ++f) {
            world.RunFrame(1.0 / 60.0);
            float low = 1e9f;
            for (MeshRenderer* r : bot.GetComponentsInChildren<MeshRenderer>()) {
                // The world box is quick but reaches below a turned part: look closer at the feet
                // and at anything whose box dips below the ground.
                float part = r->bounds().min().y;
                if (part < 0.0f || r->gameObject().name().rfind("Foot", 0) == 0) {
                    const glm::mat4& m = r->transform().localToWorldMatrix();
                    part = 1e9f;
                    for (const Vec3& p : r->mesh->positions) part = std::min(part, (m * glm::vec4(glm::vec3(p), 1.0f)).y);
                }
                low = std::min(low, part);
            }
            lowest = std::min(lowest, low);
            highestLow = std::max(highestLow, low);
        }
        EXPECT_GT(lowest, -0.005f);
        // Running and jumping leave the ground; standing and dancing keep a foot on it.
        if (clip != clips.run && clip != clips.jump) {
            EXPECT_LT(highestLow, 0.04f);
        }
        world.Destroy(bot);
    }
}

TEST_F(ClipTest, PosesReadLikeTheirNames) {
    // Catches a flipped sign in the rig's angle conventions: limbs must go where the moves say.
    CharacterRig rig;
    auto single = std::make_shared<AnimatorController>("Each");
    for (const AnimationClipPtr& clip : All()) single->AddState(clip->name(), clip);
    GameObject& bot = rig.Build("Bot", Outfit{}, single);
    Animator& a = *bot.GetComponent<Animator>();
    auto at = [&](const AnimationClipPtr& clip, float seconds) {
        a.Play(clip->name(), 0, seconds / clip->length());
        world.RunFrame(1e-4);
    };
    auto pos = [&](const char* part) { return CharacterRig::FindPart(bot, part)->position(); };

    at(clips.run, 0.0f);  // left leg forward, right arm forward
    EXPECT_GT(pos(RigJoints::kFootL).z, pos(RigJoints::kFootR).z + 0.2f);
    EXPECT_GT(pos(RigJoints::kHandR).z, pos(RigJoints::kHandL).z + 0.2f);
    at(clips.run, 0.35f);  // half a stride on: the other way round
    EXPECT_GT(pos(RigJoints::kFootR).z, pos(RigJoints::kFootL).z + 0.2f);

    at(clips.jump, 0.35f);  // arms thrown up
    EXPECT_GT(pos(RigJoints::kHandR).y, 1.5f);
    EXPECT_GT(pos(RigJoints::kHandL).y, 1.5f);

    at(clips.dances[0], 0.25f);  // the clap: hands together up at the crown (wrists above the eyes)
    EXPECT_GT(pos(RigJoints::kHandR).y, 1.55f);
    EXPECT_LT(Distance(pos(RigJoints::kHandR), pos(RigJoints::kHandL)), 0.2f);
    at(clips.dances[0], 0.5f);  // apart again
    EXPECT_GT(Distance(pos(RigJoints::kHandR), pos(RigJoints::kHandL)), 0.5f);

    at(clips.dances[2], 0.0f);  // disco: the right hand points up and out...
    EXPECT_GT(pos(RigJoints::kHandR).y, 1.5f);
    EXPECT_GT(pos(RigJoints::kHandR).x, 0.4f);
    at(clips.dances[2], 0.5f);  // ...then down across the body, the left hand on the hip
    EXPECT_LT(pos(RigJoints::kHandR).y, 1.0f);
    EXPECT_LT(pos(RigJoints::kHandR).x, pos(RigJoints::kShoulderR).x);
    EXPECT_NEAR(pos(RigJoints::kHandL).y, 0.85f, 0.1f);

    at(clips.dances[3], 5.0f);  // halfway through the spin the dancer faces backwards
    Vec3 facing = CharacterRig::FindPart(bot, RigJoints::kHips)->forward();
    EXPECT_LT(facing.z, -0.9f);
}

// ---- the controller ---------------------------------------------------------------------------

class ControllerTest : public ClipTest {
protected:
    ControllerTest() {
        GameObject& bot = rig.Build("Bot", Outfit{}, CharacterAnimations::MakeController(clips));
        animator = bot.GetComponent<Animator>();
        hips = CharacterRig::FindPart(bot, RigJoints::kHips);
    }
    bool In(const char* state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
    /// Runs frames until the state is current (and not fading), at most limit seconds; the seconds taken.
    float RunUntil(const char* state, float limit = 2.0f) {
        float t = 0.0f;
        while (t < limit && !(In(state) && !animator->IsInTransition(0))) {
            world.RunFrame(kStep);
            t += kStep;
        }
        return t;
    }
    static constexpr float kStep = 1.0f / 60.0f;
    CharacterRig rig;
    Animator* animator = nullptr;
    Transform* hips = nullptr;
};

TEST_F(ControllerTest, DeclaresTheDocumentedParametersAndStates) {
    const AnimatorController& c = *animator->controller();
    ASSERT_EQ(c.parameters().size(), 3u);
    auto type = [&](const char* name) { return c.parameters()[static_cast<size_t>(c.FindParameter(AnimatorHash(name)))].type; };
    EXPECT_EQ(type(kSpeed), AnimatorControllerParameterType::Float);
    EXPECT_EQ(type(kJump), AnimatorControllerParameterType::Trigger);
    EXPECT_EQ(type(kDance), AnimatorControllerParameterType::Int);
    std::vector<std::string> states;
    for (const AnimatorState& s : c.states()) states.push_back(s.name());
    EXPECT_EQ(states, (std::vector<std::string>{"Idle", "Run", "Jump", "Dance1", "Dance2", "Dance3", "Dance4"}));
    EXPECT_TRUE(In(kIdleState));
    EXPECT_FLOAT_EQ(animator->GetFloat(kSpeed), 0.0f);
    EXPECT_EQ(animator->GetInteger(kDance), 0);
}

TEST_F(ControllerTest, SpeedSwitchesBetweenIdleAndRun) {
    animator->SetFloat(kSpeed, 3.0f);
    EXPECT_LT(RunUntil(kRunState), 0.3f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipLength(0), 0.7f);
    Frames(60);
    EXPECT_TRUE(In(kRunState));
    animator->SetFloat(kSpeed, 0.0f);
    EXPECT_LT(RunUntil(kIdleState), 0.3f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipLength(0), 2.0f);
}

TEST_F(ControllerTest, DanceNumberPicksTheDanceAndZeroStopsIt) {
    Frames(2);
    animator->SetInteger(kDance, 2);
    EXPECT_LT(RunUntil(kDanceStates[1]), 0.4f);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipLength(0), clips.dances[1]->length());
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipLength(0), 6.0f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).loop);
    // Dancing on past the clip's end: it loops, the state stays.
    Frames(420);
    EXPECT_TRUE(In(kDanceStates[1]));
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);

    // Straight to another dance, never through Idle.
    animator->SetInteger(kDance, 4);
    for (int f = 0; f < 30; ++f) {
        world.RunFrame(kStep);
        EXPECT_FALSE(In(kIdleState)) << f;
    }
    EXPECT_TRUE(In(kDanceStates[3]));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipLength(0), 8.0f);

    animator->SetInteger(kDance, 0);
    EXPECT_LT(RunUntil(kIdleState), 0.4f);
}

TEST_F(ControllerTest, RunningBreaksADanceWhichResumesWhenStanding) {
    animator->SetInteger(kDance, 3);
    RunUntil(kDanceStates[2]);
    animator->SetFloat(kSpeed, 2.0f);
    EXPECT_LT(RunUntil(kRunState), 0.4f);
    Frames(30);
    EXPECT_TRUE(In(kRunState));  // Dance is still 3, but a running character does not dance
    animator->SetFloat(kSpeed, 0.0f);
    EXPECT_LT(RunUntil(kDanceStates[2]), 0.8f);
}

TEST_F(ControllerTest, JumpPlaysOnceThenReturnsToIdle) {
    Frames(5);
    animator->SetTrigger(kJump);
    EXPECT_TRUE(In(kIdleState));  // transitions are taken in the animation phase
    world.RunFrame(kStep);
    EXPECT_FALSE(animator->GetBool(kJump));  // the firing transition used the trigger up
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName(kJumpState));
    float entered = RunUntil(kJumpState, 0.5f) + kStep;
    EXPECT_LT(entered, 0.1f);
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_FLOAT_EQ(info.length, 0.8f);
    EXPECT_FALSE(info.loop);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorClipLength(0), clips.jump->length());

    // The crouch before the spring bends thighs 30 degrees and knees 60 with the feet planted:
    // the hips sink by 2 * 0.34 m * (1 - cos 30).
    const float restHips = 0.80f;
    float lowest = 1e9f;
    float t = entered;
    while (In(kJumpState)) {
        lowest = std::min(lowest, hips->position().y);
        world.RunFrame(kStep);
        t += kStep;
        ASSERT_LT(t, 2.0f) << "never left the jump";
    }
    EXPECT_NEAR(lowest, restHips - 2 * 0.34f * (1 - std::cos(30 * kDeg2Rad)), 0.005f);
    // It leaves once the clip has played (fading into Idle), not before.
    EXPECT_GT(t, 0.8f);
    EXPECT_LT(t, 0.8f + 0.1f + 2 * kStep);
    EXPECT_LT(RunUntil(kIdleState), 0.2f);
    Frames(60);
    EXPECT_TRUE(In(kIdleState));  // no second jump
    EXPECT_NEAR(hips->position().y, restHips, 0.01f);
}

TEST_F(ControllerTest, JumpWhileRunningLandsRunningAndJumpInterruptsADance) {
    animator->SetFloat(kSpeed, 4.0f);
    RunUntil(kRunState);
    animator->SetTrigger(kJump);
    EXPECT_LT(RunUntil(kJumpState), 0.2f);
    EXPECT_LT(RunUntil(kRunState), 1.0f);

    animator->SetFloat(kSpeed, 0.0f);
    animator->SetInteger(kDance, 1);
    RunUntil(kDanceStates[0]);
    animator->SetTrigger(kJump);
    EXPECT_LT(RunUntil(kJumpState), 0.2f);
    // Dance is still 1: after landing in Idle the dance starts again.
    EXPECT_LT(RunUntil(kDanceStates[0], 2.0f), 1.5f);
}

}  // namespace
}  // namespace verdant::test
