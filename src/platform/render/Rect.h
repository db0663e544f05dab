// src/platform/render/Rect.h
// A 2D rectangle: a sprite's place in its texture (pixels) and uv windows (0..1).
#pragma once

#include "platform/math/Math.h"

namespace verdant {

/// A rectangle from its lower-left corner (x, y) and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    /// A rectangle from its lower-left corner and size.
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}

    /// Left edge.
    constexpr float xMin() const { return x; }
    /// Bottom edge.
    constexpr float yMin() const { return y; }
    /// Right edge.
    constexpr float xMax() const { return x + width; }
    /// Top edge.
    constexpr float yMax() const { return y + height; }
    /// The middle point.
    Vec2 center() const { return Vec2(x + width * 0.5f, y + height * 0.5f); }
    /// Width and height.
    Vec2 size() const { return Vec2(width, height); }
    /// True when p lies inside or on the edge.
    constexpr bool Contains(float px, float py) const { return px >= x && px <= xMax() && py >= y && py <= yMax(); }
    /// True when p lies inside or on the edge.
    bool Contains(Vec2 p) const { return Contains(p.x, p.y); }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace verdant
