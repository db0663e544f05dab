/*
 * Connects one world's frame loop to its Bullet-based simulation and turns pointer presses into
 * OnMouseDown calls. In a frame, OnFrameBegin restores the simulated poses, OnPhysicsStep advances
 * and reports contacts, and OnPointer then shows blended poses before it handles a press. Queries
 * and settings are handed straight to the simulation, which holds the physics state; this class
 * itself keeps just its world and the pointer source.
 */
#include "platform/physics/PhysicsWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/impl/Simulation.h"
#include "platform/render/Camera.h"

namespace verdant {

// The simulation is built from the parameter and not from home, because sim is declared first and
// home is not yet bound at that point.
PhysicsWorld::PhysicsWorld(World& world) : sim(std::make_unique<physics_impl::Simulation>(world)), home(world) {}

// Defaulted here because unique_ptr needs the complete Simulation type to delete it, and the
// header only declares that type.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float fixedDeltaTime) {
    sim->Step(fixedDeltaTime);
    // Delivery waits until Step has returned, so contact handlers see the result of the whole
    // step.
    sim->DeliverContacts();
}

void PhysicsWorld::OnFrameBegin() { sim->ShowSimulatedPoses(); }

void PhysicsWorld::OnPointer() {
    // The first call after the frame's physics steps (or where they would be): interpolated bodies
    // show their blend from here to the end of the frame.
    const FrameClock& clock = home.clock();
    // With time 1.03, fixedTime 1.02 and a step of 0.02, the blend factor is 0.5: halfway between
    // the last two poses. The second test also guards the division against a zero step.
    if (sim->interpolatedCount() > 0 && clock.fixedDeltaTime > 0.0f) {
        sim->ShowBlendedPoses(static_cast<float>((clock.time - clock.fixedTime) / clock.fixedDeltaTime));
    }
    // This check comes after the blending, which has to happen even when no input is connected.
    // Calling an empty std::function would throw.
    if (!pointerSource) return;
    std::optional<Vec2> press = pointerSource();
    if (!press) return;
    // Camera::main() looks in the current world; the press belongs to this one.
    Camera* camera = nullptr;
    // The first enabled camera tagged MainCamera wins; further ones are not considered. Without
    // one the press is dropped.
    for (Camera* c : home.FindObjectsOfType<Camera>()) {
        if (c->enabled() && c->CompareTag("MainCamera")) {
            camera = c;
            break;
        }
    }
    if (!camera) return;
    sim->Sync();  // objects moved by code since the last step are tapped where they are seen
    RaycastHit hit;
    // The far clip plane limits the ray's length, so a press does not reach colliders far beyond
    // what the camera draws.
    if (!sim->Raycast(camera->ScreenPointToRay(*press), hit, camera->farClipPlane, kDefaultRaycastLayers,
                      QueryTriggerInteraction::Ignore)) {
        return;
    }
    GameObject& target = hit.collider->gameObject();
    if (target.layer() == kIgnoreRaycastLayer) return;
    // Index loop: a call may add components, or remove the object (its components then read removed).
    for (size_t i = 0; i < target.Components().size(); ++i) {
        Component* c = target.Components()[i].get();
        // The size is read again on each pass, so a component appended by an earlier OnMouseDown
        // still gets this press. The state is tested just before each call because an earlier
        // handler may have disabled or removed this component.
        if (!c->IsDestroyed() && c->isActiveAndEnabled()) c->OnMouseDown();
    }
}

Vec3 PhysicsWorld::gravity() const { return sim->gravity(); }

void PhysicsWorld::SetGravity(Vec3 g) { sim->SetGravity(g); }

// A new source is first asked at the next OnPointer.
void PhysicsWorld::SetPointerSource(PointerSource source) { pointerSource = std::move(source); }

void PhysicsWorld::SyncTransforms() { sim->Sync(); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggerInteraction triggers) {
    return sim->Raycast(ray, hit, maxDistance, mask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                                 QueryTriggerInteraction triggers) {
    return sim->RaycastAll(ray, maxDistance, mask, triggers);
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                              QueryTriggerInteraction triggers) {
    return sim->SphereCast(ray, radius, hit, maxDistance, mask, triggers);
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                                QueryTriggerInteraction triggers) {
    return sim->OverlapSphere(center, radius, results, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, LayerMask mask,
                                                   QueryTriggerInteraction triggers) {
    return sim->OverlapSphereAll(center, radius, mask, triggers);
}

bool PhysicsWorld::CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers) {
    return sim->CheckSphere(center, radius, mask, triggers);
}

int PhysicsWorld::colliderCount() const { return sim->colliderCount(); }
int PhysicsWorld::staticColliderCount() const { return sim->staticCount(); }
int PhysicsWorld::bodyCount() const { return sim->bodyCount(); }

}  // namespace verdant
