/*
 * Hangs an interface element over a world point: enabling registers it for canvas upkeep and
 * places it at once, and disabling unregisters it.
 */
#include "platform/ui/WorldSpaceLabel.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIProjection.h"

namespace verdant {

void WorldSpaceLabel::SetTarget(Transform* t) {
    followed = t;
    // Kept apart from the reference, so a target that is gone hides the label instead of turning
    // worldPosition from an offset into an absolute point.
    following = t != nullptr;
}

void WorldSpaceLabel::Refresh() {
    isVisible = false;
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    Transform* t = followed.Get();
    if (following && !t) return;  // the object it hung over is gone
    Vec3 point = t ? Vec3(glm::vec3(t->position()) + glm::vec3(worldPosition)) : worldPosition;
    Camera* cam = camera.Get();
    if (!cam) cam = world().GetOrAddService<CanvasSystem>().MainCamera();
    if (!cam) return;
    Vec2 screen;
    if (!UIProjection::WorldToScreen(point, screen, cam)) return;
    // The parent's scale turns canvas units into pixels: 40 units at scale 1.5 become 60.
    Vec2 scale = rt->parentPlacement().scale;
    rt->SetScreenPosition(glm::vec2(screen) + glm::vec2(screenOffset) * glm::vec2(scale));
    isVisible = true;
}

void WorldSpaceLabel::OnEnable() {
    world().GetOrAddService<CanvasSystem>().AddUpkeep(*this);
    Refresh();
}

void WorldSpaceLabel::OnDisable() { world().GetOrAddService<CanvasSystem>().RemoveUpkeep(*this); }

}  // namespace verdant
