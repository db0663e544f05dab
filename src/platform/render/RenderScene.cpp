/*
 * Filters the RenderWorld's registered components into the lists one frame is drawn from. Mesh
 * renderers take the longest path: they are flattened into one item per material, grouped by
 * material and mesh through a hash table, and the groups are ordered and given ranges that the
 * instances are then placed into. Cameras and outlines may need a walk of the hierarchy, and both
 * walks use the same stack, one after the other. The lists hold plain pointers that keep nothing
 * alive, so they describe the world only as it was at the last Collect.
 */
#include "platform/render/RenderScene.h"

#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"

#include <algorithm>
#include <functional>

namespace verdant {

namespace {

// A renderer whose materials are all null still passes here: it makes no batch item, yet it can
// get an outline entry.
bool Drawable(const MeshRenderer& r) {
    return r.mesh && r.mesh->triangleCount() > 0 && !r.sharedMaterials.empty() && r.isActiveAndEnabled();
}

}  // namespace

RenderScene::RenderScene() = default;
RenderScene::~RenderScene() = default;

void RenderScene::Collect(World& world) {
    // Found, not made: the renderer collects from inside the frame's service calls, where adding a
    // service would change the list being walked. A world without one has nothing to draw.
    RenderWorld* found = world.FindService<RenderWorld>();
    // Made once and kept as a member, because sceneSettings goes on pointing into it after Collect
    // returns.
    if (!found && !standIn) standIn = std::make_unique<RenderWorld>(world);
    const RenderWorld& rw = found ? *found : *standIn;
    sceneSettings = &rw.settings();
    CollectBatches(rw.meshRenderers());
    CollectCameras(world, rw.cameras());

    lightList.clear();
    sunLight = nullptr;
    for (Light* l : rw.lights()) {
        lightList.push_back(l);
        // The strict comparison lets the earlier light win when two directional lights are equally
        // bright.
        if (l->type == LightType::Directional && (!sunLight || l->intensity > sunLight->intensity)) sunLight = l;
    }
    // Runs after the search so that an enabled sun from the settings replaces the brightest light;
    // a disabled or unset one leaves the search result in place.
    if (Light* chosen = rw.settings().sun.Get(); chosen && chosen->isActiveAndEnabled()) sunLight = chosen;

    lineList.clear();
    for (LineRenderer* l : rw.lineRenderers()) {
        if (l->positionCount() >= 2) lineList.push_back(l);
    }
    particleList.clear();
    for (ParticleSystem* p : rw.particleSystems()) {
        if (p->particleCount() > 0) particleList.push_back(p);
    }
    textList.clear();
    for (TextMesh* t : rw.textMeshes()) {
        if (!t->text.empty()) textList.push_back(t);
    }
    CollectOutlines(rw.outlines());
}

void RenderScene::CollectBatches(const std::vector<MeshRenderer*>& renderers) {
    items.clear();
    groups.clear();
    for (const MeshRenderer* r : renderers) {
        if (!Drawable(*r)) continue;
        for (const MaterialPtr& m : r->sharedMaterials) {
            if (m) items.push_back(Item{m.get(), r->mesh.get(), r, -1});
        }
    }
    // Group equal (material, mesh) pairs through a table at most half full: no sort, and the groups
    // come numbered by first appearance. The table is cleared, not freed, every frame.
    size_t want = 16;
    while (want < items.size() * 2) want *= 2;
    // Sizes are powers of two, which the mask in GroupOf relies on: 20 items need at least 40
    // slots and get 64. The table never shrinks, and being at most half full it has an empty slot
    // to end every probe.
    if (table.size() < want) table.resize(want);
    // Old entries must go before grouping, since their group numbers index last frame's groups.
    for (GroupSlot& slot : table) slot.group = -1;
    for (Item& it : items) {
        it.group = GroupOf(it.material, it.mesh);
        ++groups[static_cast<size_t>(it.group)].instanceCount;
    }
    // Drawing order: render queue, then first appearance. Few groups, so a plain sort of their numbers.
    groupOrder.clear();
    for (int g = 0; g < static_cast<int>(groups.size()); ++g) groupOrder.push_back(g);
    // std::sort is not stable, so equal queues are decided by group number, which is the order of
    // first appearance.
    std::sort(groupOrder.begin(), groupOrder.end(), [this](int a, int b) {
        int qa = groups[static_cast<size_t>(a)].material->renderQueue, qb = groups[static_cast<size_t>(b)].material->renderQueue;
        return qa != qb ? qa < qb : a < b;
    });
    batchList.clear();
    // Turns counts into ranges: if group 1 (2 instances) is drawn before group 0 (3 instances),
    // group 1 starts at 0 and group 0 at 2. Each cursor begins at its group's start.
    groupCursor.assign(groups.size(), 0);
    int first = 0;
    for (int g : groupOrder) {
        DrawBatch b = groups[static_cast<size_t>(g)];
        b.firstInstance = first;
        groupCursor[static_cast<size_t>(g)] = first;
        first += b.instanceCount;
        batchList.push_back(b);
    }
    // Place each instance in its batch's range; within a batch the renderers keep their order.
    instanceList.resize(items.size());
    // Second pass of a counting sort: the cursor hands out the next free index of the group and
    // moves on. As the counts came from these same items, each slot is filled exactly once and
    // ranges cannot overlap.
    for (const Item& it : items) {
        DrawInstance& slot = instanceList[static_cast<size_t>(groupCursor[static_cast<size_t>(it.group)]++)];
        slot.renderer = it.renderer;
        slot.localToWorld = it.renderer->transform().localToWorldMatrix();
        slot.castShadows = it.renderer->castShadows;
    }
}

// Finds the group of a pair or adds it with an instance count of 0, which the caller then raises.
// Needs a cleared table with a free slot, or the loop would not end.
int RenderScene::GroupOf(const Material* material, const Mesh* mesh) {
    size_t mask = table.size() - 1;
    size_t h = std::hash<const void*>{}(material) * 31u + std::hash<const void*>{}(mesh);
    h ^= h >> 17;
    h *= 0x9E3779B97F4A7C15ull;
    // The index comes from higher bits because addresses are aligned and differ little in their
    // lowest ones, while the multiplication carries differences upward. A collision moves on to
    // the next slot, wrapping at the end.
    for (size_t i = (h >> 20) & mask;; i = (i + 1) & mask) {
        GroupSlot& slot = table[i];
        if (slot.group < 0) {
            slot = GroupSlot{material, mesh, static_cast<int>(groups.size())};
            groups.push_back(DrawBatch{mesh, material, 0, 0});
            return slot.group;
        }
        if (slot.material == material && slot.mesh == mesh) return slot.group;
    }
}

void RenderScene::CollectCameras(World& world, const std::vector<Camera*>& joined) {
    cameraEntries.clear();
    // The choice depends on whether any camera has joined, not on whether one is active: once one
    // has, the hierarchy is not searched, even if every joined camera is disabled.
    if (!joined.empty()) {
        int order = 0;
        for (Camera* c : joined) {
            if (c->isActiveAndEnabled()) cameraEntries.push_back(CameraEntry{c, order++});
        }
    } else {
        WalkForCameras(world);
    }
    // The order number settles equal depths: cameras with depths 0, 1, 0 come out as first, third,
    // second.
    std::sort(cameraEntries.begin(), cameraEntries.end(), [](const CameraEntry& a, const CameraEntry& b) {
        return a.camera->depth != b.camera->depth ? a.camera->depth < b.camera->depth : a.order < b.order;
    });
    cameraList.clear();
    for (const CameraEntry& e : cameraEntries) cameraList.push_back(e.camera);
}

void RenderScene::WalkForCameras(World& world) {
    // Cameras that have not joined the render world are found by walking the hierarchy in order.
    walkStack.clear();
    const auto& roots = world.Roots();
    // Pushed in reverse because the stack pops the last entry first; this way roots and children
    // are visited in their listed order, parents before children.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) walkStack.push_back(*it);
    int order = 0;
    while (!walkStack.empty()) {
        const Transform* t = walkStack.back();
        walkStack.pop_back();
        const GameObject& go = t->gameObject();
        // Skipping here also skips everything below, as the children are pushed only at the end of
        // the loop body.
        if (go.IsDestroyed() || !go.activeInHierarchy()) continue;
        for (const auto& c : go.Components()) {
            if (c->IsDestroyed() || !c->enabled()) continue;
            if (auto* cam = dynamic_cast<Camera*>(c.get())) cameraEntries.push_back(CameraEntry{cam, order++});
        }
        const auto& children = t->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) walkStack.push_back(*it);
    }
}

// Walks down from each outline's object and adds a renderer once per outline, however many
// materials it has. A renderer below two outlined objects gets an entry for each.
void RenderScene::CollectOutlines(const std::vector<Outline*>& outlines) {
    outlineList.clear();
    for (const Outline* o : outlines) {
        walkStack.clear();
        walkStack.push_back(&o->transform());
        while (!walkStack.empty()) {
            const Transform* t = walkStack.back();
            walkStack.pop_back();
            const GameObject& go = t->gameObject();
            if (go.IsDestroyed() || !go.activeInHierarchy()) continue;
            for (const auto& c : go.Components()) {
                auto* r = dynamic_cast<const MeshRenderer*>(c.get());
                if (r && !r->IsDestroyed() && Drawable(*r)) outlineList.push_back(OutlineDraw{o, r});
            }
            const auto& children = t->Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) walkStack.push_back(*it);
        }
    }
}

}  // namespace verdant
