// src/platform/navigation/NavMeshBody.h
// A body that walking agents keep clear of without the navigation moving it: the player, say. It is a
// standing circle of `radius` around its object's position, moving at the speed its object was
// seen to move over the last frame; agents steer around it as they steer around each other, and
// one that ends up overlapping it is pushed out of it (the body itself never yields).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace verdant {

class NavigationWorld;

/// A circle the agents avoid and never walk through.
class NavMeshBody : public Component {
public:
    float radius = 0.35f;  ///< half the body's width, metres

    /// Its velocity over the last navigation step, metres per second (zero in its first one).
    Vec3 velocity() const { return seenVelocity; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    /// Notes where the body is now and how fast it came there (called by the service each step).
    void Observe(float dt);

    NavigationWorld* navigation = nullptr;
    Vec3 lastPosition;
    Vec3 seenVelocity;
    bool seen = false;
};

}  // namespace verdant
