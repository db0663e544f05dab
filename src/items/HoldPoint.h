// src/items/HoldPoint.h
// Marks where the player character holds things: the held-item display looks for it on the player
// and puts the selected item's hand model there.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// The attachment point of the hand model on the player model.
class HoldPoint : public Component {
public:
    Ref<Transform> t;  ///< the attachment point; this object's own transform when the scene leaves it unset

    void Awake() override;
};

}  // namespace verdant
