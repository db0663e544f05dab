// src/platform/physics/impl/Simulation.h
// Private to the physics module: the Bullet world behind PhysicsWorld and the records that tie
// colliders and bodies to Bullet objects. Only the module's .cpp files include this header.
//
// How the scene maps onto Bullet:
//  - A static collider (no body) is a btCollisionObject of its own, kept ISLAND_SLEEPING and held by
//    the broadphase only, outside Bullet's list of objects, so that Bullet's step never walks it; it
//    is re-synced only when its transform changed.
//  - A rigid body is a btRigidBody whose shape is a compound of its solid colliders (the ones on its
//    object and below, down to the next body); the compound child index names the collider.
//  - A trigger on a body is a btCollisionObject of its own (no contact response) placed at the body's
//    pose each step, so that a body's triggers never push and its solids never pass through.
//  - Pair filtering (PairFilter): two static objects never pair, parts of one body never pair, and two
//    solids pair only when one of them belongs to a dynamic body.
#pragma once

#include "platform/core/Layers.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/impl/Broadphase.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace verdant {

class World;
class Transform;
class GameObject;
class Rigidbody;

namespace physics_impl {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

/// False when a vector holds a NaN or an infinity, which would poison Bullet's whole island.
inline bool Finite(const btVector3& v) { return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z()); }
/// False when a pose holds a NaN or an infinity.
inline bool Finite(const btTransform& t) {
    const btMatrix3x3& r = t.getBasis();
    return Finite(t.getOrigin()) && Finite(r[0]) && Finite(r[1]) && Finite(r[2]);
}
/// False when a vector holds a NaN or an infinity.
inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// A body's pose as its transform holds it.
btTransform BodyPoseOf(const Transform& t);
/// True when two poses are equal to the last bit.
bool SamePose(const btTransform& a, const btTransform& b);
/// True when two rotations are equal to the last bit.
bool SameBasis(const btTransform& a, const btTransform& b);

/// What a Bullet object's user index says it is.
enum ObjectKind : int { kStandaloneCollider = 1, kBodyCompound = 2 };

/// Broadphase groups: statics pair only with body parts.
constexpr int kStaticGroup = 1;
constexpr int kBodyGroup = 2;

struct BodyRecord;
class Simulation;

/// A shape's size in world units, scale applied.
struct ShapeDims {
    ColliderShape kind = ColliderShape::Box;
    btVector3 halfExtents{0.5f, 0.5f, 0.5f};  // box
    float radius = 0.5f;                      // sphere, capsule
    float halfSegment = 0.5f;                 // capsule: half the distance between the cap centres
    int axis = 1;                             // capsule
};

/// One registered collider.
struct ColliderRecord {
    Simulation* sim = nullptr;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    uint64_t serial = 0;      // registration order, the tie-break of overlap results
    uint32_t generation = 0;  // changes whenever the collider is placed anew: stale events are dropped
    bool trigger = false;
    BodyRecord* body = nullptr;  // the body it is part of, or null for a static collider
    int childIndex = -1;         // index in the body's compound (solid colliders of a body)
    int triggerIndex = -1;       // index in the body's trigger list
    int staticIndex = -1;        // index in Simulation::statics
    size_t slot = 0;             // index in Simulation::colliders
    ShapeDims dims;
    ShapeDims shapeDims;      // the dims shape was made with: its local scaling is relative to them
    Vec3 scale = Vec3::one;   // the scale the shape stands for
    btTransform local = btTransform::getIdentity();  // pose relative to the body (colliders on a body)
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static colliders and triggers on a body
};

/// One registered rigid body.
struct BodyRecord {
    Simulation* sim = nullptr;
    Rigidbody* rb = nullptr;
    Transform* transform = nullptr;
    size_t slot = 0;
    bool kinematic = false;
    std::unique_ptr<btCompoundShape> compound;  // declared before body: the body goes first
    std::unique_ptr<btRigidBody> body;
    std::vector<ColliderRecord*> solids;    // in compound child order
    std::vector<ColliderRecord*> triggers;
    bool hasMove = false;
    bool hasTurn = false;
    btVector3 moveTarget;
    btQuaternion turnTarget;
    btVector3 velocityBeforeStep{0, 0, 0};
    // Interpolation (kept up only while interpolate is on).
    bool interpolate = false;
    btTransform prevPose = btTransform::getIdentity();    // simulated pose before the last step
    btTransform currPose = btTransform::getIdentity();    // simulated pose after the last step
    btTransform shownPose = btTransform::getIdentity();   // the transform's pose as read after the module last set or read it
    btTransform shownTarget = btTransform::getIdentity(); // the pose the module last asked the transform for
};

/// Two colliders in contact; a is the one registered first.
struct ContactPair {
    ColliderRecord* a = nullptr;
    ColliderRecord* b = nullptr;
    bool trigger = false;
};

/// A contact call waiting to be made.
struct ContactEvent {
    enum Kind : uint8_t { kTriggerEnter, kTriggerExit, kCollisionEnter };
    Kind kind = kTriggerEnter;
    Collider* side[2] = {nullptr, nullptr};
    uint32_t generation[2] = {0, 0};
    GameObject* receivers[2][2] = {{nullptr, nullptr}, {nullptr, nullptr}};  // per side: collider's object, body's object
    Collision collision[2];  // per side, for collisions
};

/// The Bullet world of one PhysicsWorld and everything registered with it.
class Simulation {
public:
    explicit Simulation(World& world);
    ~Simulation();
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // ---- registration (Simulation.cpp)
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    /// The collider's size or centre changed: its shape is made anew, its contacts go on.
    void ColliderShapeChanged(ColliderRecord& rec) { Reshape(rec); }
    void ColliderTriggerChanged(ColliderRecord& rec);
    void AddBody(Rigidbody& rb);
    void RemoveBody(Rigidbody& rb);
    void BodySettingsChanged(BodyRecord& b);
    void BodyKinematicChanged(BodyRecord& b);
    void BodyInterpolationChanged(BodyRecord& b);
    void SetGravity(Vec3 g);
    Vec3 gravity() const { return worldGravity; }

    // ---- the step (Simulation.cpp, Contacts.cpp)
    void Sync();
    void Step(float dt);
    void DeliverContacts();
    /// Interpolated bodies: game code's moves are synced, then their transforms show the simulated pose.
    void ShowSimulatedPoses();
    /// Interpolated bodies: game code's moves are synced, then their transforms show the blend at alpha (0..1).
    void ShowBlendedPoses(float alpha);
    int interpolatedCount() const { return interpolated; }

    // ---- queries (Queries.cpp)
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                       QueryTriggerInteraction triggers);
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                    QueryTriggerInteraction triggers);
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                      QueryTriggerInteraction triggers);
    std::vector<Collider*> OverlapSphereAll(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers);
    bool CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers);

    // ---- shape geometry (Geometry.cpp)
    /// World pose of a registered collider's shape.
    btTransform WorldPose(const ColliderRecord& rec) const;
    /// The shape's pose and world dimensions computed from the collider and its transform.
    static btTransform PoseFromTransform(const Collider& c);
    /// The pose of a collider's transform, or false (with a warning) when it is not finite.
    static bool ReadPose(const Collider& c, btTransform& pose);
    static ShapeDims DimsFor(const Collider& c, Vec3 absScale);
    static std::unique_ptr<btCollisionShape> MakeShape(const ShapeDims& d);
    static Vec3 ClosestPoint(const ShapeDims& d, const btTransform& pose, Vec3 p);
    static Bounds BoundsOf(const ShapeDims& d, const btTransform& pose);
    static Vec3 AbsScale(const Transform& t);
    /// The record a Bullet hit names: a standalone collider, or a child of a body's compound.
    static ColliderRecord* Resolve(const btCollisionObject* obj, int childIndex);

    /// True when a query with this mask and trigger choice sees the collider.
    bool AcceptsRecord(const ColliderRecord& rec, LayerMask mask, bool triggers) const;
    /// Broadphase filter of queries: false only when nothing in the object can pass AcceptsRecord.
    bool MayAcceptObject(const btCollisionObject* obj, LayerMask mask, bool triggers) const;

    int colliderCount() const { return static_cast<int>(colliders.size()); }
    int staticCount() const { return static_cast<int>(statics.size()); }
    int bodyCount() const { return static_cast<int>(bodies.size()); }

private:
    struct PairFilter : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };

    BodyRecord* FindBodyFor(const Collider& c) const;
    void Place(ColliderRecord& rec);
    std::vector<ContactEvent> Unplace(ColliderRecord& rec);
    std::vector<ContactEvent> Rehome(ColliderRecord& rec, BodyRecord* newBody);
    void RemoveRecord(ColliderRecord& rec);
    /// Makes the shape fit the collider's size and scale again; knownPose: its pose, already read.
    void Reshape(ColliderRecord& rec, const btTransform* knownPose = nullptr);
    void RemoveChild(BodyRecord& b, ColliderRecord& rec);
    void AddStaticObject(ColliderRecord& rec);
    void RemoveStaticObject(btCollisionObject& obj);
    void AddTriggerObject(ColliderRecord& rec);
    void SyncStatic(ColliderRecord& rec, std::vector<ColliderRecord*>& moveToBody);
    void SyncBody(BodyRecord& b, std::vector<ColliderRecord*>& rehome);
    void RehomeAll(std::vector<ColliderRecord*>& rehome);
    void SyncInterpolated();
    void ShowPose(BodyRecord& b, const btTransform& pose);
    void PlaceTriggers(BodyRecord& b);
    void RefreshMass(BodyRecord& b);
    void ApplySettings(BodyRecord& b);
    void ApplyDamping(BodyRecord& b, float dt);
    void AddBodyToWorld(BodyRecord& b);
    void WriteBack();
    void WakeBodiesNear(const btVector3& aabbMin, const btVector3& aabbMax);
    float ClipToScene(const Ray& ray, Vec3 dir, float maxDistance, float pad) const;
    void CollectOverlaps(Vec3 center, float radius, LayerMask mask, bool triggers, bool stopAtFirst);

    // contacts (Contacts.cpp)
    std::vector<ContactEvent> EndContactsOf(ColliderRecord& rec);
    ContactEvent MakeEvent(ContactEvent::Kind kind, ColliderRecord& a, ColliderRecord& b) const;
    void Deliver(std::vector<ContactEvent>& events);
    void DeliverOne(ContactEvent& e);

    World& home;
    Vec3 worldGravity{0.0f, -9.81f, 0.0f};
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<Broadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    PairFilter pairFilter;

    std::vector<std::unique_ptr<ColliderRecord>> colliders;
    std::vector<std::unique_ptr<BodyRecord>> bodies;
    std::vector<ColliderRecord*> statics;     // static colliders, walked for moved transforms
    std::vector<Transform*> staticTransforms;  // their transforms, side by side: the walk touches only these
    std::vector<ContactPair> pairs;            // in contact after the last step, sorted by (a, b) serials
    uint64_t nextSerial = 0;
    uint32_t nextGeneration = 0;
    float lastStep = 0.0f;
    int interpolated = 0;                 // registered bodies with interpolation on
    size_t placedSinceOptimize = 0;       // static colliders added since the last step
    int delivering = 0;                  // > 0 while contact calls run
    std::vector<ContactEvent> queued;    // contacts ended by those calls, delivered right after the current one

    // scratch, kept to avoid allocations per query and per step
    struct OverlapEntry {
        float distance;
        uint64_t serial;
        Collider* collider;
    };
    std::vector<OverlapEntry> overlapScratch;
    std::vector<ColliderRecord*> changedScratch;
    std::vector<ContactPair> currentScratch;
    struct Touch {
        ColliderRecord* a;
        ColliderRecord* b;
        float deepest;  // the deepest point's distance (negative: overlapping)
    };
    std::vector<Touch> touchScratch;
};

}  // namespace physics_impl
}  // namespace verdant
