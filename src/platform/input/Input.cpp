/*
 * Forwards each input query to the InputSystem of the current world. The system is looked up anew
 * on every call, so nothing is cached here and a change of world takes effect at once. Without a
 * world or a system, queries fall back to neutral values and the setter does nothing.
 */
#include "platform/input/Input.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <string>

namespace verdant::Input {

namespace {

const InputSystem* Read() { return System(); }

// Returns a reference, so the fallback is a static that outlives the call. The range check keeps a
// bad button number from indexing past the three handled here.
const ButtonState& MouseButton(int button) {
    static const ButtonState none;
    const InputSystem* s = Read();
    if (!s || button < 0 || button > 2) return none;
    return s->mouse().buttons[button];
}

// Falls back to a default state the same way, so callers can read its fields without a null check.
const PrimaryPointerState& Primary() {
    static const PrimaryPointerState none;
    const InputSystem* s = Read();
    return s ? s->primaryPointer() : none;
}

}  // namespace

// HasCurrent is asked first, so World::Current is not called when there is no world.
InputSystem* System() { return World::HasCurrent() ? World::Current().FindService<InputSystem>() : nullptr; }

bool GetKey(KeyCode key) { return Read() && Read()->GetKey(key); }
bool GetKeyDown(KeyCode key) { return Read() && Read()->GetKeyDown(key); }
bool GetKeyUp(KeyCode key) { return Read() && Read()->GetKeyUp(key); }
bool anyKey() { return Read() && Read()->anyKey(); }
bool anyKeyDown() { return Read() && Read()->anyKeyDown(); }

bool GetMouseButton(int button) { return MouseButton(button).held; }
bool GetMouseButtonDown(int button) { return MouseButton(button).down; }
bool GetMouseButtonUp(int button) { return MouseButton(button).up; }
Vec2 mousePosition() { return Read() ? Read()->mouse().position : Vec2(); }
Vec2 mouseScrollDelta() { return Read() ? Read()->mouse().scrollDelta : Vec2(); }
bool mousePresent() { return Read() && Read()->mouse().present; }

float GetAxis(std::string_view name) { return Read() ? Read()->GetAxis(name) : 0.0f; }
float GetAxisRaw(std::string_view name) { return Read() ? Read()->GetAxisRaw(name) : 0.0f; }
bool GetButton(std::string_view name) { return Read() && Read()->GetButton(name); }
bool GetButtonDown(std::string_view name) { return Read() && Read()->GetButtonDown(name); }
bool GetButtonUp(std::string_view name) { return Read() && Read()->GetButtonUp(name); }

int touchCount() { return Read() ? static_cast<int>(Read()->touches().size()) : 0; }

Touch GetTouch(int index) {
    // touchCount is 0 without a system, so every index is refused then and the Read() below cannot
    // be null.
    if (index < 0 || index >= touchCount()) {
        Log::Warning("[Input] GetTouch(" + std::to_string(index) + ") out of range; " + std::to_string(touchCount()) +
                     " touches this frame.");
        return Touch{};
    }
    return Read()->touches()[static_cast<size_t>(index)];
}

bool PrimaryPointerDown() { return Primary().button.down; }
bool PrimaryPointer() { return Primary().button.held; }
bool PrimaryPointerUp() { return Primary().button.up; }
Vec2 primaryPointerPosition() { return Primary().position; }
int primaryPointerId() { return Primary().pointerId; }

bool PrimaryPointerOverUI() { return Read() && Read()->IsPointerOverUI(Primary().pointerId); }
bool IsPointerOverUI(int pointerId) { return Read() && Read()->IsPointerOverUI(pointerId); }

// Without a system this reports true, the documented default.
bool simulateMouseWithTouches() { return Read() ? Read()->simulateMouseWithTouches : true; }
void SetSimulateMouseWithTouches(bool value) {
    // Without a system the value is dropped, not kept for a later world.
    if (InputSystem* s = System()) s->simulateMouseWithTouches = value;
}

bool GetControllerButton(ControllerButton button) { return Read() && Read()->GetControllerButton(button).held; }
bool GetControllerButtonDown(ControllerButton button) { return Read() && Read()->GetControllerButton(button).down; }

}  // namespace verdant::Input
