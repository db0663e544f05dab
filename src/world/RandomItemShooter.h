// src/world/RandomItemShooter.h
// Shoots a random object from its shoot point when an event in the scene fires it. The shot object
// gets a rigid body of its own, knocks the player back for its first 2 s and is gone after timeItem.
#pragma once

#include "platform/core/Engine.h"

#include <vector>

namespace verdant {

/// Launches random objects.
class RandomItemShooter : public Component {
public:
    std::vector<const Template*> itemsToShoot;  ///< templates without a rigid body of their own
    Ref<Transform> shootPoint;                  ///< where shots leave, along its forward axis
    float shootForce = 500.0f;                  ///< force of the shot (not an impulse)
    float timeItem = 30.0f;                     ///< seconds a shot object stays

    /// Shoots one random object; nothing without templates or a shoot point. Returns the shot object.
    GameObject* ShootRandomItem();
};

}  // namespace verdant
