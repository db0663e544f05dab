// What the builder hands the game scene: the player's physics, model, hand, sounds and animator
// parameters, and the camera, as the other parts of the game rely on them.
#include "PlayerFixture.h"

#include "items/HoldPoint.h"
#include "platform/audio/AudioListener.h"

namespace verdant::test {
namespace {

// Builds the scene once with the player at (3, 0, -2), runs two frames and then compares the
// finished objects with fixed expectations, changing nothing on the way. The singletons, the
// pointers kept by the fixture and the references inside the components must all name the same
// objects. The capsule, the animator and the hold point are asserted non-null before use, so a
// missing one ends the test instead of crashing it.
TEST_F(PlayerTest, TheBuilderMakesThePlayerAndCameraTheSceneReliesOn) {
    BuildScene(Vec3(3, 0, -2));
    Step(2);
    EXPECT_EQ(player->tag(), "Player");
    EXPECT_EQ(player->layer(), PlayerLayers::kPlayer);
    EXPECT_EQ(Layers::NameToLayer("Player"), PlayerLayers::kPlayer);
    EXPECT_EQ(Layers::NameToLayer("Ground"), PlayerLayers::kGround);

    auto* capsule = player->GetComponent<CapsuleCollider>();
    ASSERT_NE(capsule, nullptr);
    EXPECT_FLOAT_EQ(capsule->height(), 1.8f);
    EXPECT_FLOAT_EQ(capsule->center().y, 0.9f);  // the origin is at the feet
    EXPECT_FLOAT_EQ(body->mass(), 1.0f);
    EXPECT_TRUE(body->freezeRotation());
    EXPECT_FALSE(body->isKinematic());

    EXPECT_EQ(PlayerController::Instance.Get(), controller);
    EXPECT_EQ(CameraController::Instance.Get(), orbit);
    EXPECT_FLOAT_EQ(controller->runSpeed, 7.0f);
    EXPECT_FLOAT_EQ(controller->turnSpeed, 10.0f);
    // If the player's own layer counted as ground, a ground check could find the player's own
    // capsule.
    EXPECT_FALSE(controller->groundLayer.Contains(PlayerLayers::kPlayer));
    EXPECT_TRUE(controller->groundLayer.Contains(PlayerLayers::kGround));
    EXPECT_EQ(controller->mainCamera.Get(), camera);
    EXPECT_EQ(controller->player.Get(), player);
    EXPECT_EQ(controller->playerCustomManager.Get(), PlayerCustomManager::Instance.Get());

    Animator* anim = controller->animator.Get();
    ASSERT_NE(anim, nullptr);
    for (const char* p : {"Idle", "Run", "Jump", "Climb", "Dance", "DanceState"}) {
        EXPECT_TRUE(anim->HasParameter(p)) << p;
    }
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    const HoldPoint* hold = player->GetComponentInChildren<HoldPoint>();
    ASSERT_NE(hold, nullptr);
    EXPECT_EQ(hold->t.Get(), CharacterRig::FindHoldPoint(player->transform().Find("Model")->gameObject(), Hand::Right));
    EXPECT_EQ(PlayerCustomManager::Instance->playerModel.Get(), &player->transform().Find("Model")->gameObject());

    EXPECT_EQ(camera->gameObject().tag(), "MainCamera");
    EXPECT_EQ(Camera::main(), camera);
    EXPECT_NE(camera->GetComponent<AudioListener>(), nullptr);
    // Either arrangement passes: the player's layer is absent from collisionLayers, or it is there
    // and ignoreCollisionLayers takes it out again.
    EXPECT_FALSE(orbit->collisionLayers.Contains(PlayerLayers::kPlayer) &&
                 !orbit->ignoreCollisionLayers.Contains(PlayerLayers::kPlayer));
    EXPECT_TRUE(orbit->collisionLayers.Contains(PlayerLayers::kGround));
    EXPECT_EQ(orbit->player.Get(), player);
    // BuildScene never writes startPosition itself, so the value has to come from the game's own
    // code.
    EXPECT_EQ(gm->startPosition, Vec3(3, 0, -2));
}

}  // namespace
}  // namespace verdant::test
