/*
 * Manages a renderer's first material and its membership in the world's RenderWorld.
 */
#include "platform/render/Renderer.h"

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

namespace verdant {

void Renderer::SetSharedMaterial(MaterialPtr m) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(m));
    } else {
        sharedMaterials.front() = std::move(m);
    }
}

Material& Renderer::material() {
    // Once slot 0 holds something else, the next call copies that, so don't keep the returned
    // reference across a material change.
    if (!instance || sharedMaterials.empty() || sharedMaterials.front() != instance) {
        MaterialPtr source = sharedMaterial();
        instance = source ? std::make_shared<Material>(*source) : std::make_shared<Material>();
        instance->name = (source ? source->name : std::string("Default")) + " (Instance)";
        SetSharedMaterial(instance);
    }
    return *instance;
}

void Renderer::OnEnable() { world().GetOrAddService<RenderWorld>().Add(*this); }

void Renderer::OnDisable() {
    // Looks the service up without adding one, as there is nothing to leave when it is missing.
    if (RenderWorld* rw = world().FindService<RenderWorld>()) rw->Remove(*this);
}

}  // namespace verdant
