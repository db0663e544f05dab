// src/platform/physics/Collider.h
// The shapes objects collide and are found with: boxes, spheres and capsules. A collider joins the
// physics world of its object's world when it is enabled on an active object and leaves it when it
// is disabled, deactivated or removed.
//
// A collider follows its object's transform: its shape sits at the object's pose, offset by center
// in the object's local space, and is scaled by the object's world scale (lossyScale). A collider on
// an object with a Rigidbody, or below one, is part of that body and moves with it; any other
// collider is static: cheap to keep, re-synced only when its transform changes.
//
// The object's layer is the collider's layer for queries (read when a query runs, so SetLayer takes
// effect at once). A trigger has no physical response: bodies pass through it and it reports
// OnTriggerEnter / OnTriggerExit instead of OnCollisionEnter.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Bounds.h"

#include <cstdint>

namespace verdant {

class Rigidbody;
class PhysicsWorld;
namespace physics_impl {
struct ColliderRecord;
class Simulation;
}  // namespace physics_impl

/// The kind of shape a collider has.
enum class ColliderShape : uint8_t { Box, Sphere, Capsule };

/// Base of the collider shapes: the trigger flag, the attached body and the shape's place in the world.
class Collider : public Component {
public:
    ~Collider() override;

    /// True for a trigger: no physical response, reports OnTriggerEnter / OnTriggerExit.
    bool isTrigger() const { return trigger; }
    /// Makes the collider a trigger or a solid; a change ends the contacts it has (exits are delivered).
    void SetTrigger(bool value);
    /// The rigid body this collider is part of (on its object or above it), or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    /// Which shape this is.
    ColliderShape shapeKind() const { return kind; }
    /// The world-space box around the shape.
    Bounds bounds() const;
    /// The point of the shape nearest to p (p itself when it lies inside the shape).
    Vec3 ClosestPoint(Vec3 p) const;
    /// The shape's middle, offset from the object's origin in its local space.
    Vec3 center() const { return shapeCenter; }
    /// Moves the shape's middle (local space of the object).
    void SetCenter(Vec3 c);

    void OnEnable() final;
    void OnDisable() final;

protected:
    explicit Collider(ColliderShape kind) : kind(kind) {}
    /// Tells the physics world that the shape's size changed.
    void ShapeChanged();

    Vec3 boxSize = Vec3::one;  ///< full size of a box in local units
    float shapeRadius = 0.5f;  ///< radius of a sphere or capsule in local units
    float shapeHeight = 2.0f;  ///< full height of a capsule, caps included
    int shapeAxis = 1;         ///< axis of a capsule: 0 x, 1 y, 2 z

private:
    friend class PhysicsWorld;
    friend class physics_impl::Simulation;

    ColliderShape kind;
    bool trigger = false;
    Vec3 shapeCenter;
    physics_impl::ColliderRecord* record = nullptr;  // set while registered with a physics world
};

/// A box collider.
class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    /// Full size of the box in the object's local units (1, 1, 1 by default).
    Vec3 size() const { return boxSize; }
    /// Sets the box's size; negative values are taken as positive.
    void SetSize(Vec3 s);
};

/// A sphere collider.
class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    /// Radius in the object's local units (0.5 by default); the largest scale axis scales it.
    float radius() const { return shapeRadius; }
    /// Sets the radius; negative values are taken as positive.
    void SetRadius(float r);
};

/// A capsule collider: a cylinder with half-sphere caps along one local axis.
class CapsuleCollider final : public Collider {
public:
    /// The local axis a capsule stands along.
    enum Direction { kAxisX = 0, kAxisY = 1, kAxisZ = 2 };

    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    /// Radius of the caps and the cylinder (0.5 by default).
    float radius() const { return shapeRadius; }
    /// Sets the radius; negative values are taken as positive.
    void SetRadius(float r);
    /// Full height, caps included (2 by default); never less than twice the radius in effect.
    float height() const { return shapeHeight; }
    /// Sets the full height; negative values are taken as positive.
    void SetHeight(float h);
    /// The axis the capsule stands along (y by default).
    Direction direction() const { return static_cast<Direction>(shapeAxis); }
    /// Sets the axis the capsule stands along.
    void SetDirection(Direction d);
};

}  // namespace verdant
