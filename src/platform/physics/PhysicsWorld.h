// src/platform/physics/PhysicsWorld.h
// The physics service of a world: keeps the simulation in step with the scene and answers queries.
// Game code normally uses the free functions of Physics.h, which act on the current world's service;
// colliders and bodies find the service themselves (world.GetOrAddService<PhysicsWorld>()).
//
// Each physics step (EngineService::OnPhysicsStep):
//   1. transforms moved since the last step are synced into the simulation (static colliders only
//      when their transform changed), pending MovePosition / MoveRotation are applied;
//   2. the simulation advances by exactly the step's dt, in one substep;
//   3. the poses of awake dynamic bodies are written back into their transforms;
//   4. contacts are delivered: first the exits, then the enters, pairs in the order their colliders
//      joined the simulation.
// Queries see the simulation as of the last sync; SyncTransforms() syncs at once when game code
// moved something and queries it in the same frame.
//
// Interpolated bodies (Rigidbody::SetInterpolation): at the start of each frame (EngineService::
// OnFrameBegin) their transforms are given the simulated pose, so that FixedUpdate, the steps and
// contact calls see it; after the frame's steps (at the start of OnPointer, also on frames without a
// step) they are given the blend of the poses before and after the last step at
// alpha = (time - fixedTime) / fixedDeltaTime, clamped to 0..1. Moves by game code are synced first
// both times, and the module's own writes never count as moves.
//
// Contacts, deliberate choices:
//  - Enter is delivered once per pair of colliders until that pair separates; both sides get it,
//    each with the other side's collider. The receivers are the enabled components of the
//    collider's object and, when different, of its attached body's object.
//  - Trigger contacts need a rigid body on at least one side, collisions a dynamic body: two static
//    colliders never report anything.
//  - When a collider that touches others is disabled, deactivated or removed, the exits of its
//    contacts are delivered at once, so that no zone stays entered for ever. Only live components
//    receive them: a removed or deactivated side gets nothing, the remaining side does.
//  - Collisions have no exit call; their pairs are tracked only so that Enter is not repeated.
//
// Pointer presses (EngineService::OnPointer): when the pointer source reports a press this frame, a
// ray from Camera::main() through the press point (default raycast layers, triggers ignored) picks
// a collider, and OnMouseDown goes to the enabled components of that collider's object only, never
// its parents. Objects on "Ignore Raycast" are never picked: the ray passes through them.
#pragma once

#include "platform/core/EngineService.h"
#include "platform/core/Layers.h"
#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace verdant {

class World;
class Collider;
class Rigidbody;
namespace physics_impl {
class Simulation;
}

/// The physics simulation and scene queries of one world.
class PhysicsWorld final : public EngineService {
public:
    /// The screen point (pixels, origin lower-left) of a primary-pointer press made this frame, or none.
    using PointerSource = std::function<std::optional<Vec2>()>;

    /// Made by World::GetOrAddService.
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnFrameBegin() override;
    void OnPhysicsStep(float fixedDeltaTime) override;
    void OnPointer() override;

    /// Gravity of this world ((0, -9.81, 0) by default).
    Vec3 gravity() const;
    /// Changes gravity; wakes every body.
    void SetGravity(Vec3 g);
    /// Where pointer presses come from (the input module); an empty source turns presses off.
    void SetPointerSource(PointerSource source);
    /// Syncs moved transforms into the simulation now (a step does this on its own).
    void SyncTransforms();

    /// Closest hit along a ray (see Physics::Raycast).
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, LayerMask mask,
                 QueryTriggerInteraction triggers);
    /// Every hit along a ray, nearest first (see Physics::RaycastAll).
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance, LayerMask mask,
                                       QueryTriggerInteraction triggers);
    /// First hit of a moving sphere (see Physics::SphereCast).
    bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, LayerMask mask,
                    QueryTriggerInteraction triggers);
    /// Colliders touching a sphere, nearest first, at most results.size() (see Physics::OverlapSphereNonAlloc).
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask,
                      QueryTriggerInteraction triggers);
    /// Every collider touching a sphere, nearest first (see Physics::OverlapSphere).
    std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers);
    /// True when some collider touches the sphere (see Physics::CheckSphere).
    bool CheckSphere(Vec3 center, float radius, LayerMask mask, QueryTriggerInteraction triggers);

    /// Number of colliders in the simulation.
    int colliderCount() const;
    /// Number of static colliders (no rigid body) in the simulation.
    int staticColliderCount() const;
    /// Number of rigid bodies in the simulation.
    int bodyCount() const;

private:
    friend class Collider;
    friend class Rigidbody;

    std::unique_ptr<physics_impl::Simulation> sim;
    World& home;
    PointerSource pointerSource;
};

}  // namespace verdant
