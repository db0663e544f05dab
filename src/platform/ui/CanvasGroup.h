// src/platform/ui/CanvasGroup.h
// Fades and locks a whole part of a UI tree at once (a panel sliding in, a shop that is closed).
// Effective values combine down the hierarchy: alpha multiplies, interactable and blocksRaycasts
// AND together; ignoreParentGroups starts afresh from this group.
//   blocksRaycasts false: the element and everything below are transparent to the pointer.
//   interactable false:   the elements still catch the pointer (nothing below gets it) but get
//                         no presses, clicks, drags or scrolls, and selectables show disabled.
#pragma once

#include "platform/core/Component.h"

namespace verdant {

class GameObject;

/// The combined canvas-group values at one element.
struct CanvasGroupState {
    float alpha = 1.0f;          ///< product of the groups' alphas
    bool interactable = true;    ///< every group allows interaction
    bool blocksRaycasts = true;  ///< every group catches the pointer
};

/// Alpha, interactivity and pointer blocking for a subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;               ///< multiplies the drawn alpha of everything below
    bool interactable = true;         ///< false: no presses or clicks below
    bool blocksRaycasts = true;       ///< false: the pointer passes through everything below
    bool ignoreParentGroups = false;  ///< start afresh instead of combining with groups above

    /// This group applied on top of the values from above.
    CanvasGroupState Apply(CanvasGroupState above) const;
    /// The combined values at an object, from every enabled group on it and above it.
    static CanvasGroupState EffectiveAt(const GameObject& go);
};

/// Clips the drawing and the pointer hits of everything below it to its own rectangle
/// (the viewport of a scroll list).
class RectMask2D : public Component {};

}  // namespace verdant
