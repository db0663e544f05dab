/*
 * Registers an outline with its world's RenderWorld on enable; disabling removes it if that
 * service exists.
 */
#include "platform/render/Outline.h"

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace verdant {

void Outline::OnEnable() { world().GetOrAddService<RenderWorld>().Add(*this); }

void Outline::OnDisable() {
    if (RenderWorld* rw = world().FindService<RenderWorld>()) rw->Remove(*this);
}

}  // namespace verdant
