// Bots on a small navigation surface of their own: 40 x 40 m of ground, a bot manager whose point
// lists each test chooses, and bots with a real agent and the bots' animation controller. Rolls are
// queued so that each test knows what a bot decides.
#pragma once

#include "bots/BotBehavior.h"
#include "bots/BotManager.h"
#include "content/BotPopulation.h"
#include "platform/core/Engine.h"
#include "platform/log/Log.h"
#include "platform/navigation/Navigation.h"
#include "platform/procedural/CharacterAnimations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace verdant::test {

/// Distance on the ground plane.
inline float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class BotTest : public ::testing::Test {
protected:
    BotTest() {
        world.MakeCurrent();
        Random::InitState(5);
        BotManager::Instance = nullptr;
        GameObject& ground = world.CreateObject("Ground");
        ground.transform().SetPosition(Vec3(0.0f, -0.1f, 0.0f));
        ground.AddComponent<NavMeshWalkable>().size = Vec3(40.0f, 0.2f, 40.0f);
    }
    ~BotTest() override {
        Random::ClearQueuedRolls();
        BotManager::Instance = nullptr;
    }

    /// An object whose children stand at the positions.
    Transform& Points(std::initializer_list<Vec3> positions) {
        GameObject& parent = world.CreateObject("Points");
        for (Vec3 p : positions) world.CreateObject("Point", &parent.transform()).transform().SetPosition(p);
        return parent.transform();
    }
    static std::vector<Ref<Transform>> Children(Transform& parent) {
        std::vector<Ref<Transform>> out;
        for (Transform* child : parent.Children()) out.emplace_back(child);
        return out;
    }

    /// The manager with watch points and shop points.
    BotManager& Manager(std::initializer_list<Vec3> watch, std::initializer_list<Vec3> sell,
                        std::initializer_list<Vec3> buy) {
        world.BeginBuild();
        BotManager& m = world.CreateObject("BotManager").AddComponent<BotManager>();
        m.watchPointsParent = &Points(watch);
        m.sellShopPoints = Children(Points(sell));
        m.buyShopPoints = Children(Points(buy));
        world.EndBuild();
        return m;
    }

    /// A bot standing at position with its garden's points (null: no garden parent at all). It
    /// starts in the next frame; queue its first rolls with StartRolls.
    BotBehavior& Bot(Vec3 position, Transform* garden) {
        static const CharacterClips clips = CharacterAnimations::MakeClips();
        static const AnimatorControllerPtr controller = BotPopulation::MakeBotController(clips);
        GameObject& go = world.CreateObject("Bot");
        go.transform().SetPosition(position);
        NavMeshAgent& agent = go.AddComponent<NavMeshAgent>();
        Animator& animator = go.AddComponent<Animator>();
        animator.SetController(controller);
        BotBehavior& bot = go.AddComponent<BotBehavior>();
        bot.agent = &agent;
        bot.animator = &animator;
        bot.gardenPointsParent = garden;
        bot.startSpreadRadius = 0.0f;
        return bot;
    }

    /// The rolls a bot with garden points draws when it starts (jump timer, start point, scatter),
    /// then its first decision roll, then more rolls.
    static void StartRolls(float decision, std::initializer_list<float> then = {}) {
        Random::QueueRolls({0.5f, 0.0f, 0.5f, 0.5f, 0.5f, decision});
        Random::QueueRolls(then);
    }

    void Frames(int n, double dt = 1.0 / 30.0) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }
    void Seconds(double s, double dt = 1.0 / 30.0) { Frames(static_cast<int>(s / dt + 0.5), dt); }

    World world;
    LogCapture log{true};
};

}  // namespace verdant::test
