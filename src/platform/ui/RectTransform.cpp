/*
 * Resolves anchors, pivot, size and offset into a rectangle on the screen, and converts back.
 * PlacementOf walks from the outermost ancestor down to the object, and PlaceIn turns each parent
 * frame into the child's frame. Nothing is cached, so each query repeats the walk and sees the
 * current field values. The setters only rewrite anchors, sizeDelta and anchoredPosition.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"

#include <vector>

namespace verdant {

Rect RectPlacement::ScreenRect() const {
    Rect l = LocalRect();
    return RectFromCorners(ToScreen(Vec2(l.xMin(), l.yMin())), ToScreen(Vec2(l.xMax(), l.yMax())));
}

Vec2 RectPlacement::ToLocal(Vec2 screen) const {
    Vec2 d = glm::vec2(screen) - glm::vec2(origin);
    // An axis scaled to zero has no inverse, so it reads 0 instead of dividing by zero.
    return Vec2(scale.x != 0.0f ? d.x / scale.x : 0.0f, scale.y != 0.0f ? d.y / scale.y : 0.0f);
}

RectPlacement RectTransform::ScreenPlacement() {
    RectPlacement p;
    p.size = Vec2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    return p;
}

RectPlacement RectTransform::PlaceIn(const RectPlacement& parent) const {
    glm::vec2 parentMin = -glm::vec2(parent.pivot) * glm::vec2(parent.size);
    glm::vec2 cornerMin = parentMin + glm::vec2(parent.size) * glm::vec2(anchorMin);
    glm::vec2 cornerMax = parentMin + glm::vec2(parent.size) * glm::vec2(anchorMax);
    // In a parent 200 wide with pivot 0.5, anchors 0 and 1 lie at -100 and 100; an own pivot of
    // 0.25 puts the reference at -50.
    glm::vec2 reference = cornerMin + (cornerMax - cornerMin) * glm::vec2(pivot);
    RectPlacement p;
    p.size = (cornerMax - cornerMin) + glm::vec2(sizeDelta);
    p.pivot = pivot;
    p.origin = parent.ToScreen(reference + glm::vec2(anchoredPosition));
    Vec3 s = transform().localScale();
    p.scale = glm::vec2(parent.scale) * glm::vec2(s.x, s.y);
    return p;
}

RectPlacement RectTransform::PlacementOf(const GameObject& go) {
    std::vector<const GameObject*> chain;
    for (const Transform* t = &go.transform(); t; t = t->parent()) chain.push_back(&t->gameObject());
    RectPlacement p = ScreenPlacement();
    bool inCanvas = false;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const GameObject& g = **it;
        // Only the outermost enabled Canvas supplies a root frame, replacing its object's own
        // RectTransform. A Canvas nested below it is placed like any other element.
        if (!inCanvas) {
            if (Canvas* c = g.GetComponent<Canvas>(); c && c->enabled()) {
                p = c->RootPlacement();
                inCanvas = true;
                continue;
            }
        }
        if (RectTransform* rt = g.GetComponent<RectTransform>()) p = rt->PlaceIn(p);
    }
    return p;
}

RectPlacement RectTransform::placement() const { return PlacementOf(gameObject()); }

RectPlacement RectTransform::parentPlacement() const {
    const Transform* parent = transform().parent();
    return parent ? PlacementOf(parent->gameObject()) : ScreenPlacement();
}

void RectTransform::SetScreenPosition(Vec2 screen) {
    RectPlacement parent = parentPlacement();
    RectPlacement now = PlaceIn(parent);
    Vec2 shift = parent.ToLocal(screen);
    Vec2 at = parent.ToLocal(now.origin);
    // Both points are in the parent's units, so their difference can be added to anchoredPosition
    // without working out the anchors' reference point.
    anchoredPosition = glm::vec2(anchoredPosition) + (glm::vec2(shift) - glm::vec2(at));
}

Vec2 RectTransform::offsetMin() const {
    return glm::vec2(anchoredPosition) - glm::vec2(sizeDelta) * glm::vec2(pivot);
}

Vec2 RectTransform::offsetMax() const {
    return glm::vec2(anchoredPosition) + glm::vec2(sizeDelta) * (glm::vec2(1.0f) - glm::vec2(pivot));
}

void RectTransform::SetOffsetMin(Vec2 value) {
    glm::vec2 d = glm::vec2(value) - glm::vec2(offsetMin());
    sizeDelta = glm::vec2(sizeDelta) - d;
    // With pivot 0.5 and d 10, the size shrinks by 10 and the pivot moves by 5, so offsetMax
    // changes by 5 - 5 = 0.
    anchoredPosition = glm::vec2(anchoredPosition) + d * (glm::vec2(1.0f) - glm::vec2(pivot));
}

void RectTransform::SetOffsetMax(Vec2 value) {
    glm::vec2 d = glm::vec2(value) - glm::vec2(offsetMax());
    sizeDelta = glm::vec2(sizeDelta) + d;
    anchoredPosition = glm::vec2(anchoredPosition) + d * glm::vec2(pivot);
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis axis, float size) {
    int i = static_cast<int>(axis);
    float parentSize = parentPlacement().size[i];
    // In a parent 300 wide with anchors 0 and 1, asking for 250 stores -50.
    sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

void RectTransform::Stretch(RectOffset insets) {
    anchorMin = Vec2(0, 0);
    anchorMax = Vec2(1, 1);
    SetOffsetMin(Vec2(insets.left, insets.bottom));
    // Offsets point right and up, so insets from the right and top edges are negative.
    SetOffsetMax(Vec2(-insets.right, -insets.top));
}

}  // namespace verdant
