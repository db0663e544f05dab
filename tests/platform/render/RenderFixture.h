// A fresh current world per render test, with frames of a chosen step and a seeded random source.
#pragma once

#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace verdant::test {

class RenderTest : public ::testing::Test {
protected:
    RenderTest() {
        world.MakeCurrent();
        Random::InitState(1234);
    }
    ~RenderTest() override { Random::ClearQueuedRolls(); }

    /// Runs n frames of dt seconds each.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }

    World world;
};

}  // namespace verdant::test
