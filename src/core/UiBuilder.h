// src/core/UiBuilder.h
// Small helpers for the windows the game builds in code (inventory, shops): one place decides how a
// panel, a label and a button look, so every window of the game matches.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

#include <string>

namespace verdant::UiBuilder {

/// Colour of the game's buttons.
inline const Color kButtonColor(0.27f, 0.55f, 0.30f, 1.0f);

/// Gives go a rectangle with these anchors, pivot, position and size.
RectTransform& Element(GameObject& go, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size);
/// A child of parent anchored at one point.
GameObject& Placed(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
/// A child of parent filling it, less the insets.
GameObject& Stretched(Transform& parent, const std::string& name, RectOffset insets = {});
/// A rounded panel image on go; catchesPointer makes it block taps.
Image& Panel(GameObject& go, Color color, bool catchesPointer);
/// A white outlined label on go that lets taps through.
Text& Label(GameObject& go, const std::string& text, float size, TextAnchor alignment);
/// A label in a new child anchored at one point.
Text& PlacedLabel(Transform& parent, const std::string& name, const std::string& text, float fontSize,
                  TextAnchor alignment, Vec2 anchor, Vec2 pivot, Vec2 position, Vec2 size);
/// A button with a caption in a new child anchored at one point.
Button& MakeButton(Transform& parent, const std::string& name, const std::string& caption, Color color, Vec2 anchor,
                   Vec2 pivot, Vec2 position, Vec2 size);
/// How a scrolling list lays out its entries.
struct ScrollListLayout {
    RectOffset insets{};          ///< where the list sits inside its window, from each edge
    float rowSpacing = 8.0f;      ///< rows: the gap between two rows
    Vec2 cellSize{};              ///< a grid's cells (zero: a column of full-width rows instead)
    Vec2 cellSpacing{};           ///< the gaps between a grid's cells
    int columns = 1;              ///< a grid's columns
    RectOffset padding{};         ///< space around the entries inside the list
};

/// The parts of a scrolling list: the masked viewport that takes the wheel and drags, and the
/// content that grows with its entries (add rows or cards to content).
struct ScrollList {
    GameObject* viewport = nullptr;  ///< masks the entries and scrolls them
    Transform* content = nullptr;    ///< the entries' parent
    ScrollRect* scroll = nullptr;    ///< the viewport's scrolling
};

/// A scrolling list of rows or cards named "Viewport" (with "Content" inside) in window; the whole
/// viewport scrolls by wheel and drag, between and below the entries too.
ScrollList MakeScrollList(Transform& window, const ScrollListLayout& layout);

/// A screen canvas scaled from 1280×720, halfway between matching width and height.
GameObject& CanvasRoot(const std::string& name, Transform* parent, int sortOrder);

}  // namespace verdant::UiBuilder
