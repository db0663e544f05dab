/*
 * Gives game code free functions for gravity and scene queries, and gives hit and contact records
 * their shortcuts to the objects involved. Each query passes its arguments unchanged, or packed
 * into a Ray, to the PhysicsWorld service of whichever world is current at the time of the call.
 * No state is kept here, so after a change of world the same calls act on the new one.
 */
#include "platform/physics/Physics.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>

namespace verdant {

// The result is null in two cases: nothing was hit, or the collider that was hit has no attached
// body. Callers that need to tell them apart must look at collider itself.
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

// Unlike the RaycastHit shortcuts there is no null check here: this relies on a delivered
// collision having its collider set.
GameObject& Collision::gameObject() const { return collider->gameObject(); }
Transform& Collision::transform() const { return collider->transform(); }

const ContactPoint& Collision::GetContact(int index) const {
    // With 3 contacts, index 7 gives the last one (2) and index -1 gives the first. The inner max
    // keeps the upper bound from dropping to -1, below the lower bound, which std::clamp does not
    // allow. The list itself must hold at least one contact.
    return contacts[static_cast<size_t>(std::clamp(index, 0, std::max(contactCount() - 1, 0)))];
}

namespace Physics {

namespace {
// The service is looked up on every call rather than cached, so a reference can't outlive a change
// of world.
PhysicsWorld& Current() { return World::Current().GetOrAddService<PhysicsWorld>(); }
}  // namespace

Vec3 gravity() { return Current().gravity(); }
void SetGravity(Vec3 g) { Current().SetGravity(g); }
void SyncTransforms() { Current().SyncTransforms(); }

bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return Current().Raycast(ray, hit, maxDistance, mask, triggers);
}

bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    // The hit is filled in and dropped; the same closest-hit search runs as in the overload that
    // returns it.
    RaycastHit hit;
    return Current().Raycast(ray, hit, maxDistance, mask, triggers);
}

bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
             QueryTriggerInteraction triggers) {
    return Current().Raycast(Ray(origin, direction), hit, maxDistance, mask, triggers);
}

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Current().Raycast(Ray(origin, direction), hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask, QueryTriggerInteraction triggers) {
    return Current().RaycastAll(ray, maxDistance, mask, triggers);
}

bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                QueryTriggerInteraction triggers) {
    return Current().SphereCast(ray, radius, hit, maxDistance, mask, triggers);
}

bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                QueryTriggerInteraction triggers) {
    return Current().SphereCast(Ray(origin, direction), radius, hit, maxDistance, mask, triggers);
}

std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(center, radius, mask, triggers);
}

int OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                          QueryTriggerInteraction triggers) {
    // Passing the span selects the PhysicsWorld overload that writes into the caller's buffer; the
    // one without a span returns a vector.
    return Current().OverlapSphere(center, radius, results, mask, triggers);
}

bool CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    return Current().CheckSphere(center, radius, mask, triggers);
}

}  // namespace Physics
}  // namespace verdant
