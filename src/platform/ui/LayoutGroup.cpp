/*
 * Computes the rectangles of children in rows, columns and grids and writes them straight into
 * their RectTransforms. Arrange collects the children through LayoutChildren, works out sizes and
 * offsets from the top-left corner, and hands each result to Place. PreferredSize starts from the
 * same measuring step but moves nothing. No sizes are cached between calls: those a group does not
 * control are read back from the children each time.
 */
#include "platform/ui/LayoutGroup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace verdant {

void LayoutGroup::SetLayoutNow() {
    if (RectTransform* rt = GetComponent<RectTransform>()) Arrange(rt->placement().size);
}

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    for (Transform* t : transform().Children()) {
        GameObject& g = t->gameObject();
        if (g.IsDestroyed() || !g.activeSelf()) continue;
        RectTransform* rt = g.GetComponent<RectTransform>();
        if (!rt) continue;
        LayoutElement* le = g.GetComponent<LayoutElement>();
        // A disabled LayoutElement counts as absent, so its ignoreLayout has no effect;
        // PreferredOf applies the same rule.
        if (le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

Vec2 LayoutGroup::CurrentSize(const RectTransform& child, Vec2 groupSize) {
    // Anchors 0 to 1 with a sizeDelta of -20 in a group 300 wide give 280. Once Place has run, the
    // anchors coincide, the span is 0 and sizeDelta alone is the size.
    glm::vec2 span = glm::vec2(child.anchorMax) - glm::vec2(child.anchorMin);
    return span * glm::vec2(groupSize) + glm::vec2(child.sizeDelta);
}

float LayoutGroup::PreferredOf(const RectTransform& child, int axis, Vec2 groupSize) {
    if (LayoutElement* le = child.GetComponent<LayoutElement>(); le && le->enabled()) {
        float p = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // Zero is a real preference and is returned; only negative values fall through to the
        // current size.
        if (p >= 0.0f) return p;
    }
    return CurrentSize(child, groupSize)[axis];
}

void LayoutGroup::Place(RectTransform& child, float left, float top, Vec2 size) {
    child.anchorMin = Vec2(0.0f, 1.0f);
    child.anchorMax = Vec2(0.0f, 1.0f);
    child.sizeDelta = size;
    // anchoredPosition locates the pivot and y grows upward, so the distance down to the pivot is
    // negated. With top 10, height 40 and pivot.y 0.5, y becomes -(10 + 20) = -30.
    child.anchoredPosition = Vec2(left + size.x * child.pivot.x, -(top + size.y * (1.0f - child.pivot.y)));
}

// ---- row and column ---------------------------------------------------------------------------

std::vector<HorizontalOrVerticalLayoutGroup::Item> HorizontalOrVerticalLayoutGroup::Measure(Vec2 size) const {
    // These index the vectors: 0 is x and 1 is y, so one body of code serves both directions.
    int main = isVertical ? 1 : 0, cross = 1 - main;
    bool controlMain = isVertical ? childControlHeight : childControlWidth;
    bool controlCross = isVertical ? childControlWidth : childControlHeight;
    bool expandCross = isVertical ? childForceExpandWidth : childForceExpandHeight;
    Vec2 inner(size.x - padding.horizontal(), size.y - padding.vertical());
    std::vector<Item> items;
    for (RectTransform* rt : LayoutChildren()) {
        Vec2 now = CurrentSize(*rt, size);
        Item it{rt, now[main], now[cross]};
        if (controlMain) it.main = PreferredOf(*rt, main, size);
        // Cross expansion takes effect only when the group also controls that axis; otherwise the
        // child keeps its own cross size.
        if (controlCross) it.cross = expandCross ? inner[cross] : PreferredOf(*rt, cross, size);
        items.push_back(it);
    }
    return items;
}

void HorizontalOrVerticalLayoutGroup::Arrange(Vec2 size) {
    std::vector<Item> items = Measure(size);
    if (items.empty()) return;
    int main = isVertical ? 1 : 0, cross = 1 - main;
    bool controlMain = isVertical ? childControlHeight : childControlWidth;
    bool expandMain = isVertical ? childForceExpandHeight : childForceExpandWidth;
    Vec2 inner(size.x - padding.horizontal(), size.y - padding.vertical());
    Vec2 align = TextAnchorPivot(childAlignment);
    // Distance from the start edge (left, or top) as a fraction of the spare room.
    float mainFrac = isVertical ? 1.0f - align.y : align.x;
    float crossFrac = isVertical ? align.x : 1.0f - align.y;

    float total = spacing * static_cast<float>(items.size() - 1);
    for (const Item& it : items) total += it.main;
    float extra = 0.0f;  // added to every child's slot
    // Three children of 80 with spacing 10 total 260; in a room of 320 each slot gains 20. The row
    // then fills the room exactly, so no spare distance is left for the alignment below.
    if (expandMain && total < inner[main]) extra = (inner[main] - total) / static_cast<float>(items.size());
    float used = total + extra * static_cast<float>(items.size());
    // Children that need more than the room start at the padding edge and run past the far side,
    // whatever the alignment.
    float pos = std::max(0.0f, inner[main] - used) * mainFrac;
    float mainStart = isVertical ? padding.top : padding.left;
    float crossStart = isVertical ? padding.left : padding.top;

    for (const Item& it : items) {
        float slot = it.main + extra;
        // A controlled child grows to fill its slot, while an uncontrolled one keeps its length
        // and is aligned inside the slot.
        float length = controlMain ? slot : it.main;
        float inSlot = (slot - length) * mainFrac;  // an uncontrolled child sits in its wider slot
        // This is negative for a child larger than the room across, so a centred one sticks out
        // equally on both sides.
        float crossOffset = (inner[cross] - it.cross) * crossFrac;
        Vec2 sz = isVertical ? Vec2(it.cross, length) : Vec2(length, it.cross);
        float m = mainStart + pos + inSlot, c = crossStart + crossOffset;
        if (isVertical) {
            Place(*it.rt, c, m, sz);
        } else {
            Place(*it.rt, m, c, sz);
        }
        // Advance by the slot rather than the child's length, or the shared-out room would be lost
        // for uncontrolled children.
        pos += slot + spacing;
    }
}

Vec2 HorizontalOrVerticalLayoutGroup::PreferredSize(Vec2 size) const {
    std::vector<Item> items = Measure(size);
    // Force-expanded room along the main axis is left out: it depends on the current size and is
    // not something the children need.
    float mainTotal = items.empty() ? 0.0f : spacing * static_cast<float>(items.size() - 1);
    float crossMax = 0.0f;
    for (const Item& it : items) {
        mainTotal += it.main;
        crossMax = std::max(crossMax, it.cross);
    }
    if (isVertical) return Vec2(crossMax + padding.horizontal(), mainTotal + padding.vertical());
    return Vec2(mainTotal + padding.horizontal(), crossMax + padding.vertical());
}

// ---- grid -------------------------------------------------------------------------------------

void GridLayoutGroup::CellCounts(Vec2 size, int n, int& columns, int& rows) const {
    columns = rows = 0;
    if (n <= 0) return;
    Vec2 inner(size.x - padding.horizontal(), size.y - padding.vertical());
    auto fitting = [](float room, float cell, float gap) {
        float step = cell + gap;
        if (step <= 0.0f) return 1;
        // The last cell needs no gap after it, so one gap is added to the room: 320 with cells of
        // 100 and gaps of 10 gives 330 / 110 = 3. The small addition keeps float rounding from
        // losing a cell that fits exactly.
        return std::max(1, static_cast<int>(std::floor((room + gap + 0.001f) / step)));
    };
    auto ceilDiv = [](int a, int b) { return (a + b - 1) / b; };
    int cx, cy;
    switch (constraint) {
        case Constraint::FixedColumnCount:
            cx = std::max(1, constraintCount);
            cy = ceilDiv(n, cx);
            break;
        case Constraint::FixedRowCount:
            cy = std::max(1, constraintCount);
            cx = ceilDiv(n, cy);
            break;
        default:
            if (startAxis == Axis::Horizontal) {
                cx = fitting(inner.x, cellSize.x, spacing.x);
                cy = ceilDiv(n, cx);
            } else {
                cy = fitting(inner.y, cellSize.y, spacing.y);
                cx = ceilDiv(n, cy);
            }
            break;
    }
    // Counts are cut to the cells that n children really occupy: 2 children where 5 columns fit
    // give 2 columns and 1 row. Arrange therefore aligns the occupied block, not the empty cells
    // beside it.
    if (startAxis == Axis::Horizontal) {
        columns = std::min(cx, n);
        rows = std::min(cy, ceilDiv(n, cx));
    } else {
        rows = std::min(cy, n);
        columns = std::min(cx, ceilDiv(n, cy));
    }
}

void GridLayoutGroup::Arrange(Vec2 size) {
    std::vector<RectTransform*> kids = LayoutChildren();
    int n = static_cast<int>(kids.size());
    int cols, rows;
    CellCounts(size, n, cols, rows);
    // With no children both counts are 0, and the divisions and remainders in the loop need them
    // to be at least 1.
    if (n == 0) return;
    Vec2 inner(size.x - padding.horizontal(), size.y - padding.vertical());
    Vec2 block(cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y);
    Vec2 align = TextAnchorPivot(childAlignment);
    float left = padding.left + (inner.x - block.x) * align.x;
    float top = padding.top + (inner.y - block.y) * (1.0f - align.y);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int col = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int row = startAxis == Axis::Horizontal ? i / cols : i % rows;
        // Starting from another corner only mirrors the indices: with 3 columns, column 0 becomes
        // 2. The block itself stays where the alignment put it.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        float x = left + static_cast<float>(col) * (cellSize.x + spacing.x);
        float y = top + static_cast<float>(row) * (cellSize.y + spacing.y);
        Place(*kids[static_cast<size_t>(i)], x, y, cellSize);
    }
}

Vec2 GridLayoutGroup::PreferredSize(Vec2 size) const {
    int cols, rows;
    // Under the Flexible constraint the counts come from the size passed in, so the preferred
    // height of a row-first grid follows its current width.
    CellCounts(size, static_cast<int>(LayoutChildren().size()), cols, rows);
    float w = cols > 0 ? cols * cellSize.x + (cols - 1) * spacing.x : 0.0f;
    float h = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0.0f;
    return Vec2(w + padding.horizontal(), h + padding.vertical());
}

}  // namespace verdant
