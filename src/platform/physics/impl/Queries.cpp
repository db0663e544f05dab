// Scene queries: rays, sphere casts and sphere overlaps, filtered by layer and trigger flag.
#include "platform/core/GameObject.h"
#include "platform/physics/impl/Simulation.h"

#include <algorithm>
#include <cmath>

namespace verdant::physics_impl {

namespace {

// A cast hit this close to its start began inside (or touching) the collider: not reported.
constexpr float kStartSlop = 1e-5f;

/// Where a hit landed and on which collider.
struct CastHit {
    ColliderRecord* rec;
    float fraction;
    btVector3 normal;
    btVector3 point;
};

/// Ray results filtered by layer and trigger; keeps the closest or all of them.
struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(const Simulation& sim, LayerMask mask, bool triggers, bool all, float length)
        : sim(sim), mask(mask), triggers(triggers), all(all), length(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return sim.MayAcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = Simulation::Resolve(r.m_collisionObject, child);
        if (!rec || !sim.AcceptsRecord(*rec, mask, triggers)) return m_closestHitFraction;
        if (r.m_hitFraction * length <= kStartSlop) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                              : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        CastHit h{rec, r.m_hitFraction, normal, btVector3(0, 0, 0)};
        if (all) {
            hits.push_back(h);
            return m_closestHitFraction;
        }
        best = h;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }

    const Simulation& sim;
    LayerMask mask;
    bool triggers;
    bool all;
    float length;
    CastHit best{nullptr, 1.0f, btVector3(0, 0, 0), btVector3(0, 0, 0)};
    std::vector<CastHit> hits;
};

/// Sphere sweep results filtered like rays; keeps the closest.
struct SweepCollector : btCollisionWorld::ConvexResultCallback {
    SweepCollector(const Simulation& sim, LayerMask mask, bool triggers, float length)
        : sim(sim), mask(mask), triggers(triggers), length(length) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return sim.MayAcceptObject(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRecord* rec = Simulation::Resolve(r.m_hitCollisionObject, child);
        if (!rec || !sim.AcceptsRecord(*rec, mask, triggers)) return m_closestHitFraction;
        if (r.m_hitFraction * length <= kStartSlop) return m_closestHitFraction;  // overlapped at the start
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        best = CastHit{rec, r.m_hitFraction, normal, r.m_hitPointLocal};
        m_closestHitFraction = r.m_hitFraction;
        return r.m_hitFraction;
    }

    const Simulation& sim;
    LayerMask mask;
    bool triggers;
    float length;
    CastHit best{nullptr, 1.0f, btVector3(0, 0, 0), btVector3(0, 0, 0)};
};

void FillHit(RaycastHit& hit, const CastHit& h, const Ray& ray, Vec3 dir, float length, bool pointFromRay) {
    hit.collider = h.rec->collider;
    hit.distance = h.fraction * length;
    hit.point = pointFromRay ? Vec3(glm::vec3(ray.origin) + glm::vec3(dir) * hit.distance) : FromBt(h.point);
    Vec3 n = FromBt(h.normal).Normalized();
    if (Dot(n, dir) > 0.0f) n = -glm::vec3(n);  // always facing back along the cast
    hit.normal = n;
}

}  // namespace

bool Simulation::AcceptsRecord(const ColliderRecord& rec, LayerMask mask, bool triggers) const {
    return (triggers || !rec.trigger) && mask.Contains(rec.collider->gameObject().layer());
}

bool Simulation::MayAcceptObject(const btCollisionObject* obj, LayerMask mask, bool triggers) const {
    if (obj->getUserIndex() == kStandaloneCollider) {
        return AcceptsRecord(*static_cast<const ColliderRecord*>(obj->getUserPointer()), mask, triggers);
    }
    return obj->getUserIndex() == kBodyCompound;  // its colliders are checked one by one
}

float Simulation::ClipToScene(const Ray& ray, Vec3 dir, float maxDistance, float pad) const {
    // Bullet needs a finite segment: an endless cast stops where it leaves the box around everything.
    if (!(maxDistance > 0.0f)) return 0.0f;
    if (colliders.empty()) return 0.0f;
    btVector3 lo, hi;
    broadphase->getBroadphaseAabb(lo, hi);
    float enter = 0.0f, leave = maxDistance;
    for (int k = 0; k < 3; ++k) {
        float o = ray.origin[k], d = dir[k];
        float a = lo[k] - pad, b = hi[k] + pad;
        if (std::fabs(d) < 1e-12f) {
            if (o < a || o > b) return 0.0f;
            continue;
        }
        float t0 = (a - o) / d, t1 = (b - o) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return 0.0f;
    }
    return leave;
}

bool Simulation::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                         QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return false;
    float length = ClipToScene(ray, dir, maxDistance, 1.0f);
    if (length <= 0.0f) return false;
    btVector3 from = ToBt(ray.origin), to = from + ToBt(dir) * length;
    RayCollector cb(*this, mask, triggers == QueryTriggerInteraction::Collide, false, length);
    dynamics->rayTest(from, to, cb);
    if (!cb.best.rec) return false;
    FillHit(hit, cb.best, ray, dir, length, true);
    return true;
}

std::vector<RaycastHit> Simulation::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                               QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return out;
    float length = ClipToScene(ray, dir, maxDistance, 1.0f);
    if (length <= 0.0f) return out;
    btVector3 from = ToBt(ray.origin), to = from + ToBt(dir) * length;
    RayCollector cb(*this, mask, triggers == QueryTriggerInteraction::Collide, true, length);
    dynamics->rayTest(from, to, cb);
    std::sort(cb.hits.begin(), cb.hits.end(), [](const CastHit& a, const CastHit& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction : a.rec->serial < b.rec->serial;
    });
    for (const CastHit& h : cb.hits) {
        RaycastHit r;
        FillHit(r, h, ray, dir, length, true);
        out.push_back(r);
    }
    return out;
}

bool Simulation::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                            QueryTriggerInteraction triggers) {
    if (!(radius > 0.0f)) return Raycast(ray, hit, maxDistance, mask, triggers);
    hit = RaycastHit{};
    Vec3 dir = ray.direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return false;
    float length = ClipToScene(ray, dir, maxDistance, radius + 1.0f);
    if (length <= 0.0f) return false;
    btSphereShape sphere(radius);
    btTransform from(btQuaternion::getIdentity(), ToBt(ray.origin));
    btTransform to(btQuaternion::getIdentity(), ToBt(ray.origin) + ToBt(dir) * length);
    SweepCollector cb(*this, mask, triggers == QueryTriggerInteraction::Collide, length);
    dynamics->convexSweepTest(&sphere, from, to, cb, 0.0f);
    if (!cb.best.rec) return false;
    FillHit(hit, cb.best, ray, dir, length, false);
    return true;
}

void Simulation::CollectOverlaps(Vec3 center, float radius, LayerMask mask, bool triggers, bool stopAtFirst) {
    overlapScratch.clear();
    if (!(radius >= 0.0f)) return;
    struct Collector : btBroadphaseAabbCallback {
        Simulation& sim;
        Vec3 center;
        float radius;
        LayerMask mask;
        bool triggers;
        bool stopAtFirst;
        Collector(Simulation& s, Vec3 c, float r, LayerMask m, bool t, bool f)
            : sim(s), center(c), radius(r), mask(m), triggers(t), stopAtFirst(f) {}
        void Test(ColliderRecord& rec, const btTransform& pose) {
            if (!sim.AcceptsRecord(rec, mask, triggers)) return;
            float d = Distance(center, Simulation::ClosestPoint(rec.dims, pose, center));
            if (d <= radius) sim.overlapScratch.push_back({d, rec.serial, rec.collider});
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (stopAtFirst && !sim.overlapScratch.empty()) return false;
            auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (obj->getUserIndex() == kStandaloneCollider) {
                Test(*static_cast<ColliderRecord*>(obj->getUserPointer()), obj->getWorldTransform());
            } else if (obj->getUserIndex() == kBodyCompound) {
                auto* b = static_cast<BodyRecord*>(obj->getUserPointer());
                for (ColliderRecord* rec : b->solids) Test(*rec, obj->getWorldTransform() * rec->local);
            }
            return true;
        }
    } collector(*this, center, radius, mask, triggers, stopAtFirst);
    btVector3 c = ToBt(center), r(radius, radius, radius);
    broadphase->aabbTest(c - r, c + r, collector);
}

namespace {
bool OverlapLess(float da, uint64_t sa, float db, uint64_t sb) { return da != db ? da < db : sa < sb; }
}  // namespace

int Simulation::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                              QueryTriggerInteraction triggers) {
    if (results.empty()) return 0;
    CollectOverlaps(center, radius, mask, triggers == QueryTriggerInteraction::Collide, false);
    size_t n = std::min(results.size(), overlapScratch.size());
    auto less = [](const OverlapEntry& a, const OverlapEntry& b) {
        return OverlapLess(a.distance, a.serial, b.distance, b.serial);
    };
    auto cut = overlapScratch.begin() + static_cast<std::ptrdiff_t>(n);
    std::partial_sort(overlapScratch.begin(), cut, overlapScratch.end(), less);  // only the nearest n are sorted
    for (size_t i = 0; i < n; ++i) results[i] = overlapScratch[i].collider;
    return static_cast<int>(n);
}

std::vector<Collider*> Simulation::OverlapSphereAll(Vec3 center, float radius, LayerMask mask,
                                                    QueryTriggerInteraction triggers) {
    CollectOverlaps(center, radius, mask, triggers == QueryTriggerInteraction::Collide, false);
    std::sort(overlapScratch.begin(), overlapScratch.end(), [](const OverlapEntry& a, const OverlapEntry& b) {
        return OverlapLess(a.distance, a.serial, b.distance, b.serial);
    });
    std::vector<Collider*> out;
    out.reserve(overlapScratch.size());
    for (const OverlapEntry& e : overlapScratch) out.push_back(e.collider);
    return out;
}

bool Simulation::CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    CollectOverlaps(center, radius, mask, triggers == QueryTriggerInteraction::Collide, true);
    return !overlapScratch.empty();
}

}  // namespace verdant::physics_impl
