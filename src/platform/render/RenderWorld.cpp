/*
 * Keeps one list of plain pointers per kind of component and steps the listed particle systems on
 * each animation call. For all but cameras, a component's renderSlot mirrors its index in its
 * list; Insert and Erase keep the two in step, so other code must not reorder those lists. The
 * lists own nothing, so a component has to leave before it is destroyed.
 */
#include "platform/render/RenderWorld.h"

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextMesh.h"

#include <algorithm>

namespace verdant {

RenderWorld::RenderWorld(World& world) { (void)world; }

// Each component keeps its index in its list, so leaving is a swap with the last entry.
template <class List, class T>
void RenderWorld::Insert(List& list, T& item) {
    // A slot of 0 or more means the item is already listed.
    if (item.renderSlot >= 0) return;
    item.renderSlot = static_cast<int>(list.size());
    list.push_back(&item);
}

template <class List, class T>
void RenderWorld::Erase(List& list, T& item) {
    int slot = item.renderSlot;
    // The pointer comparison stops a slot that does not match this list from removing another
    // component's entry.
    if (slot < 0 || slot >= static_cast<int>(list.size()) || list[static_cast<size_t>(slot)] != &item) return;
    auto* last = list.back();
    list[static_cast<size_t>(slot)] = last;
    last->renderSlot = slot;
    list.pop_back();
    // Has to come after the swap: when item is itself the last entry, the swap has just written
    // slot back into it.
    item.renderSlot = -1;
}

void RenderWorld::Add(Renderer& r) {
    // The kind alone picks the downcast, so it must match the object's real type.
    switch (r.kind()) {
        case RendererKind::Mesh: Insert(meshes, static_cast<MeshRenderer&>(r)); break;
        case RendererKind::Line: Insert(lines, static_cast<LineRenderer&>(r)); break;
    }
}

void RenderWorld::Remove(Renderer& r) {
    switch (r.kind()) {
        case RendererKind::Mesh: Erase(meshes, static_cast<MeshRenderer&>(r)); break;
        case RendererKind::Line: Erase(lines, static_cast<LineRenderer&>(r)); break;
    }
}

void RenderWorld::Add(Light& l) { Insert(lightList, l); }
void RenderWorld::Remove(Light& l) { Erase(lightList, l); }
void RenderWorld::Add(ParticleSystem& p) { Insert(particles, p); }
void RenderWorld::Remove(ParticleSystem& p) { Erase(particles, p); }
void RenderWorld::Add(TextMesh& t) { Insert(texts, t); }
void RenderWorld::Remove(TextMesh& t) { Erase(texts, t); }
void RenderWorld::Add(Outline& o) { Insert(outlineList, o); }
void RenderWorld::Remove(Outline& o) { Erase(outlineList, o); }

void RenderWorld::Add(Camera& c) {
    if (std::find(cameraList.begin(), cameraList.end(), &c) == cameraList.end()) cameraList.push_back(&c);
}

void RenderWorld::Remove(Camera& c) {
    auto it = std::find(cameraList.begin(), cameraList.end(), &c);
    // Erasing shifts the later cameras down, which keeps them in joining order.
    if (it != cameraList.end()) cameraList.erase(it);
}

void RenderWorld::OnAnimate(float deltaTime) {
    // Simulating runs no game code, so the list cannot change while it is walked.
    for (ParticleSystem* p : particles) p->Simulate(deltaTime);
}

}  // namespace verdant
