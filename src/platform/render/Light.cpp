/*
 * Adds a light to its world's RenderWorld when enabled, creating that service if needed, and
 * removes it when disabled.
 */
#include "platform/render/Light.h"

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace verdant {

Vec3 Light::direction() const { return transform().forward(); }

void Light::OnEnable() { world().GetOrAddService<RenderWorld>().Add(*this); }

void Light::OnDisable() {
    if (RenderWorld* rw = world().FindService<RenderWorld>()) rw->Remove(*this);
}

}  // namespace verdant
