// A small game scene run by the real runtime with real physics: flat ground on the "Ground" layer,
// the game manager, and the player and its camera made by the game's own builder. Tests add walls,
// ledges and hazards as boxes, and drive the player through ScriptedInput.
#pragma once

#include "content/PlayerBuilder.h"
#include "core/EventInfo.h"
#include "core/GameManager.h"
#include "customisation/PlayerCustomManager.h"
#include "items/HeldItemDisplay.h"
#include "items/InventoryItem.h"
#include "platform/animation/Animator.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace verdant::test {

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        Screen::SetSize(1280, 720);
        Screen::SetDpi(96.0f);
        PlayerBuilder::DefineLayers();
        RuntimeOptions options;
        options.profileFolder = folder.Path();
        runtime = std::make_unique<Runtime>(options);
        input = std::make_unique<ScriptedInput>(runtime->world());
    }
    ~PlayerTest() override {
        input.reset();
        runtime.reset();
        Layers::ResetToDefaults();
        Random::ClearQueuedRolls();
    }

    /// A static box (a wall, a ledge, a hazard).
    GameObject& Box(const char* name, Vec3 center, Vec3 size, int layer = kDefaultLayer) {
        GameObject& go = GameObject::Create(name);
        go.SetLayer(layer);
        go.transform().SetPosition(center);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }

    /// The scene: ground, game manager (desktop or phone controls), an optional joystick, the player
    /// with its feet at start and its camera.
    void BuildScene(Vec3 start = Vec3(0, 0, 0), bool pc = true, bool withJoystick = false,
                    CameraOptions cameraOptions = {}) {
        Box("Ground", Vec3(0, -0.5f, 0), Vec3(200, 1, 200), PlayerLayers::kGround);
        World& w = runtime->world();
        w.BeginBuild();
        GameObject& manager = GameObject::Create("GameManager");
        gm = &manager.AddComponent<GameManager>();
        gm->isPC = pc;
        if (withJoystick) {
            GameObject& canvas = GameObject::Create("Canvas");
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<Canvas>();
            GameObject& stick = canvas.AddChild("Joystick");
            auto& rect = stick.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = Vec2(0, 0);
            rect.anchoredPosition = kStickCentre;
            rect.sizeDelta = Vec2(200, 200);  // radius 100 px
            stick.AddComponent<Image>();
            joystick = &stick.AddComponent<Joystick>();
        }
        w.EndBuild();
        player = &builder.BuildPlayer(start);
        camera = &builder.BuildCamera(cameraOptions);
        gm->player = player;
        gm->playerCamera = camera;
        controller = player->GetComponent<PlayerController>();
        orbit = camera->GetComponent<CameraController>();
        body = player->GetComponent<Rigidbody>();
    }

    void Step(int frames = 1) { runtime->Step(frames); }
    Vec3 Feet() const { return player->transform().position(); }
    Vec3 LookPoint() const { return Feet() + Vec3(0, orbit->cameraYOffset, 0); }
    Vec3 CameraPosition() const { return camera->transform().position(); }

    static constexpr Vec2 kStickCentre{200.0f, 200.0f};

    testing::TempFolder folder;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<ScriptedInput> input;
    PlayerBuilder builder;
    GameManager* gm = nullptr;
    Joystick* joystick = nullptr;
    GameObject* player = nullptr;
    Camera* camera = nullptr;
    PlayerController* controller = nullptr;
    CameraController* orbit = nullptr;
    Rigidbody* body = nullptr;
};

}  // namespace verdant::test
