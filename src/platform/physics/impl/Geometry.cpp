// Shape sizes, poses, bounds and nearest points of collider shapes.
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/physics/impl/Simulation.h"

#include <algorithm>
#include <cmath>

namespace verdant::physics_impl {

namespace {
constexpr float kMinSize = 1e-4f;     // shapes never shrink below this, so Bullet never sees a zero shape
constexpr float kBoxMargin = 0.04f;   // Bullet's usual margin, reduced for small boxes
}  // namespace

Vec3 Simulation::AbsScale(const Transform& t) {
    Vec3 s = t.lossyScale();
    return Vec3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z));
}

btTransform Simulation::PoseFromTransform(const Collider& c) {
    const Transform& t = c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center())));
}

bool Simulation::ReadPose(const Collider& c, btTransform& pose) {
    btTransform p = PoseFromTransform(c);
    if (!Finite(p)) {
        Log::Warning("[PhysicsWorld] The object \"" + c.gameObject().name() +
                     "\" has a position or rotation that is not a number; its collider stays where it was.");
        return false;
    }
    pose = p;
    return true;
}

ShapeDims Simulation::DimsFor(const Collider& c, Vec3 s) {
    ShapeDims d;
    d.kind = c.shapeKind();
    switch (d.kind) {
        case ColliderShape::Box: {
            const auto& box = static_cast<const BoxCollider&>(c);
            Vec3 half = glm::vec3(box.size()) * glm::vec3(s) * 0.5f;
            d.halfExtents = btVector3(std::max(half.x, kMinSize), std::max(half.y, kMinSize), std::max(half.z, kMinSize));
            break;
        }
        case ColliderShape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(c);
            d.radius = std::max(sphere.radius() * std::max({s.x, s.y, s.z}), kMinSize);
            break;
        }
        case ColliderShape::Capsule: {
            const auto& cap = static_cast<const CapsuleCollider&>(c);
            d.axis = static_cast<int>(cap.direction());
            float across = std::max(s[(d.axis + 1) % 3], s[(d.axis + 2) % 3]);
            d.radius = std::max(cap.radius() * across, kMinSize);
            d.halfSegment = std::max(cap.height() * s[d.axis] * 0.5f - d.radius, 0.0f);
            break;
        }
    }
    return d;
}

std::unique_ptr<btCollisionShape> Simulation::MakeShape(const ShapeDims& d) {
    switch (d.kind) {
        case ColliderShape::Box: {
            auto box = std::make_unique<btBoxShape>(d.halfExtents);
            float smallest = std::min({d.halfExtents.x(), d.halfExtents.y(), d.halfExtents.z()});
            box->setMargin(std::min(kBoxMargin, smallest * 0.25f));
            return box;
        }
        case ColliderShape::Sphere:
            return std::make_unique<btSphereShape>(d.radius);
        case ColliderShape::Capsule:
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(d.radius, 2.0f * d.halfSegment);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(d.radius, 2.0f * d.halfSegment);
            return std::make_unique<btCapsuleShape>(d.radius, 2.0f * d.halfSegment);
    }
    return nullptr;
}

Vec3 Simulation::ClosestPoint(const ShapeDims& d, const btTransform& pose, Vec3 p) {
    btVector3 local = pose.invXform(ToBt(p));
    btVector3 nearest;
    switch (d.kind) {
        case ColliderShape::Box: {
            const btVector3& h = d.halfExtents;
            nearest = btVector3(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                                std::clamp(local.z(), -h.z(), h.z()));
            if (nearest == local) return p;
            break;
        }
        case ColliderShape::Sphere:
        case ColliderShape::Capsule: {
            btVector3 core(0, 0, 0);
            if (d.kind == ColliderShape::Capsule) {
                core[d.axis] = std::clamp(local[d.axis], -d.halfSegment, d.halfSegment);
            }
            btVector3 out = local - core;
            float len = out.length();
            if (len <= d.radius) return p;
            nearest = core + out * (d.radius / len);
            break;
        }
    }
    return FromBt(pose(nearest));
}

Bounds Simulation::BoundsOf(const ShapeDims& d, const btTransform& pose) {
    btVector3 half(0, 0, 0);
    switch (d.kind) {
        case ColliderShape::Box: half = d.halfExtents; break;
        case ColliderShape::Sphere: half = btVector3(d.radius, d.radius, d.radius); break;
        case ColliderShape::Capsule:
            half = btVector3(d.radius, d.radius, d.radius);
            half[d.axis] += d.halfSegment;
            break;
    }
    const btMatrix3x3& r = pose.getBasis();
    btVector3 extents(r[0].absolute().dot(half), r[1].absolute().dot(half), r[2].absolute().dot(half));
    return Bounds{FromBt(pose.getOrigin()), FromBt(extents)};
}

btTransform Simulation::WorldPose(const ColliderRecord& rec) const {
    if (rec.object) return rec.object->getWorldTransform();
    return rec.body->body->getWorldTransform() * rec.local;
}

ColliderRecord* Simulation::Resolve(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    switch (obj->getUserIndex()) {
        case kStandaloneCollider:
            return static_cast<ColliderRecord*>(obj->getUserPointer());
        case kBodyCompound: {
            auto* b = static_cast<BodyRecord*>(obj->getUserPointer());
            if (childIndex < 0 || childIndex >= static_cast<int>(b->solids.size())) return nullptr;
            return b->solids[childIndex];
        }
        default:
            return nullptr;
    }
}

}  // namespace verdant::physics_impl
