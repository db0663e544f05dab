// A fresh world per test and a small character rig: Bot / Body / Arm, with an Animator on Bot.
#pragma once

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>

namespace verdant::test {

class AnimationTest : public ::testing::Test {
protected:
    AnimationTest() { world.MakeCurrent(); }

    /// Runs n frames of dt seconds (dt at most 1/3 s, the frame cap).
    void Frames(int n, double dt = 0.25) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }

    /// A character whose Animator plays controller; its joints are Body and Body/Arm.
    Animator& MakeBot(const AnimatorControllerPtr& controller, const char* name = "Bot") {
        world.BeginBuild();
        GameObject& bot = world.CreateObject(name);
        GameObject& body = bot.AddChild("Body");
        arm = &body.AddChild("Arm").transform();
        Animator& a = bot.AddComponent<Animator>();
        a.SetController(controller);
        world.EndBuild();
        return a;
    }

    /// A clip that holds the arm at a fixed roll (degrees about the forward axis).
    static AnimationClipPtr HoldArm(const char* name, float rollDegrees, float length = 1.0f, bool loop = true) {
        auto clip = std::make_shared<AnimationClip>(name, length, loop);
        clip->SetCurve("Arm", JointChannel::RotationZ, AnimationCurve::Constant(rollDegrees));
        return clip;
    }

    /// The arm's roll in degrees, for arms turned about the forward axis only.
    float ArmRoll() const {
        float z = arm->localEulerAngles().z;
        return z > 180.0f ? z - 360.0f : z;
    }

    World world;
    Transform* arm = nullptr;
};

}  // namespace verdant::test
