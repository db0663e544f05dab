// The Bullet world: registration of colliders and bodies, the transform sync and the step.
#include "platform/physics/impl/Simulation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace verdant::physics_impl {

btTransform BodyPoseOf(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

bool SamePose(const btTransform& a, const btTransform& b) {
    return a.getOrigin() == b.getOrigin() && SameBasis(a, b);
}

bool SameBasis(const btTransform& a, const btTransform& b) {
    return a.getBasis()[0] == b.getBasis()[0] && a.getBasis()[1] == b.getBasis()[1] && a.getBasis()[2] == b.getBasis()[2];
}

namespace {

// Scales a shape made with made to the dims want, when Bullet can do that in place (boxes and
// spheres; a box only while its margin still fits the smaller size); false when a new shape is needed.
bool ScaleInPlace(btCollisionShape& shape, const ShapeDims& made, const ShapeDims& want) {
    if (made.kind != want.kind) return false;
    switch (want.kind) {
        case ColliderShape::Box: {
            float smallest = std::min({want.halfExtents.x(), want.halfExtents.y(), want.halfExtents.z()});
            if (shape.getMargin() > smallest * 0.25f) return false;
            shape.setLocalScaling(want.halfExtents / made.halfExtents);
            return true;
        }
        case ColliderShape::Sphere: {
            float k = want.radius / made.radius;
            shape.setLocalScaling(btVector3(k, k, k));
            return true;
        }
        case ColliderShape::Capsule:
            return false;  // radius and length scale apart: a new capsule
    }
    return false;
}

bool SameScale(Vec3 a, Vec3 b) {
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(a[i] - b[i]) > 1e-6f * std::max(1.0f, std::fabs(a[i]))) return false;
    }
    return true;
}

// Offsets recomputed from float transforms wobble in the last bits: those are not moves.
bool NearPose(const btTransform& a, const btTransform& b) {
    constexpr float eps = 1e-5f;
    auto near = [](const btVector3& x, const btVector3& y) { return (x - y).length2() <= eps * eps; };
    return near(a.getOrigin(), b.getOrigin()) && near(a.getBasis()[0], b.getBasis()[0]) &&
           near(a.getBasis()[1], b.getBasis()[1]) && near(a.getBasis()[2], b.getBasis()[2]);
}

float ShapeVolume(const ShapeDims& d) {
    float r = d.radius;
    switch (d.kind) {
        case ColliderShape::Box: return 8.0f * d.halfExtents.x() * d.halfExtents.y() * d.halfExtents.z();
        case ColliderShape::Sphere: return 4.0f / 3.0f * kPi * r * r * r;
        case ColliderShape::Capsule: return kPi * r * r * (2.0f * d.halfSegment) + 4.0f / 3.0f * kPi * r * r * r;
    }
    return 0.0f;
}

// Bullet's damping keeps (1 - d)^dt of the velocity each step; drag divides it by (1 + drag * dt).
float DampingFor(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    return std::clamp(1.0f - std::pow(1.0f / (1.0f + dt * drag), 1.0f / dt), 0.0f, 1.0f);
}

}  // namespace

bool Simulation::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) || !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) {
        return false;  // two statics
    }
    auto ownerOf = [](const btCollisionObject* o, bool& trigger) -> BodyRecord* {
        trigger = false;
        if (o->getUserIndex() == kBodyCompound) return static_cast<BodyRecord*>(o->getUserPointer());
        if (o->getUserIndex() != kStandaloneCollider) return nullptr;
        auto* rec = static_cast<ColliderRecord*>(o->getUserPointer());
        trigger = rec->triggerIndex >= 0 || (rec->staticIndex >= 0 && rec->trigger);
        return rec->body;
    };
    bool t0 = false, t1 = false;
    BodyRecord* b0 = ownerOf(static_cast<btCollisionObject*>(p0->m_clientObject), t0);
    BodyRecord* b1 = ownerOf(static_cast<btCollisionObject*>(p1->m_clientObject), t1);
    if (b0 && b0 == b1) return false;  // parts of one body
    if (!t0 && !t1) {
        bool dynamic0 = b0 && !b0->kinematic, dynamic1 = b1 && !b1->kinematic;
        if (!dynamic0 && !dynamic1) return false;  // solids with nothing to push
    }
    return true;
}

Simulation::Simulation(World& world) : home(world) {
    config = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
    broadphase = std::make_unique<Broadphase>(kStaticGroup);
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
    dynamics->setGravity(ToBt(worldGravity));
    // Static colliders sleep: Bullet refreshes only the bounds of awake objects, we refresh moved statics.
    dynamics->setForceUpdateAllAabbs(false);
    dynamics->getPairCache()->setOverlapFilterCallback(&pairFilter);
}

Simulation::~Simulation() {
    // Components may be gone already (a world shuts down without calls): touch only Bullet objects.
    for (auto& b : bodies) dynamics->removeRigidBody(b->body.get());
    for (auto& c : colliders) {
        if (!c->object) continue;
        if (c->staticIndex >= 0) {
            RemoveStaticObject(*c->object);
        } else {
            dynamics->removeCollisionObject(c->object.get());
        }
    }
}

// ---- registration -----------------------------------------------------------------------------

BodyRecord* Simulation::FindBodyFor(const Collider& c) const {
    if (bodies.empty()) return nullptr;
    if (bodies.size() <= 16) {
        // Few bodies (the usual case): matching the ancestors against them spares a cast of every
        // component up the hierarchy, which every moved child collider would pay each frame.
        for (const Transform* t = &c.transform(); t; t = t->parent()) {
            for (const auto& b : bodies) {
                if (b->transform == t && b->rb && b->rb->record && !b->rb->IsDestroyed()) return b.get();
            }
        }
        return nullptr;
    }
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        for (const auto& comp : t->gameObject().Components()) {
            auto* rb = dynamic_cast<Rigidbody*>(comp.get());
            if (rb && rb->record && !rb->IsDestroyed()) return rb->record;
        }
    }
    return nullptr;
}

void Simulation::AddCollider(Collider& c) {
    if (c.record) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& rec = *owned;
    rec.sim = this;
    rec.collider = &c;
    rec.transform = &c.transform();
    rec.serial = ++nextSerial;
    rec.trigger = c.isTrigger();
    rec.slot = colliders.size();
    colliders.push_back(std::move(owned));
    c.record = &rec;
    rec.body = FindBodyFor(c);
    Place(rec);
}

void Simulation::RemoveCollider(Collider& c) {
    ColliderRecord* rec = c.record;
    if (!rec) return;
    c.record = nullptr;
    std::vector<ContactEvent> events = Unplace(*rec);
    RemoveRecord(*rec);
    Deliver(events);
}

void Simulation::RemoveRecord(ColliderRecord& rec) {
    size_t slot = rec.slot;
    if (slot != colliders.size() - 1) {
        std::swap(colliders[slot], colliders.back());
        colliders[slot]->slot = slot;
    }
    colliders.pop_back();
}

void Simulation::AddStaticObject(ColliderRecord& rec) {
    // Only the broadphase holds a static collider, not Bullet's list of objects: every step walks
    // that list several times (kinematic poses, bounds, islands), and a big garden has tens of
    // thousands of statics that never take part. Pairs, rays and sweeps all start from the
    // broadphase, and a static object's island and solver records keep the values Bullet gives
    // statics (no island, the fixed body).
    btCollisionObject& obj = *rec.object;
    int response = rec.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    obj.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
    obj.forceActivationState(ISLAND_SLEEPING);
    btVector3 lo, hi;
    obj.getCollisionShape()->getAabb(obj.getWorldTransform(), lo, hi);
    obj.setBroadphaseHandle(broadphase->createProxy(lo, hi, obj.getCollisionShape()->getShapeType(), &obj,
                                                    kStaticGroup, kBodyGroup, dispatcher.get()));
}

void Simulation::RemoveStaticObject(btCollisionObject& obj) {
    btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
    if (!proxy) return;
    broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
    broadphase->destroyProxy(proxy, dispatcher.get());
    obj.setBroadphaseHandle(nullptr);
}

void Simulation::AddTriggerObject(ColliderRecord& rec) {
    btCollisionObject& obj = *rec.object;
    obj.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    dynamics->addCollisionObject(&obj, kBodyGroup, kStaticGroup | kBodyGroup);
    obj.forceActivationState(DISABLE_DEACTIVATION);
}

void Simulation::Place(ColliderRecord& rec) {
    rec.generation = ++nextGeneration;
    rec.trigger = rec.collider->isTrigger();
    rec.scale = AbsScale(*rec.transform);
    rec.dims = DimsFor(*rec.collider, rec.scale);
    rec.shape = MakeShape(rec.dims);
    rec.shapeDims = rec.dims;
    btTransform pose = btTransform::getIdentity();  // a collider with a broken pose waits at the origin
    ReadPose(*rec.collider, pose);

    if (!rec.body || rec.trigger) {
        rec.object = std::make_unique<btCollisionObject>();
        btCollisionObject& obj = *rec.object;
        obj.setCollisionShape(rec.shape.get());
        obj.setUserIndex(kStandaloneCollider);
        obj.setUserPointer(&rec);
        if (!rec.body) {
            obj.setWorldTransform(pose);
            rec.staticIndex = static_cast<int>(statics.size());
            statics.push_back(&rec);
            staticTransforms.push_back(rec.transform);
            ++placedSinceOptimize;
            AddStaticObject(rec);
            const btBroadphaseProxy* proxy = obj.getBroadphaseHandle();
            WakeBodiesNear(proxy->m_aabbMin, proxy->m_aabbMax);  // something new in the way
        } else {
            BodyRecord& b = *rec.body;
            rec.local = BodyPoseOf(*b.transform).inverse() * pose;
            obj.setWorldTransform(b.body->getWorldTransform() * rec.local);
            rec.triggerIndex = static_cast<int>(b.triggers.size());
            b.triggers.push_back(&rec);
            AddTriggerObject(rec);
        }
        return;
    }

    BodyRecord& b = *rec.body;
    rec.local = BodyPoseOf(*b.transform).inverse() * pose;
    rec.childIndex = static_cast<int>(b.solids.size());
    b.solids.push_back(&rec);
    b.compound->addChildShape(rec.local, rec.shape.get());
    RefreshMass(b);
    dynamics->updateSingleAabb(b.body.get());
    b.body->activate(true);
}

void Simulation::RemoveChild(BodyRecord& b, ColliderRecord& rec) {
    b.compound->removeChildShapeByIndex(rec.childIndex);
    b.solids.erase(b.solids.begin() + rec.childIndex);
    rec.childIndex = -1;
    // Bullet may reorder the remaining children: read the order back from the compound.
    for (int k = 0; k < b.compound->getNumChildShapes(); ++k) {
        const btCollisionShape* s = b.compound->getChildShape(k);
        auto it = std::find_if(b.solids.begin(), b.solids.end(), [s](ColliderRecord* r) { return r->shape.get() == s; });
        if (it != b.solids.begin() + k) std::iter_swap(it, b.solids.begin() + k);
        b.solids[k]->childIndex = k;
    }
    b.compound->recalculateLocalAabb();
}

std::vector<ContactEvent> Simulation::Unplace(ColliderRecord& rec) {
    std::vector<ContactEvent> events = EndContactsOf(rec);
    if (rec.staticIndex >= 0) {
        const btBroadphaseProxy* proxy = rec.object->getBroadphaseHandle();
        btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
        RemoveStaticObject(*rec.object);
        WakeBodiesNear(lo, hi);  // whatever rested on it falls
        int i = rec.staticIndex;
        statics[i] = statics.back();
        staticTransforms[i] = staticTransforms.back();
        statics[i]->staticIndex = i;
        statics.pop_back();
        staticTransforms.pop_back();
        rec.staticIndex = -1;
    } else if (rec.triggerIndex >= 0) {
        BodyRecord& b = *rec.body;
        dynamics->removeCollisionObject(rec.object.get());
        int i = rec.triggerIndex;
        b.triggers[i] = b.triggers.back();
        b.triggers[i]->triggerIndex = i;
        b.triggers.pop_back();
        rec.triggerIndex = -1;
    } else if (rec.childIndex >= 0) {
        BodyRecord& b = *rec.body;
        RemoveChild(b, rec);
        RefreshMass(b);
        dynamics->updateSingleAabb(b.body.get());
        b.body->activate(true);
    }
    rec.object.reset();
    rec.shape.reset();
    return events;
}

std::vector<ContactEvent> Simulation::Rehome(ColliderRecord& rec, BodyRecord* newBody) {
    std::vector<ContactEvent> events = Unplace(rec);
    rec.body = newBody;
    Place(rec);
    return events;
}

void Simulation::Reshape(ColliderRecord& rec, const btTransform* knownPose) {
    // The contact pairs stay: Bullet finds the new shape's pairs again when it is added, before the
    // next step looks at contacts, so a collider that grows does not leave and re-enter what it touches.
    rec.scale = AbsScale(*rec.transform);
    rec.dims = DimsFor(*rec.collider, rec.scale);
    btTransform pose = rec.object ? rec.object->getWorldTransform() : WorldPose(rec);
    if (knownPose) {
        pose = *knownPose;
    } else {
        ReadPose(*rec.collider, pose);
    }
    if (rec.object && rec.shape && ScaleInPlace(*rec.shape, rec.shapeDims, rec.dims)) {
        // The same shape, scaled: the pairs and their cached algorithms stay valid, so the object
        // keeps its place in the broadphase and only its box is updated (a growing fruit every frame).
        btCollisionObject& obj = *rec.object;
        btVector3 lo = obj.getBroadphaseHandle()->m_aabbMin, hi = obj.getBroadphaseHandle()->m_aabbMax;
        if (rec.staticIndex >= 0) {
            obj.setWorldTransform(pose);
        } else {
            rec.local = BodyPoseOf(*rec.body->transform).inverse() * pose;
            obj.setWorldTransform(rec.body->body->getWorldTransform() * rec.local);
        }
        dynamics->updateSingleAabb(&obj);
        if (rec.staticIndex >= 0) {
            lo.setMin(obj.getBroadphaseHandle()->m_aabbMin);
            hi.setMax(obj.getBroadphaseHandle()->m_aabbMax);
            WakeBodiesNear(lo, hi);
        }
        return;
    }
    std::unique_ptr<btCollisionShape> shape = MakeShape(rec.dims);
    rec.shapeDims = rec.dims;
    if (rec.staticIndex >= 0) {
        btCollisionObject& obj = *rec.object;
        btVector3 lo = obj.getBroadphaseHandle()->m_aabbMin, hi = obj.getBroadphaseHandle()->m_aabbMax;
        // Bullet caches collision algorithms per pair of shapes: a new shape needs the object added anew.
        RemoveStaticObject(obj);
        obj.setCollisionShape(shape.get());
        obj.setWorldTransform(pose);
        rec.shape = std::move(shape);
        AddStaticObject(rec);
        lo.setMin(obj.getBroadphaseHandle()->m_aabbMin);
        hi.setMax(obj.getBroadphaseHandle()->m_aabbMax);
        WakeBodiesNear(lo, hi);
        return;
    }
    BodyRecord& b = *rec.body;
    rec.local = BodyPoseOf(*b.transform).inverse() * pose;
    if (rec.triggerIndex >= 0) {
        btCollisionObject& obj = *rec.object;
        dynamics->removeCollisionObject(&obj);
        obj.setCollisionShape(shape.get());
        obj.setWorldTransform(b.body->getWorldTransform() * rec.local);
        rec.shape = std::move(shape);
        AddTriggerObject(rec);
        return;
    }
    RemoveChild(b, rec);  // the old shape lives until it is out of the compound
    rec.shape = std::move(shape);
    rec.childIndex = static_cast<int>(b.solids.size());
    b.solids.push_back(&rec);
    b.compound->addChildShape(rec.local, rec.shape.get());
    RefreshMass(b);
    dynamics->updateSingleAabb(b.body.get());
    b.body->activate(true);
}

void Simulation::ColliderTriggerChanged(ColliderRecord& rec) {
    std::vector<ContactEvent> events = Rehome(rec, rec.body);
    Deliver(events);
}

void Simulation::AddBody(Rigidbody& rb) {
    if (rb.record) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& b = *owned;
    b.sim = this;
    b.rb = &rb;
    b.transform = &rb.transform();
    b.slot = bodies.size();
    b.kinematic = rb.isKinematic();
    b.compound = std::make_unique<btCompoundShape>(true, 0);
    btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, b.compound.get(), btVector3(0, 0, 0));
    b.body = std::make_unique<btRigidBody>(info);
    btTransform pose = BodyPoseOf(*b.transform);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.body->setUserIndex(kBodyCompound);
    b.body->setUserPointer(&b);
    bodies.push_back(std::move(owned));
    rb.record = &b;
    if (rb.interpolation() == RigidbodyInterpolation::Interpolate) {
        b.interpolate = true;
        ++interpolated;
        b.prevPose = b.currPose = b.shownPose = b.shownTarget = pose;
    }
    ApplySettings(b);
    AddBodyToWorld(b);
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity) * b.body->getLinearFactor());
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity) * b.body->getAngularFactor());
    rb.pendingVelocity = Vec3::zero;
    rb.pendingAngularVelocity = Vec3::zero;

    // Colliders on the object and below it (down to the next body) join this body.
    std::vector<ContactEvent> events;
    for (Collider* c : rb.GetComponentsInChildren<Collider>()) {
        ColliderRecord* rec = c->record;
        if (!rec || rec->body == &b || FindBodyFor(*c) != &b) continue;
        std::vector<ContactEvent> ended = Rehome(*rec, &b);
        events.insert(events.end(), ended.begin(), ended.end());
    }
    Deliver(events);
}

void Simulation::RemoveBody(Rigidbody& rb) {
    BodyRecord* bp = rb.record;
    if (!bp) return;
    BodyRecord& b = *bp;
    rb.pendingVelocity = FromBt(b.body->getLinearVelocity());
    rb.pendingAngularVelocity = FromBt(b.body->getAngularVelocity());
    if (b.interpolate) {
        // Left as it was seen (a blend) the object would stand a little behind where the body was.
        --interpolated;
        if (!b.transform->hasChanged) {
            const btTransform& wt = b.body->getWorldTransform();
            b.transform->SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
        }
    }
    rb.record = nullptr;  // FindBodyFor no longer sees it

    std::vector<ContactEvent> events;
    std::vector<ColliderRecord*> members = b.solids;
    members.insert(members.end(), b.triggers.begin(), b.triggers.end());
    for (ColliderRecord* rec : members) {
        std::vector<ContactEvent> ended;
        if (rec->collider->isActiveAndEnabled()) {
            ended = Rehome(*rec, FindBodyFor(*rec->collider));  // becomes static, or joins a body above
        } else {
            // Its object is going away (removal or deactivation): it leaves now, its OnDisable finds nothing.
            rec->collider->record = nullptr;
            ended = Unplace(*rec);
            RemoveRecord(*rec);
        }
        events.insert(events.end(), ended.begin(), ended.end());
    }
    dynamics->removeRigidBody(b.body.get());
    size_t slot = b.slot;
    if (slot != bodies.size() - 1) {
        std::swap(bodies[slot], bodies.back());
        bodies[slot]->slot = slot;
    }
    bodies.pop_back();
    Deliver(events);
}

void Simulation::AddBodyToWorld(BodyRecord& b) {
    // The flags are set before: Bullet sorts a body into its lists (moving or static) when it is added.
    dynamics->addRigidBody(b.body.get(), kBodyGroup, kStaticGroup | kBodyGroup);
}

void Simulation::RefreshMass(BodyRecord& b) {
    btRigidBody& body = *b.body;
    if (b.kinematic) {
        body.setMassProps(0.0f, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet keeps it with the moving bodies and derives its velocity.
        body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT);
        body.updateInertiaTensor();
        return;
    }
    float mass = b.rb->mass();
    float volume = 0.0f;
    for (ColliderRecord* c : b.solids) volume += ShapeVolume(c->dims);
    btVector3 inertia(0, 0, 0);
    if (volume <= 0.0f) {
        inertia.setValue(0.1f * mass, 0.1f * mass, 0.1f * mass);  // a ball of radius 0.5
    } else {
        // Each collider carries mass by its volume; its inertia is turned into the body's frame and
        // moved to the body's origin (parallel axes). Only the diagonal is kept.
        for (ColliderRecord* c : b.solids) {
            float m = mass * ShapeVolume(c->dims) / volume;
            btVector3 own;
            c->shape->calculateLocalInertia(m, own);
            const btMatrix3x3& r = c->local.getBasis();
            const btVector3& d = c->local.getOrigin();
            for (int k = 0; k < 3; ++k) {
                float rotated = 0.0f;
                for (int j = 0; j < 3; ++j) rotated += r[k][j] * r[k][j] * own[j];
                inertia[k] += rotated + m * (d.length2() - d[k] * d[k]);
            }
        }
    }
    body.setMassProps(mass, inertia);
    body.updateInertiaTensor();
}

void Simulation::ApplySettings(BodyRecord& b) {
    const Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    auto freeAxis = [&](RigidbodyConstraints f) { return HasConstraints(rb.constraints(), f) ? 0.0f : 1.0f; };
    body.setLinearFactor(btVector3(freeAxis(RigidbodyConstraints::FreezePositionX),
                                   freeAxis(RigidbodyConstraints::FreezePositionY),
                                   freeAxis(RigidbodyConstraints::FreezePositionZ)));
    body.setAngularFactor(btVector3(freeAxis(RigidbodyConstraints::FreezeRotationX),
                                    freeAxis(RigidbodyConstraints::FreezeRotationY),
                                    freeAxis(RigidbodyConstraints::FreezeRotationZ)));
    RefreshMass(b);
    if (!b.kinematic && rb.useGravity()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(ToBt(worldGravity));
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    if (b.kinematic || rb.sleepThreshold() <= 0.0f) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
        float speed = std::sqrt(2.0f * rb.sleepThreshold());
        body.setSleepingThresholds(speed, speed);
    }
    ApplyDamping(b, lastStep > 0.0f ? lastStep : home.clock().fixedDeltaTime);
    body.activate(true);
}

void Simulation::ApplyDamping(BodyRecord& b, float dt) {
    b.body->setDamping(DampingFor(b.rb->drag(), dt), DampingFor(b.rb->angularDrag(), dt));
}

void Simulation::BodySettingsChanged(BodyRecord& b) { ApplySettings(b); }

void Simulation::BodyKinematicChanged(BodyRecord& b) {
    // Bullet sorts bodies into its lists when they are added: take the body out and put it back.
    dynamics->removeRigidBody(b.body.get());
    b.kinematic = b.rb->isKinematic();
    if (b.kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    ApplySettings(b);
    AddBodyToWorld(b);
}

void Simulation::SetGravity(Vec3 g) {
    worldGravity = g;
    dynamics->setGravity(ToBt(g));
    for (auto& b : bodies) ApplySettings(*b);  // also wakes them: sleeping bodies must feel it
}

void Simulation::WakeBodiesNear(const btVector3& aabbMin, const btVector3& aabbMax) {
    if (bodies.empty()) return;
    btVector3 pad(0.05f, 0.05f, 0.05f);
    if (bodies.size() <= 16) {
        // Few bodies: their own boxes are quicker to look at than the tree, where every static
        // collider overlapping the box would be visited (seeds planted on one spot: all of them).
        btVector3 lo = aabbMin - pad, hi = aabbMax + pad;
        for (const auto& b : bodies) {
            const btBroadphaseProxy* proxy = b->body->getBroadphaseHandle();
            if (proxy && TestAabbAgainstAabb2(lo, hi, proxy->m_aabbMin, proxy->m_aabbMax)) b->body->activate(true);
        }
        return;
    }
    struct Waker : btBroadphaseAabbCallback {
        bool process(const btBroadphaseProxy* proxy) override {
            auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (obj->getUserIndex() == kBodyCompound) obj->activate(true);
            return true;
        }
    } waker;
    broadphase->aabbTest(aabbMin - pad, aabbMax + pad, waker);
}

// ---- the step ---------------------------------------------------------------------------------

void Simulation::Sync() {
    // Bullet's tree of static bounds grows one insertion at a time and mends itself only slowly: after
    // a scene load (many statics at once) rays cost twice as much until it is rebuilt. Rebuild it then,
    // when many came in since the last step. Colliders added a few hundred a frame (a big garden's
    // fruits coming back over many frames) do not rebuild it: a rebuild costs in proportion to the
    // whole tree, and one per few frames made those frames the slowest of all.
    if (placedSinceOptimize > 256 && placedSinceOptimize * 4 > statics.size()) broadphase->Rebuild();
    placedSinceOptimize = 0;
    // The only walk over all static colliders: one flag per transform, nothing else touched.
    changedScratch.clear();
    for (size_t i = 0, n = staticTransforms.size(); i < n; ++i) {
        if (staticTransforms[i]->hasChanged) changedScratch.push_back(statics[i]);
    }
    std::vector<ColliderRecord*> rehome;
    for (ColliderRecord* rec : changedScratch) SyncStatic(*rec, rehome);
    for (auto& b : bodies) SyncBody(*b, rehome);
    RehomeAll(rehome);
}

void Simulation::RehomeAll(std::vector<ColliderRecord*>& rehome) {
    if (rehome.empty()) return;
    std::vector<ContactEvent> events;
    for (ColliderRecord* rec : rehome) {
        std::vector<ContactEvent> ended = Rehome(*rec, FindBodyFor(*rec->collider));
        events.insert(events.end(), ended.begin(), ended.end());
    }
    Deliver(events);
}

void Simulation::SyncStatic(ColliderRecord& rec, std::vector<ColliderRecord*>& rehome) {
    Transform& t = *rec.transform;
    btTransform pose;
    bool valid = ReadPose(*rec.collider, pose);  // reading the pose makes the transform clean again
    t.hasChanged = false;
    if (t.parent() && FindBodyFor(*rec.collider)) {  // re-parented under a body (a root's own body adopts it)
        rehome.push_back(&rec);
        return;
    }
    if (!valid) return;
    btCollisionObject& obj = *rec.object;
    Vec3 scale = AbsScale(t);
    bool rescaled = !SameScale(scale, rec.scale);
    if (!rescaled && SamePose(pose, obj.getWorldTransform())) return;
    if (rescaled) {
        // A sphere or box is scaled in place and its broadphase leaf has room to grow into (a growing
        // fruit): cheap enough to follow every step of the growth exactly.
        Reshape(rec, &pose);
        return;
    }
    btVector3 lo = obj.getBroadphaseHandle()->m_aabbMin, hi = obj.getBroadphaseHandle()->m_aabbMax;
    obj.setWorldTransform(pose);
    dynamics->updateSingleAabb(&obj);
    lo.setMin(obj.getBroadphaseHandle()->m_aabbMin);
    hi.setMax(obj.getBroadphaseHandle()->m_aabbMax);
    WakeBodiesNear(lo, hi);
}

void Simulation::SyncBody(BodyRecord& b, std::vector<ColliderRecord*>& rehome) {
    Transform& t = *b.transform;
    bool bodyMoved = t.hasChanged;
    bool placeTriggers = false;
    btTransform bodyPose = b.body->getWorldTransform();
    if (bodyMoved) {
        btTransform read = BodyPoseOf(t);
        t.hasChanged = false;
        if (!Finite(read)) {
            Log::Warning("[PhysicsWorld] The body of \"" + t.gameObject().name() +
                         "\" was moved to a position or rotation that is not a number; it stays where it was.");
        } else {
            btTransform target = read;
            bool movedTo = true, turned = true;
            if (b.interpolate) {
                // The transform showed a pose of the module's own (a blend): only what code changed in it
                // is a move. A turn alone must not pull the body back to where the blend showed it.
                target = bodyPose;
                movedTo = read.getOrigin() != b.shownPose.getOrigin();
                turned = !SameBasis(read, b.shownPose);
                if (movedTo) target.setOrigin(read.getOrigin());
                if (turned) target.setBasis(read.getBasis());
                b.shownPose = b.shownTarget = read;
                // No blend through the old place: both ends of the blend take what code set.
                if (movedTo) {
                    b.prevPose.setOrigin(target.getOrigin());
                    b.currPose.setOrigin(target.getOrigin());
                }
                if (turned) {
                    b.prevPose.setBasis(target.getBasis());
                    b.currPose.setBasis(target.getBasis());
                }
            }
            if (!SamePose(target, b.body->getWorldTransform())) {
                bodyPose = target;
                // Moved by game code: a teleport for a dynamic body; a kinematic body gets the velocity of the move.
                b.body->setWorldTransform(bodyPose);
                if (!b.kinematic) b.body->setInterpolationWorldTransform(bodyPose);
                b.body->activate(true);
                dynamics->updateSingleAabb(b.body.get());
                placeTriggers = true;
            }
        }
    }
    auto memberChanged = [&](ColliderRecord* rec) {
        return rec->transform == &t ? bodyMoved : rec->transform->hasChanged;
    };
    std::vector<ColliderRecord*> reshape;
    bool compoundMoved = false;
    // Offsets are read against the pose the colliders' transforms hang from: an interpolated body's
    // transform may show a blend, not the body's pose.
    btTransform toBody = (b.interpolate ? b.shownPose : bodyPose).inverse();
    // The member's new offset from the body, or none when it keeps its offset (or leaves the body, or
    // changes its scale: those are queued for re-homing and re-shaping).
    auto movedOffset = [&](ColliderRecord* rec) -> std::optional<btTransform> {
        if (!memberChanged(rec)) return std::nullopt;
        btTransform pose;
        bool valid = ReadPose(*rec->collider, pose);
        rec->transform->hasChanged = false;
        if (!valid) return std::nullopt;
        btTransform local = toBody * pose;
        if (rec->transform != &t && FindBodyFor(*rec->collider) != &b) {
            rehome.push_back(rec);  // re-parented away from this body
            return std::nullopt;
        }
        if (!SameScale(AbsScale(*rec->transform), rec->scale)) {
            reshape.push_back(rec);
            return std::nullopt;
        }
        if (NearPose(local, rec->local)) return std::nullopt;
        rec->local = local;
        return local;
    };
    for (ColliderRecord* rec : b.solids) {
        if (std::optional<btTransform> local = movedOffset(rec)) {
            b.compound->updateChildTransform(rec->childIndex, *local, false);
            compoundMoved = true;
        }
    }
    for (ColliderRecord* rec : b.triggers) {
        if (movedOffset(rec)) placeTriggers = true;
    }
    if (compoundMoved) {
        b.compound->recalculateLocalAabb();
        RefreshMass(b);
        dynamics->updateSingleAabb(b.body.get());
        b.body->activate(true);
    }
    if (placeTriggers) PlaceTriggers(b);
    for (ColliderRecord* rec : reshape) Reshape(*rec);
}

void Simulation::PlaceTriggers(BodyRecord& b) {
    for (ColliderRecord* rec : b.triggers) {
        rec->object->setWorldTransform(b.body->getWorldTransform() * rec->local);
        dynamics->updateSingleAabb(rec->object.get());
    }
}

void Simulation::Step(float dt) {
    if (!(dt > 0.0f)) return;
    Sync();
    if (dt != lastStep) {
        lastStep = dt;
        for (auto& b : bodies) ApplyDamping(*b, dt);
    }
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        b.velocityBeforeStep = b.body->getLinearVelocity();
        if (b.interpolate) b.prevPose = b.body->getWorldTransform();  // before the moves: they are this step's motion
        if (!b.hasMove && !b.hasTurn) continue;
        btTransform wt = b.body->getWorldTransform();
        if (b.hasMove) wt.setOrigin(b.moveTarget);
        if (b.hasTurn) wt.setRotation(b.turnTarget);
        b.body->setWorldTransform(wt);
        if (!b.kinematic) b.body->setInterpolationWorldTransform(wt);
        b.body->activate(true);
    }
    // maxSubSteps 0: exactly one substep of dt, no interpolation.
    dynamics->stepSimulation(dt, 0, dt);
    WriteBack();
}

void Simulation::WriteBack() {
    for (auto& bp : bodies) {
        BodyRecord& b = *bp;
        bool moved = b.hasMove || b.hasTurn;
        b.hasMove = b.hasTurn = false;
        if (b.interpolate) b.currPose = b.body->getWorldTransform();
        // Bullet puts an island to sleep before it integrates, so a sleeping body did not move in this step.
        if (b.kinematic ? !moved : !b.body->isActive()) continue;
        const btTransform& wt = b.body->getWorldTransform();
        Transform& t = *b.transform;
        t.SetPositionAndRotation(FromBt(wt.getOrigin()), FromBt(wt.getRotation()));
        if (b.interpolate) {
            b.shownPose = BodyPoseOf(t);  // also cleans it
            b.shownTarget = wt;
        }
        (void)t.position();  // clean before clearing the flag, so that later moves mark it again
        t.hasChanged = false;
        dynamics->updateSingleAabb(b.body.get());  // queries until the next step see the new place
        PlaceTriggers(b);
    }
}

}  // namespace verdant::physics_impl
