// src/platform/ui/LayoutGroup.h
// Containers that place their children: a row (the hotbar), a column (shop rows), a grid (the
// backpack). They place the ACTIVE children with a RectTransform, in sibling order, skipping any
// whose LayoutElement says ignoreLayout. Placing a child anchors it to the group's top-left corner
// and sets its position (and, when the group controls it, its size); the UI pass
// (CanvasSystem::UpdateLayout) runs every group, parents before children, before the pointer is
// hit-tested and before the UI is drawn. SetLayoutNow() places the children at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/UITypes.h"

#include <vector>

namespace verdant {

class RectTransform;

/// Per-child layout wishes.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;     ///< the group leaves this child where it is
    float preferredWidth = -1.0f;  ///< width when the group controls widths; below 0: the child's own
    float preferredHeight = -1.0f; ///< height when the group controls heights; below 0: the child's own
};

/// Base of the layout containers.
class LayoutGroup : public Component {
public:
    RectOffset padding;                              ///< inner margins
    TextAnchor childAlignment = TextAnchor::UpperLeft;  ///< where the children sit when they need less room

    /// Places the children inside a rectangle of size (canvas units).
    virtual void Arrange(Vec2 size) = 0;
    /// The size that would hold every child (for a ContentSizeFitter), given the current size.
    virtual Vec2 PreferredSize(Vec2 size) const = 0;
    /// Places the children now, in the group's current rectangle.
    void SetLayoutNow();

protected:
    /// The children this group places, in order.
    std::vector<RectTransform*> LayoutChildren() const;
    /// A child's size in a group of groupSize, from its current anchors.
    static Vec2 CurrentSize(const RectTransform& child, Vec2 groupSize);
    /// A child's preferred size on axis (0 x, 1 y): its LayoutElement's, else its current size.
    static float PreferredOf(const RectTransform& child, int axis, Vec2 groupSize);
    /// Puts a child at left, top (from the group's top-left corner, top growing downward) with size.
    static void Place(RectTransform& child, float left, float top, Vec2 size);
};

/// Shared code of the row and the column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;                ///< gap between children
    bool childControlWidth = false;      ///< set the children's widths (preferred, or expanded)
    bool childControlHeight = false;     ///< set the children's heights
    bool childForceExpandWidth = false;  ///< share out spare width (grow controlled children, else spread them)
    bool childForceExpandHeight = false; ///< share out spare height

    void Arrange(Vec2 size) override;
    Vec2 PreferredSize(Vec2 size) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : isVertical(vertical) {}

private:
    struct Item {
        RectTransform* rt;
        float main;
        float cross;
    };
    std::vector<Item> Measure(Vec2 size) const;
    bool isVertical;
};

/// Children left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

/// Children top to bottom.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

/// Children in equal cells, row by row (or column by column).
class GridLayoutGroup : public LayoutGroup {
public:
    /// Which corner the first child goes in.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    /// Fill rows first (Horizontal) or columns first (Vertical).
    enum class Axis { Horizontal, Vertical };
    /// How the number of columns or rows is chosen.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100.0f, 100.0f};  ///< every child's size
    Vec2 spacing{0.0f, 0.0f};       ///< gaps between cells
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;  ///< Flexible: as many as fit the rectangle
    int constraintCount = 2;        ///< columns or rows for the fixed constraints

    void Arrange(Vec2 size) override;
    Vec2 PreferredSize(Vec2 size) const override;

    /// Columns and rows actually used for n children in a rectangle of size.
    void CellCounts(Vec2 size, int n, int& columns, int& rows) const;
};

}  // namespace verdant
