/*
 * Turns scripted mouse and finger actions into queued input events. With
 * synthesizeMouseFromTouches on, one finger at a time is also mirrored as button 0, from its touch
 * down until it lifts or is cancelled.
 */
#include "platform/input/ScriptedInput.h"

#include "platform/core/World.h"

namespace verdant {

ScriptedInput::ScriptedInput(World& world) : system(world.GetOrAddService<InputSystem>()) {}

void ScriptedInput::MoveMouse(Vec2 position) {
    // The step is taken before mouse is overwritten: from (10, 10) to (15, 10) it is (5, 0).
    system.Queue(InputEvent::MouseMove(position, glm::vec2(position) - glm::vec2(mouse)));
    mouse = position;
}

void ScriptedInput::TouchBegin(int fingerId, Vec2 position) {
    system.Queue(InputEvent::TouchDown(fingerId, position));
    // A second finger is not mirrored while the first holds the role.
    if (synthesizeMouseFromTouches && mouseFinger < 0) {
        mouseFinger = fingerId;
        system.Queue(InputEvent::MouseMove(position, Vec2(), true));
        system.Queue(InputEvent::MouseDown(0, position, true));
    }
}

void ScriptedInput::TouchMove(int fingerId, Vec2 position) {
    system.Queue(InputEvent::TouchMove(fingerId, position));
    if (synthesizeMouseFromTouches && mouseFinger == fingerId) {
        system.Queue(InputEvent::MouseMove(position, Vec2(), true));
    }
}

void ScriptedInput::TouchEnd(int fingerId, Vec2 position) {
    system.Queue(InputEvent::TouchUp(fingerId, position));
    if (synthesizeMouseFromTouches && mouseFinger == fingerId) {
        system.Queue(InputEvent::MouseUp(0, position, true));
        // Only a later TouchBegin claims the role; fingers already down do not inherit it.
        mouseFinger = -1;
    }
}

void ScriptedInput::TouchCancel(int fingerId) {
    system.Queue(InputEvent::TouchCancel(fingerId));
    if (synthesizeMouseFromTouches && mouseFinger == fingerId) {
        system.Queue(InputEvent::MouseUp(0, mouse, true));
        mouseFinger = -1;
    }
}

}  // namespace verdant
