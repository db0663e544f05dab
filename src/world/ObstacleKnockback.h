// src/world/ObstacleKnockback.h
// An obstacle that throws the player back when they run into it: the push always has the length
// knockbackForce and tilts upward by upwardForce.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// Knocks the player back on contact.
class ObstacleKnockback : public Component {
public:
    float knockbackForce = 10.0f;  ///< length of the impulse
    float upwardForce = 2.0f;      ///< added to the direction's y before it is normalised

    /// The impulse for a player at playerPosition hit by an obstacle at obstaclePosition.
    Vec3 KnockbackImpulse(Vec3 obstaclePosition, Vec3 playerPosition) const;

    void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace verdant
