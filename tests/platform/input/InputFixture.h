// A fresh world with an input system and a scripted backend per test.
#pragma once

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"

#include <gtest/gtest.h>

namespace verdant::test {

class InputTest : public ::testing::Test {
protected:
    InputTest() { world.MakeCurrent(); }

    /// Runs one frame of dt seconds.
    void Frame(double dt = 1.0 / 60.0) { world.RunFrame(dt); }

    World world;
    InputSystem& system = world.GetOrAddService<InputSystem>();
    ScriptedInput input{system};
};

}  // namespace verdant::test
