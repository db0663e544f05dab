// src/items/HeldItemOffset.h
// Sits on the root of a hand-model template and says how the model sits in the hand: its position
// and rotation relative to the attachment point. The scale fields travel with the record but the
// offset never applies them; a fruit's size comes from its weight instead.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// Position and rotation of a hand model relative to the hand.
class HeldItemOffset : public Component {
public:
    float radius = 0.1f;                 ///< size of the editor's markers around the model; no effect in the game
    Vec3 localPosition{0, 0, 0};         ///< model position relative to the attachment point
    Vec3 localEulerAngles{0, 0, 0};      ///< model rotation relative to the attachment point, degrees
    bool overrideScale = false;          ///< carried with the record; ApplyTo leaves the scale alone
    Vec3 localScale{1, 1, 1};            ///< carried with the record; ApplyTo leaves the scale alone

    /// Sets target's local position and local rotation (Euler localEulerAngles); the scale stays.
    void ApplyTo(Transform& target) const;
};

}  // namespace verdant
