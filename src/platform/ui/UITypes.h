// src/platform/ui/UITypes.h
// Small value types of the user interface: padding and rectangle helpers. Rect, Color and the 9-way
// TextAnchor are the renderer's, shared with world text. UI lengths are in canvas units (reference
// pixels); screen rectangles are in pixels with the origin at the lower-left corner, like every
// screen point of the engine.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Rect.h"
#include "platform/render/TextAnchor.h"

#include <algorithm>

namespace verdant {

/// The rectangle spanning two corners given in any order.
inline Rect RectFromCorners(Vec2 a, Vec2 b) {
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
}

/// The overlap of two rectangles (zero size when they do not meet).
inline Rect IntersectRects(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

/// Padding inside a layout group, in canvas units.
struct RectOffset {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;  ///< margins at each edge
    /// Left plus right.
    float horizontal() const { return left + right; }
    /// Top plus bottom.
    float vertical() const { return top + bottom; }
};

}  // namespace verdant
