/*
 * Sets sizeDelta on the axes marked PreferredSize from the content's preferred size. An enabled
 * layout group wins over a Text on the same object; with neither, the element keeps its size.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/core/GameObject.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace verdant {

void ContentSizeFitter::Fit(Vec2 parentSize) {
    RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    LayoutGroup* group = GetComponent<LayoutGroup>();
    if (group && !group->enabled()) group = nullptr;
    Text* text = group ? nullptr : GetComponent<Text>();
    if (!group && !text) return;
    auto size = [&] {
        return glm::vec2(rt->anchorMax - rt->anchorMin) * glm::vec2(parentSize) + glm::vec2(rt->sizeDelta);
    };
    auto preferred = [&]() -> Vec2 {
        Vec2 now = size();
        if (group) return group->PreferredSize(now);
        return Vec2(text->preferredWidth(), text->PreferredSize(text->wrap ? now.x : 0.0f).y);
    };
    // Width first: the height of wrapped text and of a flexible grid depends on it.
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 ? horizontalFit : verticalFit) != FitMode::PreferredSize) continue;
        float want = preferred()[axis];
        // The anchors already give part of the size, so only the rest goes into sizeDelta. With a
        // parent 400 wide, anchors 0 to 1 and a wanted width of 300, it becomes 300 - 400 = -100.
        rt->sizeDelta[axis] = want - parentSize[axis] * (rt->anchorMax[axis] - rt->anchorMin[axis]);
    }
}

}  // namespace verdant
