// src/platform/render/TextAnchor.h
// Where a block of text sits relative to its anchor point, shared by world text and interface text.
#pragma once

#include "platform/math/Math.h"

#include <cstdint>

namespace verdant {

/// The point of a text block placed at the anchor.
enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

/// Horizontal alignment of the lines within a text block.
enum class TextAlignment : uint8_t { Left, Center, Right };

/// The anchor as a fraction of the block's size from its lower-left corner: UpperLeft is (0, 1).
constexpr Vec2 TextAnchorPivot(TextAnchor anchor) {
    int i = static_cast<int>(anchor);
    return Vec2(static_cast<float>(i % 3) * 0.5f, 1.0f - static_cast<float>(i / 3) * 0.5f);
}

}  // namespace verdant
