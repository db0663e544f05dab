#include "garden/WorldTap.h"

#include "platform/input/Input.h"

namespace verdant {

void WorldTap::Watch() {
    if (World::HasCurrent()) World::Current().GetOrAddService<WorldTap>();
}

bool WorldTap::Released(Vec2& at) {
    if (!World::HasCurrent()) return false;
    const WorldTap* tap = World::Current().FindService<WorldTap>();
    if (!tap || !tap->releasedTap) return false;
    at = tap->releaseAt;
    return true;
}

void WorldTap::OnPointer() {
    releasedTap = false;
    const Vec2 at = Input::primaryPointerPosition();
    if (Input::PrimaryPointerDown()) {
        // A press that lands on a button belongs to the interface, wherever it is released.
        pressed = !Input::PrimaryPointerOverUI();
        pressAt = at;
    }
    if (pressed && Vec2(at - pressAt).Magnitude() > kMaxTravelPixels) pressed = false;  // a drag
    if (Input::PrimaryPointerUp()) {
        releasedTap = pressed && !Input::PrimaryPointerOverUI();
        releaseAt = at;
        pressed = false;
    }
}

}  // namespace verdant
