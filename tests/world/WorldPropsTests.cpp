// The world props on real physics: a door that opens and closes for a player walking through its
// trigger, an obstacle that throws the player back, the item shooter, a camera-facing label that
// hides far from the player and comes back, a spinner, the hue cycler and the two-object switch.
#include "core/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "player/PlayerController.h"
#include "world/DoorScript.h"
#include "world/LookAtCamera.h"
#include "world/ObstacleKnockback.h"
#include "world/RandomItemShooter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace verdant::test {
namespace {

// The fixture gives each test a world of its own, made current and fitted with a physics service,
// and no time passes in it except through Frames, or one direct call where a test needs no time at
// all. A test builds its objects by hand, wires their public fields, steps the world and reads the
// result back from transforms, rigid bodies or active flags. Frame counts therefore stand for game
// time: at the default step, 50 frames are one second. The singletons GameManager::Instance and
// PlayerController::Instance are process-wide, so the destructor has to reset them between tests.
class WorldPropsTest : public ::testing::Test {
protected:
    WorldPropsTest() {
        world.MakeCurrent();
        world.GetOrAddService<PhysicsWorld>();
        // A fixed seed makes random choices come out the same in every run, whichever tests ran
        // before.
        Random::InitState(4);
    }
    ~WorldPropsTest() override {
        // Both pointers are cleared while the world member still exists; it is destroyed only
        // after this body, and they could otherwise be left pointing at its objects.
        GameManager::Instance = nullptr;
        PlayerController::Instance = nullptr;
    }

    /// A player body: a sphere with a rigid body of 1 kg, no gravity, and the player controller.
    GameObject& Player(Vec3 at) {
        GameObject& p = world.CreateObject("Player");
        p.transform().SetPosition(at);
        p.AddComponent<SphereCollider>().SetRadius(0.4f);
        Rigidbody& body = p.AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        body.SetFreezeRotation(true);
        p.AddComponent<PlayerController>();
        return p;
    }

    void Frames(int n, double dt = 1.0 / 50.0) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }

    World world;
    LogCapture log{true};
};

TEST_F(WorldPropsTest, ADoorOpensForThePlayerAndClosesBehindThem) {
    auto controller = std::make_shared<AnimatorController>("Door");
    controller->AddParameter("open", AnimatorControllerParameterType::Trigger);
    controller->AddParameter("close", AnimatorControllerParameterType::Trigger);
    // The only state has no clip and there are no transitions, so the check rests on swing.angle
    // and not on an animated pose.
    controller->SetDefaultState(controller->AddState("Still", nullptr));
    GameObject& door = world.CreateObject("Door");
    BoxCollider& zone = door.AddComponent<BoxCollider>();
    // With the box centred on the door, the zone spans z from -1.5 to 1.5. A player of radius 0.4
    // touches it from about z = -1.9 to 1.9, so the stop at -1 is inside and the stop at 3 is
    // clear of it.
    zone.SetTrigger(true);
    zone.SetSize(Vec3(3, 3, 3));
    Animator& animator = door.AddComponent<Animator>();
    animator.SetController(controller);
    DoorScript& script = door.AddComponent<DoorScript>();
    script.animator = &animator;
    GameObject& leaf = door.AddChild("Leaf");
    DoorSwing& swing = door.AddComponent<DoorSwing>();
    swing.animator = &animator;
    swing.leaf = &leaf.transform();

    GameObject& stone = world.CreateObject("Stone");  // not a player: ignored
    stone.transform().SetPosition(Vec3(0, 0, 0));
    stone.AddComponent<SphereCollider>().SetRadius(0.3f);
    stone.AddComponent<Rigidbody>().SetUseGravity(false);
    // The stone already lies inside the zone, so these frames give the trigger the chance to react
    // to it before the angle is checked.
    Frames(5);
    EXPECT_FLOAT_EQ(swing.angle, 0.0f);

    GameObject& player = Player(Vec3(0, 0, -6));
    Rigidbody& body = *player.GetComponent<Rigidbody>();
    body.SetVelocity(Vec3(0, 0, 2));
    auto walkTo = [&](float z) {
        // The limit of 500 frames, 10 s of game time, ends the loop if the player never reaches z,
        // so a blocked walk cannot hang the test.
        for (int i = 0; i < 500 && player.transform().position().z < z; ++i) Frames(1);
    };
    walkTo(-1.0f);  // in the doorway
    Frames(25);
    EXPECT_FLOAT_EQ(swing.angle, swing.openAngle) << "open";
    walkTo(3.0f);   // out the other side
    Frames(25);
    EXPECT_FLOAT_EQ(swing.angle, 0.0f) << "closed behind the player";
}

TEST_F(WorldPropsTest, KnockbackHasItsFullLengthAndTiltsUp) {
    ObstacleKnockback& knock = world.CreateObject("Obstacle").AddComponent<ObstacleKnockback>();
    struct Case {
        Vec3 obstacle, player, impulse;
    };
    // The expected impulse has length 10 and rises two units for each unit sideways: s5 is about
    // 4.47, giving (4.47, 8.94, 0), and the root of 20 + 80 is 10.
    const float s5 = 10.0f / std::sqrt(5.0f);
    for (const Case c : {Case{Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(s5, 2 * s5, 0)},
                         Case{Vec3(0, 2, 0), Vec3(0, 0, 0), Vec3(0, 10, 0)},  // from straight above: straight up
                         Case{Vec3(0, 0, 0), Vec3(0, 0, 0), Vec3(0, 10, 0)}}) {
        // The last case puts both at the same point, where there is no direction between them to
        // normalise; the result must still be full length and straight up, and a NaN would fail
        // these comparisons.
        const Vec3 got = knock.KnockbackImpulse(c.obstacle, c.player);
        EXPECT_NEAR(got.x, c.impulse.x, 1e-4f);
        EXPECT_NEAR(got.y, c.impulse.y, 1e-4f);
        EXPECT_NEAR(got.z, c.impulse.z, 1e-4f);
    }
}

TEST_F(WorldPropsTest, RunningIntoAnObstacleThrowsThePlayerBack) {
    GameObject& obstacle = world.CreateObject("Obstacle");
    obstacle.AddComponent<BoxCollider>().SetSize(Vec3(1, 1, 1));
    obstacle.AddComponent<ObstacleKnockback>();
    GameObject& player = Player(Vec3(-3, 0, 0));
    Rigidbody& body = *player.GetComponent<Rigidbody>();
    body.SetVelocity(Vec3(6, 0, 0));
    // Contact comes when the player's centre is at x = -0.9 (half the box plus the 0.4 radius),
    // about 0.35 s or 18 frames after the start. The remaining frames carry the player back past
    // -1.
    Frames(40);
    EXPECT_LT(body.velocity().x, 0.0f) << "pushed back";
    EXPECT_GT(body.velocity().y, 0.0f) << "and up";
    EXPECT_LT(player.transform().position().x, -1.0f);
}

TEST_F(WorldPropsTest, TheShooterLaunchesARandomObjectThatFadesOut) {
    // Static because the shooter keeps a pointer to the template, and the world holding the
    // shooter outlives this function's locals.
    static const Template ball("Ball", [](GameObject& g) {
        g.AddComponent<SphereCollider>().SetRadius(0.2f);
        g.AddComponent<ObstacleKnockback>();
    });
    GameObject& launcher = world.CreateObject("Shooter");
    RandomItemShooter& shooter = launcher.AddComponent<RandomItemShooter>();
    EXPECT_EQ(shooter.ShootRandomItem(), nullptr) << "nothing to shoot";
    GameObject& muzzle = launcher.AddChild("ShootPoint");
    muzzle.transform().SetPosition(Vec3(0, 5, 0));
    shooter.shootPoint = &muzzle.transform();
    shooter.itemsToShoot = {&ball};
    shooter.timeItem = 5.0f;
    GameObject* shot = shooter.ShootRandomItem();
    ASSERT_NE(shot, nullptr);
    // The raw pointer cannot tell whether the object still exists; the Ref turns false once it is
    // destroyed, which the last check relies on.
    Ref<GameObject> shotRef(shot);
    ASSERT_NE(shot->GetComponent<Rigidbody>(), nullptr);
    Frames(10);
    EXPECT_GT(shot->GetComponent<Rigidbody>()->velocity().z, 1.0f) << "along the shoot point's forward";
    Frames(100);  // 2.2 s
    ASSERT_TRUE(shotRef);
    EXPECT_EQ(shot->GetComponent<ObstacleKnockback>(), nullptr) << "harmless after 2 s";
    // This brings the total to 260 frames, 5.2 s, just past the timeItem of 5 s.
    Frames(150);
    EXPECT_FALSE(shotRef) << "gone after timeItem";
}

TEST_F(WorldPropsTest, AFarLabelHidesAndComesBackFacingTheCamera) {
    world.BeginBuild();
    GameManager& gm = world.CreateObject("GameManager").AddComponent<GameManager>();
    GameObject& player = world.CreateObject("Player");
    GameObject& cameraObject = world.CreateObject("Camera");
    cameraObject.transform().SetPosition(Vec3(10, 3, 0));
    gm.player = &player;
    gm.playerCamera = &cameraObject.AddComponent<Camera>();
    GameObject& post = world.CreateObject("Post");
    GameObject& label = post.AddChild("Label");
    // The component sits on the post and hides only its child, so the post stays active and can
    // show the label again.
    LookAtCamera& look = post.AddComponent<LookAtCamera>();
    look.rotateObj = &label.transform();
    world.EndBuild();
    Frames(2);
    EXPECT_TRUE(label.activeSelf());
    EXPECT_NEAR(label.transform().eulerAngles().y, 90.0f, 0.5f) << "faces the camera on +x";
    // Only the player moves: distance 20 hides the label and 5 shows it. The camera stays about
    // 10.4 from the label throughout, so the 10 m limit is measured to the player.
    player.transform().SetPosition(Vec3(0, 0, 20));
    Frames(5);
    EXPECT_FALSE(label.activeSelf()) << "hidden beyond 10 m";
    player.transform().SetPosition(Vec3(0, 0, 5));
    Frames(5);
    EXPECT_TRUE(label.activeSelf()) << "a hidden label comes back";
}

TEST_F(WorldPropsTest, SpinnerHueCyclerAndSwitchDoTheirOneThing) {
    GameObject& spinner = world.CreateObject("Spinner");
    Rotate& rotate = spinner.AddComponent<Rotate>();
    rotate.vector = Vec3(0, 1, 0);
    Frames(25, 0.02);  // half a second at 90 degrees a second
    EXPECT_NEAR(spinner.transform().eulerAngles().y, 45.0f, 0.5f);

    RainbowColorLerp& hue = world.CreateObject("Hue").AddComponent<RainbowColorLerp>();
    struct Case {
        float time;
        Color color;
    };
    // One full turn of the hue takes 1.0 of colorTime: 0.5 is halfway round, cyan, and 1.5 must
    // wrap to the same cyan instead of stopping at the end.
    for (const Case c : {Case{0.0f, Color(1, 0, 0)}, Case{0.5f, Color(0, 1, 1)}, Case{1.0f, Color(1, 0, 0)},
                         Case{1.5f, Color(0, 1, 1)}, Case{2.0f, Color(1, 0, 0)}}) {
        hue.colorTime = c.time;
        const Color got = hue.CurrentColor();
        EXPECT_NEAR(got.r, c.color.r, 1e-3f) << c.time;
        EXPECT_NEAR(got.g, c.color.g, 1e-3f) << c.time;
        EXPECT_NEAR(got.b, c.color.b, 1e-3f) << c.time;
        EXPECT_FLOAT_EQ(got.a, 1.0f);
    }

    GameObject& a = world.CreateObject("A");
    GameObject& b = world.CreateObject("B");
    // Starting with exactly one of the two active lets each Toggle exchange them, so two calls
    // restore the first state.
    b.SetActive(false);
    ReplacerObj& swap = world.CreateObject("Switch").AddComponent<ReplacerObj>();
    swap.obj1 = &a;
    swap.obj2 = &b;
    swap.Toggle();
    EXPECT_FALSE(a.activeSelf());
    EXPECT_TRUE(b.activeSelf());
    swap.Toggle();
    EXPECT_TRUE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
}

}  // namespace
}  // namespace verdant::test
