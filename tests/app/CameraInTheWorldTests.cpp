// The player's camera in the real game scene, headless: with the player backed against every wall,
// fence, stall and stone of the world and standing by every tree, looking back over its shoulder at
// a low, a middle and a steep pitch, the camera never ends inside a solid or inside a tree's crown
// (unless the look point itself is in the leaves, where no camera can help it). The crowns change
// neither the walkable surface nor a tap on the ground beneath them.
#include "app/GameLaunch.h"
#include "content/GameLayers.h"
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Screen.h"
#include "player/CameraController.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

constexpr float kPlayerRadius = 0.35f;

class CameraInTheWorldTest : public ::testing::Test {
protected:
    CameraInTheWorldTest() {
        Screen::SetSize(1280, 720);
        SkipFirstRunGuide(folder.Path());
        ForgetRealGame();
        launch = std::make_unique<GameLaunch>(TestLaunch(folder.Path(), {.noAds = true}));
        EXPECT_TRUE(launch->Start());
        launch->runtime().Step(3);
        camera = CameraController::Instance.Get();
    }
    ~CameraInTheWorldTest() override {
        launch->Quit();
        launch.reset();
        ForgetRealGame();
    }

    static LayerMask Solids() { return GameLayers::CameraBlockers(); }

    /// The ground under (x, z), or nothing when the spot is not open ground.
    static bool GroundAt(Vec3 at, float& y, const Collider* besides) {
        RaycastHit hit;
        if (!Physics::Raycast(Vec3(at.x, 60.0f, at.z), Vec3::down, hit, 120.0f, GameLayers::Standable())) return false;
        if (hit.collider == besides) return false;
        y = hit.point.y;
        return true;
    }

    /// Puts the player's feet at feet, the camera behind it looking from the side of target, at pitch.
    void LookBack(Vec3 feet, Vec3 target, float pitch) {
        GameObject* player = camera->player.Get();
        player->transform().SetPosition(feet);
        Physics::SyncTransforms();
        const Vec3 away(feet.x - target.x, 0.0f, feet.z - target.z);
        camera->rotationX = std::atan2(away.x, away.z) * kRad2Deg;
        camera->rotationY = pitch;
        launch->runtime().Step(2);
        // The frames' own motion may have moved the player a little: keep it where it was put.
        player->transform().SetPosition(feet);
        Physics::SyncTransforms();
        launch->runtime().Step(1);
    }

    Vec3 CameraAt() const { return camera->transform().position(); }
    Vec3 LookPoint() const { return camera->player->transform().position() + Vec3(0, camera->cameraYOffset, 0); }

    ::verdant::testing::TempFolder folder;
    std::unique_ptr<GameLaunch> launch;
    CameraController* camera = nullptr;
};

TEST_F(CameraInTheWorldTest, BackedAgainstAnySolidTheCameraNeverEndsInsideOne) {
    ASSERT_TRUE(camera);
    std::vector<BoxCollider*> walls;
    for (BoxCollider* box : FindObjectsOfType<BoxCollider>()) {
        const Bounds b = box->bounds();
        if (box->isTrigger() || !Solids().Contains(box->gameObject().layer())) continue;
        if (b.size().y < 0.5f || b.size().x > 40.0f || b.size().z > 40.0f) continue;  // flat paths, the island
        walls.push_back(box);
    }
    ASSERT_GT(walls.size(), 20u) << "the world's walls, fences, stalls and stones";
    int placements = 0;
    for (BoxCollider* wall : walls) {
        const Bounds b = wall->bounds();
        const Vec3 sides[] = {Vec3(b.max().x + 1.0f, b.center.y, b.center.z), Vec3(b.min().x - 1.0f, b.center.y, b.center.z),
                              Vec3(b.center.x, b.center.y, b.max().z + 1.0f), Vec3(b.center.x, b.center.y, b.min().z - 1.0f)};
        for (Vec3 side : sides) {
            // Back to the wall: feet a hair more than the player's radius from its nearest point.
            float groundY = 0.0f;
            if (!GroundAt(side, groundY, wall)) continue;
            const Vec3 probe(side.x, groundY + 0.9f, side.z);
            const Vec3 onWall = wall->ClosestPoint(probe);
            Vec3 out(probe.x - onWall.x, 0.0f, probe.z - onWall.z);
            if (out.Magnitude() < 0.01f) continue;
            out = out.Normalized();
            Vec3 feet(onWall.x + out.x * (kPlayerRadius + 0.02f), 0.0f, onWall.z + out.z * (kPlayerRadius + 0.02f));
            if (!GroundAt(feet, groundY, wall)) continue;
            feet.y = groundY;
            const Vec3 body(feet.x, feet.y + 0.95f, feet.z);
            if (Physics::CheckSphere(body, kPlayerRadius - 0.05f, Solids(), QueryTriggerInteraction::Ignore)) continue;
            for (float pitch : {0.0f, 20.0f, 40.0f}) {
                LookBack(feet, onWall, pitch);
                ++placements;
                EXPECT_FALSE(Physics::CheckSphere(CameraAt(), 0.05f, Solids(), QueryTriggerInteraction::Ignore))
                    << wall->gameObject().name() << " at pitch " << pitch << ": the camera at (" << CameraAt().x << ", "
                    << CameraAt().y << ", " << CameraAt().z << ") is inside a solid";
            }
        }
    }
    EXPECT_GT(placements, 60);
    std::printf("[CameraInTheWorld] %zu solids, %d placements with the player's back to one\n", walls.size(), placements);
}

TEST_F(CameraInTheWorldTest, BesideAnyTreeTheCameraStaysOutOfItsCrownAtAnyPitch) {
    ASSERT_TRUE(camera);
    std::vector<GameObject*> crowns;
    for (SphereCollider* ball : FindObjectsOfType<SphereCollider>()) {
        GameObject& owner = ball->gameObject();
        if (owner.layer() == GameLayers::kCameraOnly && (crowns.empty() || crowns.back() != &owner)) crowns.push_back(&owner);
    }
    ASSERT_GT(crowns.size(), 10u) << "every tree has a crown";
    auto insideACrown = [](Vec3 p) {
        return Physics::CheckSphere(p, 0.05f, GameLayers::CameraOnly(), QueryTriggerInteraction::Collide);
    };
    int placements = 0, lookPointInLeaves = 0, close = 0;
    for (GameObject* crown : crowns) {
        const Vec3 trunk = crown->transform().parent()->position();
        for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
            const float a = angle * kDeg2Rad;
            Vec3 feet(trunk.x + 0.9f * std::sin(a), 0.0f, trunk.z + 0.9f * std::cos(a));
            float groundY = 0.0f;
            if (!GroundAt(feet, groundY, nullptr)) continue;
            feet.y = groundY;
            if (Physics::CheckSphere(Vec3(feet.x, feet.y + 0.95f, feet.z), kPlayerRadius - 0.05f, Solids(),
                                     QueryTriggerInteraction::Ignore)) {
                continue;
            }
            for (float pitch : {10.0f, 35.0f, 60.0f}) {
                LookBack(feet, trunk, pitch);
                ++placements;
                if (insideACrown(LookPoint())) {
                    ++lookPointInLeaves;  // the player's head is in the leaves: no camera place helps
                    continue;
                }
                EXPECT_FALSE(insideACrown(CameraAt()))
                    << crown->transform().parent()->gameObject().name() << " at pitch " << pitch << ", side " << angle;
                // Out of the leaves, but not down on the player's head either: the view comes down under the crown.
                // (A trunk right behind the player is a solid: it may bring the camera closer.)
                const Vec3 toCamera = Vec3(CameraAt() - LookPoint()).Normalized();
                RaycastHit solid;
                const bool trunkBehind = Physics::SphereCast(LookPoint(), 0.2f, toCamera, solid, 2.5f, Solids());
                if (!trunkBehind && Distance(CameraAt(), LookPoint()) < 2.0f) ++close;
            }
        }
    }
    EXPECT_GT(placements, 60);
    EXPECT_LT(lookPointInLeaves, placements / 4) << "the crowns hang above the player's head, mostly";
    EXPECT_LT(close, placements / 10) << "within 2 m of the look point";
    std::printf("[CameraInTheWorld] %d placements by trees, look point in the leaves %d, camera within 2 m %d\n",
                placements, lookPointInLeaves, close);

    // A tap on the ground under a crown reaches the ground: taps never see the crowns.
    const Vec3 trunk = crowns.front()->transform().parent()->position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(trunk.x + 1.0f, 30.0f, trunk.z), Vec3::down, hit));
    EXPECT_NE(hit.collider->gameObject().layer(), GameLayers::kCameraOnly);
}

}  // namespace
}  // namespace verdant::test
