// src/platform/physics/RaycastHit.h
// The answer of a ray or sphere cast, and whether a query sees triggers.
#pragma once

#include "platform/math/Math.h"

#include <cstdint>

namespace verdant {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// Whether a query finds trigger colliders.
enum class QueryTriggerInteraction : uint8_t {
    Ignore,  ///< triggers are invisible to the query
    Collide  ///< triggers are found like solid colliders
};

/// Where a cast hit.
struct RaycastHit {
    Collider* collider = nullptr;  ///< the collider hit, null when nothing was hit
    Vec3 point;                    ///< the hit point on the collider's surface, world space
    Vec3 normal;                   ///< the surface normal there, unit length
    float distance = 0.0f;         ///< how far the ray (or the sphere's centre) travelled to the hit

    /// The body the hit collider is part of, or null.
    Rigidbody* rigidbody() const;
    /// The hit collider's object (null when nothing was hit).
    GameObject* gameObject() const;
    /// The hit collider's transform (null when nothing was hit).
    Transform* transform() const;
};

}  // namespace verdant
