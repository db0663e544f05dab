/*
 * Keeps a body's settings and passes changes on to its Bullet body while it is registered. The
 * record pointer decides the path: when it is set, calls act on the simulation; when it is null,
 * settings stay in the members, starting velocities are held as pending, and moves go directly to
 * the transform. OnEnable registers the body and OnDisable takes it out again. Numeric input is
 * checked before it is stored or handed on, and a refused value leaves the previous one in place.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/impl/Simulation.h"

#include <algorithm>

namespace verdant {

using physics_impl::FromBt;
using physics_impl::ToBt;

namespace {
// A NaN reaching Bullet spreads to everything the body touches: refuse it here, with a line saying where.
bool Refused(const Rigidbody& rb, const char* what, Vec3 v) {
    if (physics_impl::Finite(v)) return false;
    Log::Warning(std::string("[Rigidbody] ") + what + " on \"" + rb.gameObject().name() +
                 "\" is not a number; ignored.");
    return true;
}
bool Refused(const Rigidbody& rb, const char* what, Quat q) {
    // The four components are checked in two parts; the short-circuit means a bad quaternion logs
    // one warning, not two.
    return Refused(rb, what, Vec3(q.x, q.y, q.z)) || Refused(rb, what, Vec3(q.w, 0, 0));
}
}  // namespace

// See ~Collider: registration is undone by OnDisable or by the physics world itself.
Rigidbody::~Rigidbody() = default;

void Rigidbody::OnEnable() { world().GetOrAddService<PhysicsWorld>().sim->AddBody(*this); }

void Rigidbody::OnDisable() {
    // Goes through the record's own simulation instead of asking the world for the service, which
    // could create one. A null record means there is nothing left to undo.
    if (record) record->sim->RemoveBody(*this);
}

void Rigidbody::SetMass(float kg) {
    // The check has to come before the max below: std::max(NaN, 1e-4f) returns NaN, since
    // comparisons with NaN are false. The same order matters in the drag and sleep threshold
    // setters.
    if (Refused(*this, "A mass", Vec3(kg, 0, 0))) return;
    // The floor keeps the division by bodyMass in AddForce from dividing by zero; a mass of 0 or
    // -5 becomes 1e-4.
    bodyMass = std::max(kg, 1e-4f);
    if (record) record->sim->BodySettingsChanged(*record);
}

void Rigidbody::SetUseGravity(bool value) {
    gravityOn = value;
    if (record) record->sim->BodySettingsChanged(*record);
}

void Rigidbody::SetKinematic(bool value) {
    // Setting the same value again must not make the simulation redo the switch between kinematic
    // and dynamic.
    if (kinematic == value) return;
    kinematic = value;
    if (record) record->sim->BodyKinematicChanged(*record);
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    frozen = c;
    if (record) record->sim->BodySettingsChanged(*record);
}

void Rigidbody::SetFreezeRotation(bool value) {
    // Clears the three rotation bits first, so false frees them all and true sets them all,
    // whatever was frozen before. With FreezePositionY and FreezeRotationX set (4 + 16 = 20),
    // clearing leaves 4, and true then gives 4 + 112 = 116.
    uint32_t bits = static_cast<uint32_t>(frozen) & ~static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    if (value) bits |= static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(bits));
}

void Rigidbody::SetDrag(float value) {
    if (Refused(*this, "A drag", Vec3(value, 0, 0))) return;
    linearDrag = std::max(value, 0.0f);
    if (record) record->sim->BodySettingsChanged(*record);
}

void Rigidbody::SetAngularDrag(float value) {
    if (Refused(*this, "An angular drag", Vec3(value, 0, 0))) return;
    rotationDrag = std::max(value, 0.0f);
    if (record) record->sim->BodySettingsChanged(*record);
}

void Rigidbody::SetSleepThreshold(float value) {
    if (Refused(*this, "A sleep threshold", Vec3(value, 0, 0))) return;
    sleepEnergy = std::max(value, 0.0f);
    if (record) record->sim->BodySettingsChanged(*record);
}

void Rigidbody::SetInterpolation(RigidbodyInterpolation value) {
    if (smoothing == value) return;
    smoothing = value;
    if (record) record->sim->BodyInterpolationChanged(*record);
}

Vec3 Rigidbody::velocity() const { return record ? FromBt(record->body->getLinearVelocity()) : pendingVelocity; }

void Rigidbody::SetVelocity(Vec3 v) {
    if (Refused(*this, "A velocity", v)) return;
    if (!record) {
        pendingVelocity = v;
        return;
    }
    btRigidBody& b = *record->body;
    // The linear factor is multiplied in per axis, and setLinearVelocity does not apply it itself.
    // With Y frozen, (3, 2, 1) becomes (3, 0, 1).
    b.setLinearVelocity(ToBt(v) * b.getLinearFactor());
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it.
    b.activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return record ? FromBt(record->body->getAngularVelocity()) : pendingAngularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (Refused(*this, "An angular velocity", w)) return;
    if (!record) {
        pendingAngularVelocity = w;
        return;
    }
    btRigidBody& b = *record->body;
    b.setAngularVelocity(ToBt(w) * b.getAngularFactor());
    b.activate(true);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // Kinematic is tested first, so a bad force on a kinematic body is dropped without a warning.
    if (kinematic || Refused(*this, "A force", force)) return;
    // An impulse is divided by the mass at the time of the call: 6 on a 2 kg body adds 3 to the
    // pending velocity, and a later SetMass does not rescale it.
    if (!record) {
        // Not simulated yet: instant changes are kept for when it joins; forces over a step have no step.
        if (mode == ForceMode::Impulse) pendingVelocity = glm::vec3(pendingVelocity) + glm::vec3(force) / bodyMass;
        if (mode == ForceMode::VelocityChange) pendingVelocity = glm::vec3(pendingVelocity) + glm::vec3(force);
        return;
    }
    btRigidBody& b = *record->body;
    btVector3 f = ToBt(force);
    // Bullet divides forces by the mass, so Acceleration multiplies by it first: 3 on a 2 kg body
    // is applied as a force of 6. The apply calls respect the linear factor on their own;
    // VelocityChange writes the velocity directly and has to multiply it in.
    switch (mode) {
        case ForceMode::Force: b.applyCentralForce(f); break;
        case ForceMode::Acceleration: b.applyCentralForce(f * bodyMass); break;
        case ForceMode::Impulse: b.applyCentralImpulse(f); break;
        case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + f * b.getLinearFactor()); break;
    }
    b.activate(true);
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
    if (kinematic || Refused(*this, "A torque", torque)) return;
    if (!record) {
        // Only a velocity change can be kept here: turning a torque impulse into a velocity takes
        // the inertia, which is read from the Bullet body.
        if (mode == ForceMode::VelocityChange) pendingAngularVelocity = glm::vec3(pendingAngularVelocity) + glm::vec3(torque);
        return;
    }
    btRigidBody& b = *record->body;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + t * b.getAngularFactor()); break;
        case ForceMode::Acceleration: {
            // The torque that gives this angular acceleration: world inertia times it.
            const btMatrix3x3& r = b.getWorldTransform().getBasis();
            // The inertia is given per body axis, so the vector is turned into body space (the
            // transpose of a rotation is its inverse), scaled per axis and turned back. For a body
            // turned 90 degrees about Z with inertia (1, 2, 3), a wanted (4, 0, 0) becomes (0, -4,
            // 0), then (0, -8, 0), and ends as a world torque of (8, 0, 0).
            btVector3 local = r.transpose() * t;
            btVector3 inertia = b.getLocalInertia();
            b.applyTorque(r * (local * inertia));
            break;
        }
    }
    b.activate(true);
}

void Rigidbody::MovePosition(Vec3 p) {
    if (Refused(*this, "A move", p)) return;
    if (!record) {
        transform().SetPosition(p);
        return;
    }
    // Only the target is stored, for the next step to apply; a second call before that step
    // replaces the first.
    record->hasMove = true;
    record->moveTarget = ToBt(p);
}

void Rigidbody::MoveRotation(Quat q) {
    if (Refused(*this, "A turn", q)) return;
    if (!record) {
        transform().SetRotation(q);
        return;
    }
    record->hasTurn = true;
    // Normalized because a quaternion stands for a pure rotation only at unit length, and the
    // caller's may have drifted.
    record->turnTarget = ToBt(q).normalized();
}

Vec3 Rigidbody::position() const {
    // May differ from the transform's position while an interpolated body shows its blend.
    return record ? FromBt(record->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
    return record ? FromBt(record->body->getWorldTransform().getRotation()) : transform().rotation();
}

// Unregistered and kinematic bodies report false, whatever their activation state.
bool Rigidbody::IsSleeping() const { return record && !kinematic && !record->body->isActive(); }

void Rigidbody::WakeUp() {
    if (record) record->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!record || kinematic) return;
    btRigidBody& b = *record->body;
    if (b.getActivationState() == DISABLE_DEACTIVATION) return;  // set never to sleep
    // Cleared so that the body does not carry on with its old motion when it is woken later.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    // forceActivationState overwrites any state, including DISABLE_DEACTIVATION, which is why that
    // state is tested above.
    b.forceActivationState(ISLAND_SLEEPING);
}

}  // namespace verdant
