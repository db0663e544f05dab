// Walking and jumping with real Bullet physics: the joystick and the keyboard through the real input
// path, walls and ledges as static boxes.
#include "PlayerFixture.h"

#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace verdant::test {
namespace {

// Feeds touches, keys and direct OnClickJump calls to the built player and measures where the body
// goes. The usual order is to build the scene, let the player settle for some frames, apply input,
// step, and compare Feet() or the body's velocity with a value worked out beforehand. Time runs at
// 60 frames and 50 physics steps a second, so at 7 m/s one physics step covers 0.14 m, and the
// walking distances allow for about one step. The wall checks take 0.35 m as the distance from the
// player's origin to the side of its capsule.
constexpr float kRunSpeed = 7.0f;

TEST_F(PlayerTest, AnyStickDeflectionWalksAtFullSpeedRelativeToTheCamera) {
    struct Case {
        const char* what;
        Vec2 push;    // finger offset from the stick's centre, pixels (radius 100)
        Vec3 walked;  // expected direction in the world
    };
    // The camera looks along +x: "up" on the stick is +x, "right" is -z.
    const Case cases[] = {
        {"full up", Vec2(0, 100), Vec3(1, 0, 0)},
        {"a hair up", Vec2(0, 1), Vec3(1, 0, 0)},
        {"a little right", Vec2(20, 0), Vec3(0, 0, -1)},
    };
    BuildScene(Vec3(0, 0, 0), /*pc=*/false, /*withJoystick=*/true);
    orbit->rotationX = 90.0f;
    Step(10);
    for (const Case& c : cases) {
        // The finger lands at the centre and then moves, so the push alone gives the deflection:
        // 20 px of a 100 px radius is 0.2.
        input->TouchBegin(1, kStickCentre);
        input->TouchMove(1, kStickCentre + c.push);
        Step(5);
        EXPECT_NEAR(Vec2(joystick->Direction()).Magnitude(), c.push.Magnitude() / 100.0f, 1e-3f) << c.what;
        // Measured from here, after five frames, so that starting and turning do not count.
        Vec3 from = Feet();
        Step(60);  // one second: 50 physics steps
        Vec3 moved = Feet() - from;
        EXPECT_NEAR(moved.Magnitude(), kRunSpeed, 0.15f) << c.what;
        EXPECT_GT(Dot(moved.Normalized(), c.walked), 0.999f) << c.what;
        EXPECT_NEAR(moved.y, 0.0f, 0.02f) << c.what;
        EXPECT_GT(Dot(player->transform().forward(), c.walked), 0.99f) << c.what << ": faces where it walks";
        input->TouchEnd(1, kStickCentre + c.push);
        Step(5);
        Vec3 stopped = Feet();
        Step(10);
        EXPECT_NEAR(Distance(Feet(), stopped), 0.0f, 1e-3f) << c.what << ": stands still without input";
    }
}

TEST_F(PlayerTest, TheKeyboardWalksAtFullSpeedWhileItsAxisStillRamps) {
    BuildScene();
    Step(10);
    input->PressKey(KeyCode::W);
    Step(2);
    ASSERT_LT(Input::GetAxis("Vertical"), 0.2f);
    Vec3 from = Feet();
    Step(12);  // 0.2 s: 10 physics steps
    EXPECT_LT(Input::GetAxis("Vertical"), 1.0f);
    // Full speed gives 7 x 0.2 = 1.4 m; a walk scaled by the ramping axis would fall well short of
    // that.
    Vec3 moved = Feet() - from;
    // The camera starts behind the player looking along +z.
    EXPECT_NEAR(moved.z, kRunSpeed * 0.2f, 0.15f);
    EXPECT_NEAR(moved.x, 0.0f, 0.01f);
}

TEST_F(PlayerTest, WallsStopThePlayer) {
    struct Case {
        const char* what;
        float thickness;
    };
    // The fence is thinner than the 0.14 m covered in one physics step, so a body moved by
    // position alone could skip past it.
    for (const Case& c : {Case{"building", 4.0f}, Case{"thin fence", 0.1f}}) {
        runtime = nullptr;
        runtime = std::make_unique<Runtime>(RuntimeOptions{folder.Path()});
        input = std::make_unique<ScriptedInput>(runtime->world());
        BuildScene();
        const float face = 3.0f;
        // Moving the centre by half the thickness keeps the near face at x = 3 in both cases.
        Box("Wall", Vec3(face + c.thickness * 0.5f, 1.5f, 0), Vec3(c.thickness, 3, 6));
        orbit->rotationX = 90.0f;  // the camera looks along +x, at the wall
        Step(10);
        input->PressKey(KeyCode::W);
        float furthest = 0.0f;
        for (int i = 0; i < 180; ++i) {  // three seconds against the wall
            Step();
            // The maximum also catches a brief push into the wall that is corrected before the
            // last frame.
            furthest = std::max(furthest, Feet().x);
        }
        EXPECT_LT(furthest, face - 0.35f + 0.05f) << c.what << ": the capsule stays on its side of the face";
        EXPECT_GT(Feet().x, face - 0.35f - 0.1f) << c.what << ": it walked up to the wall";
        EXPECT_NEAR(Feet().y, 0.0f, 0.05f) << c.what << ": neither climbed nor sank";
        EXPECT_NEAR(Feet().z, 0.0f, 0.05f) << c.what;
        input->ReleaseKey(KeyCode::W);
        Step();
    }
}

TEST_F(PlayerTest, WalkingSlantwiseIntoAWallSlidesAlongIt) {
    BuildScene();
    Box("Wall", Vec3(5.0f, 1.5f, 0), Vec3(4, 3, 40));  // face at x = 3
    orbit->rotationX = 90.0f;
    Step(10);
    input->PressKey(KeyCode::W);
    input->PressKey(KeyCode::A);  // forward and left: +x and +z at 45 degrees
    Step(120);
    EXPECT_LT(Feet().x, 3.0f - 0.35f + 0.02f);
    EXPECT_GT(Feet().x, 3.0f - 0.35f - 0.05f);
    const float z = Feet().z;
    Step(60);
    // At 45 degrees the part of the speed along the wall is 7 x 0.707 = 4.95 m/s, so asking for
    // 4.2 m in one second leaves some margin.
    EXPECT_GT(Feet().z - z, 0.6f * kRunSpeed) << "keeps going along the face";
    EXPECT_LT(Feet().x, 3.0f - 0.35f + 0.02f);
}

TEST_F(PlayerTest, ThePlayerNeverFallsThroughTheGround) {
    BuildScene(Vec3(0, 10, 0));
    Step(150);  // a ten-metre drop, then standing
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
    input->PressKey(KeyCode::D);
    Step(120);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
    EXPECT_GT(Feet().x, 10.0f);
    EXPECT_NEAR(Angle(player->transform().rotation() * Vec3::up, Vec3::up), 0.0f, 0.01f) << "never tips over";
}

TEST_F(PlayerTest, AJumpRisesAboutOnePointThreeMetresAndLandingRestoresBothJumps) {
    BuildScene();
    Step(10);
    ASSERT_TRUE(controller->InFloor());
    input->TapKey(KeyCode::Space);
    float top = 0.0f;
    bool sawAir = false, sawJumpState = false;
    Animator& anim = *controller->animator.Get();
    for (int i = 0; i < 90; ++i) {
        Step();
        top = std::max(top, Feet().y);
        sawJumpState = sawJumpState || anim.GetCurrentAnimatorStateInfo(0).IsName("Jump");
        // InFloor can still be true right after the press, so the flags are checked only once the
        // player has left the ground.
        if (!controller->InFloor()) {
            sawAir = true;
            EXPECT_FALSE(controller->isCanJump);
            EXPECT_TRUE(controller->jumping);
        }
    }
    EXPECT_TRUE(sawAir);
    EXPECT_TRUE(sawJumpState);
    EXPECT_NEAR(top, 1.3f, 0.02f);
    EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
    EXPECT_TRUE(controller->isCanJump);
    EXPECT_TRUE(controller->isCanSecondJump);
    EXPECT_FALSE(controller->jumping) << "cleared on landing";
}

TEST_F(PlayerTest, OneJumpInTheAirAndItsHeightDoesNotDependOnTheFall) {
    BuildScene();
    Step(10);
    // The body has a mass of 1, so the impulse and the speed it gives are the same number and can
    // be compared directly.
    const float launch = PlayerBuilder::JumpForceFor(1.3f, 1.0f);
    controller->OnClickJump();
    EXPECT_TRUE(controller->isCanSecondJump) << "a first jump from the ground keeps the air jump";
    // 45 frames are 0.75 s; a jump of 1.03 s reaches its top at about 0.52 s.
    Step(45);  // past the top, falling
    ASSERT_FALSE(controller->InFloor());
    ASSERT_LT(body->velocity().y, -1.0f);
    controller->OnClickJump();
    EXPECT_FLOAT_EQ(body->velocity().y, launch) << "the fall speed is dropped before the push";
    EXPECT_FALSE(controller->isCanSecondJump);
    Step(10);
    // Nothing steps between the two readings, so gravity cannot change the speed and any
    // difference would come from the press.
    float before = body->velocity().y;
    controller->OnClickJump();
    EXPECT_FLOAT_EQ(body->velocity().y, before) << "no third jump";
}

TEST_F(PlayerTest, OnTheGroundAJumpIsAlwaysAllowedButTheSecondUsesTheAirJump) {
    BuildScene();
    Step(10);
    controller->OnClickJump();
    ASSERT_TRUE(controller->InFloor());  // the body has not moved yet
    // This press comes before any step, so the player still counts as grounded and may jump, but
    // it spends the air jump.
    controller->OnClickJump();
    EXPECT_FALSE(controller->isCanSecondJump);
    Step(20);
    ASSERT_FALSE(controller->InFloor());
    float before = body->velocity().y;
    controller->OnClickJump();
    EXPECT_FLOAT_EQ(body->velocity().y, before);
}

TEST_F(PlayerTest, WalkingOffALedgeLeavesOneJumpForTheAir) {
    BuildScene(Vec3(0, 2, 0));
    Box("Ledge", Vec3(0, 1, 0), Vec3(2, 2, 2), PlayerLayers::kGround);
    orbit->rotationX = 90.0f;
    Step(30);
    ASSERT_NEAR(Feet().y, 2.0f, 0.05f);
    input->PressKey(KeyCode::W);
    int frames = 0;
    while (Feet().y > 1.2f && frames++ < 120) Step();
    input->ReleaseKey(KeyCode::W);
    ASSERT_FALSE(controller->InFloor());
    // The player left the ledge without jumping, so the first jump is still unspent; the press
    // below clears both flags together.
    ASSERT_TRUE(controller->isCanJump);
    controller->OnClickJump();
    EXPECT_FLOAT_EQ(body->velocity().y, PlayerBuilder::JumpForceFor(1.3f, 1.0f));
    EXPECT_FALSE(controller->isCanJump);
    EXPECT_FALSE(controller->isCanSecondJump) << "the air jump went with it";
    Step(5);
    float before = body->velocity().y;
    controller->OnClickJump();
    EXPECT_FLOAT_EQ(body->velocity().y, before);
}

TEST_F(PlayerTest, StepsSoundWhileWalkingOnTheGroundAndAJumpSounds) {
    BuildScene();
    AudioSource& steps = *controller->walkAudioSourse.Get();
    AudioSource& jump = *controller->jumpAudioSourse.Get();
    ASSERT_NE(steps.clip(), nullptr);
    ASSERT_NE(jump.clip(), nullptr);
    EXPECT_TRUE(steps.loop);
    Step(5);
    EXPECT_FALSE(steps.isPlaying());
    input->PressKey(KeyCode::W);
    Step(5);
    EXPECT_TRUE(steps.isPlaying());
    input->TapKey(KeyCode::Space);
    Step(15);
    EXPECT_TRUE(jump.isPlaying());
    // W is still down here, so the silence comes from being in the air and not from a lack of
    // input.
    EXPECT_FALSE(steps.isPlaying()) << "no steps in the air";
    input->ReleaseKey(KeyCode::W);
    Step(90);
    EXPECT_FALSE(steps.isPlaying());
}

TEST_F(PlayerTest, WithInputOffOnlyTheForcedTurnRuns) {
    BuildScene();
    Step(5);
    controller->canPerformInput = false;
    controller->SetTargetForward(Vec3(1, 0, 0));
    input->PressKey(KeyCode::W);
    Step(3);
    // The position is read with W already down for three frames, so any walking it still caused
    // would show in the distance.
    Vec3 at = Feet();
    // turnLerp grows by turnSpeed (10) a second: the turn is done after a tenth of a second.
    Step(12);
    EXPECT_GT(Dot(player->transform().forward(), Vec3(1, 0, 0)), 0.9999f);
    EXPECT_NEAR(Distance(Feet(), at), 0.0f, 1e-3f) << "no walking while input is off";
    // W was never released, so walking resumes without a new press: 10 frames at 7 m/s come to
    // about 1.2 m.
    controller->EnableInput();
    Step(10);
    EXPECT_GT(Distance(Feet(), at), 0.5f);
}

}  // namespace
}  // namespace verdant::test
