// src/platform/physics/Collision.h
// What OnCollisionEnter receives: the collider that was hit, where, and how hard. Both sides of a
// contact get their own Collision, each describing the other side.
#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace verdant {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

/// One point where two colliders touch.
struct ContactPoint {
    Vec3 point;                        ///< the point in world space
    Vec3 normal;                       ///< unit normal pointing from the other collider toward this one
    float separation = 0.0f;           ///< distance between the shapes there (negative: overlapping)
    Collider* thisCollider = nullptr;  ///< the receiver's collider
    Collider* otherCollider = nullptr; ///< the other side's collider
};

/// A collision as seen by one side.
struct Collision {
    Collider* collider = nullptr;   ///< the other side's collider (never null in a delivered collision)
    Rigidbody* rigidbody = nullptr; ///< the other side's body, null for a static collider
    Vec3 relativeVelocity;          ///< velocity of the other side minus this side's, just before impact
    std::vector<ContactPoint> contacts;  ///< where the two touch (at least one)

    /// The other side's object.
    GameObject& gameObject() const;
    /// The other side's transform.
    Transform& transform() const;
    /// Number of contact points.
    int contactCount() const { return static_cast<int>(contacts.size()); }
    /// One contact point (index clamped to the valid range).
    const ContactPoint& GetContact(int index) const;
};

}  // namespace verdant
