/*
 * Keeps a collider's shape values and passes changes on to the physics simulation. OnEnable
 * registers the collider with its world's simulation and OnDisable takes it out; in between,
 * record links the two. Setters store the value first and then notify the simulation if there is a
 * record, so changes made while unregistered just wait in the fields. Queries work either way,
 * from the record or straight from the transform.
 */
#include "platform/physics/Collider.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/impl/Simulation.h"

#include <cmath>

namespace verdant {

using physics_impl::Simulation;

namespace {
// A size that is not a number would break the shape: refuse it, with a line saying where.
bool Refused(const Collider& c, const char* what, Vec3 v) {
    if (physics_impl::Finite(v)) return false;
    Log::Warning(std::string("[Collider] ") + what + " of the collider on \"" + c.gameObject().name() +
                 "\" is not a number; ignored.");
    return true;
}
}  // namespace

// Nothing to undo here: while registered, OnDisable runs before removal; at world shutdown the
// physics world goes after every object and frees the records itself.
Collider::~Collider() = default;

void Collider::OnEnable() { world().GetOrAddService<PhysicsWorld>().sim->AddCollider(*this); }

void Collider::OnDisable() {
    // Without a record there is no registration to undo.
    if (record) record->sim->RemoveCollider(*this);
}

void Collider::SetTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    if (record) record->sim->ColliderTriggerChanged(*record);
}

// Null both for a static collider and for one that is not registered, even if a body sits above
// it.
Rigidbody* Collider::attachedRigidbody() const { return record && record->body ? record->body->rb : nullptr; }

Bounds Collider::bounds() const {
    // The record already has its scaled dimensions; without one, they and the pose are worked out
    // afresh from the transform.
    if (record) return Simulation::BoundsOf(record->dims, record->sim->WorldPose(*record));
    return Simulation::BoundsOf(Simulation::DimsFor(*this, Simulation::AbsScale(transform())),
                                Simulation::PoseFromTransform(*this));
}

Vec3 Collider::ClosestPoint(Vec3 p) const {
    if (record) return Simulation::ClosestPoint(record->dims, record->sim->WorldPose(*record), p);
    return Simulation::ClosestPoint(Simulation::DimsFor(*this, Simulation::AbsScale(transform())),
                                    Simulation::PoseFromTransform(*this), p);
}

void Collider::SetCenter(Vec3 c) {
    // A refused value leaves the old one in place and the simulation untold.
    if (Refused(*this, "The centre", c)) return;
    shapeCenter = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    if (record) record->sim->ColliderShapeChanged(*record);
}

void BoxCollider::SetSize(Vec3 s) {
    if (Refused(*this, "The size", s)) return;
    boxSize = Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
    ShapeChanged();
}

void SphereCollider::SetRadius(float r) {
    // The single number travels in x, with zeros beside it, to share the vector check.
    if (Refused(*this, "The radius", Vec3(r, 0, 0))) return;
    shapeRadius = std::fabs(r);
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float r) {
    if (Refused(*this, "The radius", Vec3(r, 0, 0))) return;
    shapeRadius = std::fabs(r);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (Refused(*this, "The height", Vec3(h, 0, 0))) return;
    shapeHeight = std::fabs(h);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(Direction d) {
    // A value outside the enum falls back to y, so shapeAxis stays within 0 to 2.
    shapeAxis = d == kAxisX ? 0 : (d == kAxisZ ? 2 : 1);
    ShapeChanged();
}

}  // namespace verdant
