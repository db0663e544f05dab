// src/platform/physics/Physics.h
// Scene queries on the current world's physics, and the one include for game code:
//   if (Physics::Raycast(ray, hit, 100.0f, groundMask)) MoveTo(hit.point);
//   int n = Physics::OverlapSphereNonAlloc(player, 2.0f, buffer);   // nearest first, capped
//
// Two families with different defaults, on purpose:
//  - Casts (Raycast, RaycastAll, SphereCast) look at the default raycast layers (every layer but
//    "Ignore Raycast") and ignore triggers unless asked (QueryTriggerInteraction::Collide): the big
//    approach zones around the shop and the plots are triggers, and they must not swallow taps on the
//    ground or stop the camera. A cast never reports a collider it starts inside (a ray from within a
//    collider, a sphere that already overlaps one where it starts): the camera's wall check starts at
//    the player, inside the player's own capsule.
//  - Overlaps (OverlapSphere, OverlapSphereNonAlloc, CheckSphere) look at every layer and find
//    triggers too unless told otherwise. Their results are ordered by distance from the sphere's centre
//    to the collider's nearest point (0 for a centre inside it), nearest first; equal distances keep
//    the order in which the colliders joined the simulation. The NonAlloc form fills at most the
//    buffer's size, so a full buffer holds the nearest colliders.
// An infinite maxDistance reaches to the end of the scene. Queries see the simulation as of the last
// physics step or SyncTransforms call.
#pragma once

#include "platform/core/Layers.h"
#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/Rigidbody.h"

#include <span>
#include <vector>

namespace verdant::Physics {

/// Gravity of the current world ((0, -9.81, 0) by default).
Vec3 gravity();
/// Changes the current world's gravity.
void SetGravity(Vec3 g);
/// Syncs moved transforms into the simulation now, for queries in the same frame as the move.
void SyncTransforms();

/// Closest collider along the ray within maxDistance.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
/// True when the ray hits anything within maxDistance.
bool Raycast(const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
/// Closest collider along a ray from origin in direction (need not be unit length).
bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
             LayerMask mask = kDefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
/// True when a ray from origin in direction hits anything within maxDistance.
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
/// Every collider along the ray within maxDistance, nearest first, one hit per collider.
std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                   QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

/// First collider a sphere of radius hits when its centre moves along the ray by up to maxDistance;
/// hit.distance is how far the centre moved, hit.point the touching point on the collider.
bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                LayerMask mask = kDefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
/// SphereCast from origin in direction.
bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                LayerMask mask = kDefaultRaycastLayers, QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

/// Every collider touching the sphere, nearest first.
std::vector<Collider*> OverlapSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
/// The nearest colliders touching the sphere, at most results.size() of them, written to results; returns the count.
int OverlapSphereNonAlloc(Vec3 center, float radius, std::span<Collider*> results, LayerMask mask = kAllLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
/// True when some collider touches the sphere.
bool CheckSphere(Vec3 center, float radius, LayerMask mask = kAllLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

}  // namespace verdant::Physics
