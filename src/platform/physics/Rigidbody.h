// src/platform/physics/Rigidbody.h
// Puts an object under the physics simulation. The colliders on the object and below it (down to the
// next Rigidbody) form the body's shape. A dynamic body is moved by gravity, forces and contacts and
// its pose is written back into the object's transform after every physics step; a kinematic body is
// moved by game code (through its transform or MovePosition) and pushes dynamic bodies without being
// pushed. The body's centre of mass is the object's origin.
//
// Settings may be changed at any time, also before the body wakes (inside a build or a template).
// Bodies fall asleep when they have been slow for a while (see sleepThreshold); the player's body
// should never sleep: SetSleepThreshold(0).
//
// Interpolation: physics steps come at their own rate (50 per second), frames at theirs, so an object
// moved only by steps is seen to move on some frames and not on others. An interpolated body's
// transform shows, from the end of the frame's steps until the next frame begins, its pose blended
// between the one before the last step and the one after it, by how far the frame's time has gone
// into the next step: smooth, one step behind. During FixedUpdate, contact calls and the step itself
// the transform holds the simulated pose. position(), rotation(), velocities, forces, moves, contacts
// and queries always use the simulated pose. Setting the transform from code still places the body
// there at once (only the parts that were set: a turn does not undo the blend of the position), and
// the blend does not slide back through the old place.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

#include <cstdint>

namespace verdant {

namespace physics_impl {
struct BodyRecord;
class Simulation;
}  // namespace physics_impl

/// How AddForce and AddTorque treat their vector.
enum class ForceMode : uint8_t {
    Force,          ///< a force in newtons over the next physics step (mass matters)
    Acceleration,   ///< an acceleration over the next physics step (mass ignored)
    Impulse,        ///< an instant change of momentum (mass matters): velocity += v / mass
    VelocityChange  ///< an instant change of velocity (mass ignored)
};

/// Axes along or about which a body may not move; combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};

/// Union of two constraint sets.
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
/// Intersection of two constraint sets.
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
/// True when set holds every flag of flags.
constexpr bool HasConstraints(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

/// Whether an object shows its body's simulated pose or a blend of the last two steps.
enum class RigidbodyInterpolation : uint8_t {
    None,        ///< the transform takes the body's pose after every step (the default)
    Interpolate  ///< the transform shows the pose blended between the last two steps (see the top)
};

/// A simulated body: mass, velocity, forces.
class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    /// Mass in kilograms (1 by default).
    float mass() const { return bodyMass; }
    /// Sets the mass; values below 1e-4 are raised to it.
    void SetMass(float kg);
    /// True when world gravity pulls the body (the default).
    bool useGravity() const { return gravityOn; }
    /// Turns gravity on or off for this body.
    void SetUseGravity(bool value);
    /// True when game code moves the body and the simulation does not.
    bool isKinematic() const { return kinematic; }
    /// Makes the body kinematic or dynamic.
    void SetKinematic(bool value);
    /// The frozen axes.
    RigidbodyConstraints constraints() const { return frozen; }
    /// Freezes axes of movement and rotation.
    void SetConstraints(RigidbodyConstraints c);
    /// True when every rotation axis is frozen.
    bool freezeRotation() const { return HasConstraints(frozen, RigidbodyConstraints::FreezeRotation); }
    /// Freezes or frees all rotation axes (keeps the position flags).
    void SetFreezeRotation(bool value);
    /// Linear drag per second: 0 none; each step velocity is divided by (1 + drag * dt).
    float drag() const { return linearDrag; }
    /// Sets the linear drag (negative values become 0).
    void SetDrag(float value);
    /// Angular drag per second, like drag (0.05 by default).
    float angularDrag() const { return rotationDrag; }
    /// Sets the angular drag (negative values become 0).
    void SetAngularDrag(float value);
    /// Kinetic energy per unit mass under which the body may fall asleep; 0 keeps it awake for ever.
    float sleepThreshold() const { return sleepEnergy; }
    /// Sets the sleep threshold (negative values become 0).
    void SetSleepThreshold(float value);
    /// How the object's transform follows the body (None by default).
    RigidbodyInterpolation interpolation() const { return smoothing; }
    /// Turns interpolation on or off; turned off, the transform goes back to the simulated pose.
    void SetInterpolation(RigidbodyInterpolation value);

    /// Velocity in metres per second.
    Vec3 velocity() const;
    /// Sets the velocity (frozen axes stay 0); wakes the body.
    void SetVelocity(Vec3 v);
    /// Angular velocity in radians per second about the world axes.
    Vec3 angularVelocity() const;
    /// Sets the angular velocity; wakes the body.
    void SetAngularVelocity(Vec3 w);
    /// Pushes the body through its centre of mass (ignored on a kinematic body). Before the body joins a
    /// physics world only Impulse and VelocityChange are kept (as its starting velocity).
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    /// Turns the body about its centre of mass (ignored on a kinematic body).
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    /// Moves the body to p in the next physics step; a kinematic body sweeps there and pushes what is in the way.
    void MovePosition(Vec3 p);
    /// Turns the body to q in the next physics step.
    void MoveRotation(Quat q);
    /// The body's position in the simulation (its transform's position until it is registered).
    Vec3 position() const;
    /// The body's rotation in the simulation.
    Quat rotation() const;
    /// True while the body sleeps.
    bool IsSleeping() const;
    /// Wakes the body up.
    void WakeUp();
    /// Puts the body to sleep until something touches it or it is woken.
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class physics_impl::Simulation;

    float bodyMass = 1.0f;
    bool gravityOn = true;
    bool kinematic = false;
    RigidbodyConstraints frozen = RigidbodyConstraints::None;
    float linearDrag = 0.0f;
    float rotationDrag = 0.05f;
    float sleepEnergy = 0.005f;
    RigidbodyInterpolation smoothing = RigidbodyInterpolation::None;
    // Kept while the body is not in a physics world, handed over when it joins one.
    Vec3 pendingVelocity;
    Vec3 pendingAngularVelocity;
    physics_impl::BodyRecord* record = nullptr;  // set while registered with a physics world
};

}  // namespace verdant
