/*
 * Walks the active root canvases in draw order, in one pass to settle layout and in another to
 * flatten the tree into a list of elements. UpdateLayout settles each parent's frame before
 * placing its children, with upkeep hooks before and after. CollectElements computes placements
 * again from the current fields, so it reflects fitting and arranging only once UpdateLayout has
 * run. Its list is back to front: parents come before children and earlier siblings before later
 * ones.
 */
#include "platform/ui/CanvasSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/WorldSpaceLabel.h"

#include <algorithm>

namespace verdant {

namespace {

// Sibling indices from the root down: compares objects in hierarchy order.
std::vector<int> HierarchyKey(const GameObject& go) {
    std::vector<int> key;
    for (const Transform* t = &go.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
    std::reverse(key.begin(), key.end());
    return key;
}

RectPlacement Place(const GameObject& go, const RectPlacement& parent) {
    if (RectTransform* rt = go.GetComponent<RectTransform>()) return rt->PlaceIn(parent);
    return parent;
}

template <class T>
T* Enabled(const GameObject& go) {
    for (T* c : go.GetComponents<T>()) {
        if (c->enabled()) return c;
    }
    return nullptr;
}

}  // namespace

CanvasSystem::CanvasSystem(World& world) : home(world) {}

const TextMeasurer& CanvasSystem::HeadlessMeasurer() {
    static const HeadlessTextMeasurer headless;
    return headless;
}

void CanvasSystem::Register(Canvas& canvas) {
    if (std::find(canvases.begin(), canvases.end(), &canvas) == canvases.end()) canvases.push_back(&canvas);
}

void CanvasSystem::Unregister(Canvas& canvas) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), &canvas), canvases.end());
}

void CanvasSystem::AddUpkeep(CanvasUpkeep& item) {
    if (std::find(upkeep.begin(), upkeep.end(), &item) == upkeep.end()) upkeep.push_back(&item);
}

void CanvasSystem::RemoveUpkeep(CanvasUpkeep& item) {
    auto it = std::find(upkeep.begin(), upkeep.end(), &item);
    if (it == upkeep.end()) return;
    // During a pass the slot is only nulled, because erasing would shift later items under
    // UpdateLayout's index and make it skip one. Compact drops the nulls when the outermost pass
    // ends.
    if (iterating > 0) {
        *it = nullptr;
    } else {
        upkeep.erase(it);
    }
}

template <class T>
void CanvasSystem::Compact(std::vector<T*>& list) {
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

std::vector<Canvas*> CanvasSystem::RootCanvases() const {
    struct Keyed {
        Canvas* canvas;
        std::vector<int> key;
    };
    std::vector<Keyed> roots;
    for (Canvas* c : canvases) {
        if (c->isActiveAndEnabled() && c->IsRootCanvas()) roots.push_back({c, HierarchyKey(c->gameObject())});
    }
    std::stable_sort(roots.begin(), roots.end(), [](const Keyed& a, const Keyed& b) {
        if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
        // Keys compare lexicographically, so a parent's path sorts before its descendants': {0, 2}
        // comes before {0, 2, 1}, which comes before {1}.
        return a.key < b.key;
    });
    std::vector<Canvas*> out;
    for (const Keyed& k : roots) out.push_back(k.canvas);
    return out;
}

Camera* CanvasSystem::MainCamera() {
    // Within a pass the search runs once. The separate flag lets a result of no camera be
    // remembered too, instead of searching again on each call.
    if (iterating > 0 && passCameraFound) return passCamera.Get();
    Camera* found = nullptr;
    for (Camera* c : home.FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->CompareTag("MainCamera")) {
            found = c;
            break;
        }
    }
    if (iterating > 0) {
        passCamera = found;
        passCameraFound = true;
    }
    return found;
}

void CanvasSystem::UpdateLayout() {
    // Only the outermost call resets the camera cache; a nested call shares the pass already under
    // way.
    if (iterating == 0) passCameraFound = false;
    ++iterating;
    // Indexing and rereading the size keep the loop valid when a hook adds an item and the vector
    // reallocates; an item added here is still called in this loop.
    for (size_t i = 0; i < upkeep.size(); ++i) {
        if (upkeep[i]) upkeep[i]->BeforeLayout();
    }
    for (Canvas* c : RootCanvases()) {
        if (!c->IsDestroyed()) LayoutNode(c->gameObject(), c->RootPlacement(), true);
    }
    for (size_t i = 0; i < upkeep.size(); ++i) {
        if (upkeep[i]) upkeep[i]->AfterLayout();
    }
    if (--iterating == 0) Compact(upkeep);
}

void CanvasSystem::LayoutNode(GameObject& go, const RectPlacement& parent, bool canvasRoot) {
    if (go.IsDestroyed() || !go.activeInHierarchy()) return;
    RectPlacement self = canvasRoot ? parent : Place(go, parent);
    if (!canvasRoot) {
        if (ContentSizeFitter* fitter = Enabled<ContentSizeFitter>(go)) {
            fitter->Fit(parent.size);
            // Placed again because fitting may have changed the fields the first placement was
            // computed from; the group and the children below need the fitted size.
            self = Place(go, parent);
        }
    }
    if (LayoutGroup* group = Enabled<LayoutGroup>(go)) group->Arrange(self.size);
    // Fitters and groups only set fields, so the child list cannot change under this loop.
    for (Transform* child : go.transform().Children()) LayoutNode(child->gameObject(), self, false);
}

void CanvasSystem::CollectElements(std::vector<UIElement>& out) const {
    out.clear();
    for (Canvas* c : RootCanvases()) CollectNode(c->gameObject(), c->RootPlacement(), WalkState{}, c, true, out);
}

void CanvasSystem::CollectNode(GameObject& go, const RectPlacement& parent, WalkState state, Canvas* canvas,
                               bool canvasRoot, std::vector<UIElement>& out) const {
    if (go.IsDestroyed() || !go.activeInHierarchy()) return;
    // Returning here leaves out the label's whole subtree, not just its own graphic.
    if (WorldSpaceLabel* label = Enabled<WorldSpaceLabel>(go); label && !label->visible()) return;
    RectPlacement self = canvasRoot ? parent : Place(go, parent);
    // Groups are applied before the graphic is recorded, so a group also affects the object it
    // sits on. The state is passed by value, so changes reach descendants but not siblings.
    for (CanvasGroup* g : go.GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        CanvasGroupState s = g->Apply({state.alpha, state.interactable, state.blocksRaycasts});
        state.alpha = s.alpha;
        state.interactable = s.interactable;
        state.blocksRaycasts = s.blocksRaycasts;
    }
    if (Graphic* graphic = Enabled<Graphic>(go)) {
        UIElement e;
        e.object = &go;
        e.graphic = graphic;
        e.canvas = canvas;
        e.placement = self;
        e.screenRect = self.ScreenRect();
        e.clipped = state.clipped;
        e.clipRect = state.clip;
        e.alpha = state.alpha;
        e.interactable = state.interactable;
        e.blocksRaycasts = state.blocksRaycasts;
        out.push_back(e);
    }
    // The mask takes effect after this object's own graphic is recorded, so it clips the children
    // only. Nested masks narrow the clip to their overlap: x ranges 0 to 100 and 50 to 200 leave
    // 50 to 100.
    if (Enabled<RectMask2D>(go)) {
        Rect mine = self.ScreenRect();
        state.clip = state.clipped ? IntersectRects(state.clip, mine) : mine;
        state.clipped = true;
    }
    for (Transform* child : go.transform().Children()) {
        CollectNode(child->gameObject(), self, state, canvas, false, out);
    }
}

}  // namespace verdant
