// src/platform/ui/ContentSizeFitter.h
// Sizes its element to its content: a layout group's preferred size (the scroll list's content
// grows with its rows) or, without a group, its Text's preferred size. Runs in the UI pass before
// the element's own layout group places the children.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace verdant {

/// Resizes its element to the preferred size of what it holds.
class ContentSizeFitter : public Component {
public:
    /// Whether an axis follows the content.
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode horizontalFit = FitMode::Unconstrained;  ///< width follows the content
    FitMode verticalFit = FitMode::Unconstrained;    ///< height follows the content

    /// Resizes the element, whose parent's rectangle is parentSize (canvas units).
    void Fit(Vec2 parentSize);
};

}  // namespace verdant
