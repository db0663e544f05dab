// src/platform/navigation/NavMeshAgent.h
// A walker on the navigation surface: give it a destination and it walks there along the shortest
// path, around obstacles, its feet following the surface height.
//
// When it moves: in the NavigationWorld service's animation step, after every Update and routine
// of the frame and before LateUpdate. A destination set in Update is walked toward in that same
// frame, and a camera following in LateUpdate sees where the agent is now.
//
// Paths are planned at once, inside SetDestination (and again after a rebuild of the surface or
// after game code moved the agent's transform), so pathPending() is always false and
// remainingDistance() is meaningful as soon as SetDestination returns. remainingDistance() is the
// length along the path that is left, and 0 when the agent has no path; check SetDestination's
// result to tell "arrived" from "could not go".
//
// Unreachable destinations: a destination off the surface (inside an obstacle, past an edge) is
// moved to the nearest surface point within settings.destinationSnapDistance; one with no surface
// that near is refused (false, the current path is kept). A destination on a part of the surface
// that cannot be reached from the agent gives a partial path to the nearest reachable point
// (pathStatus() PathPartial) and SetDestination returns true; destination() tells where it ends.
//
// Walking: the agent speeds up at `acceleration` toward the next corner of its path, at most to
// `speed`; with autoBraking it slows down in time to stop where the path has stoppingDistance
// left, then stands with its path kept (hasPath() true, velocity() zero) until ResetPath or a new
// destination.
//
// Keeping clear: an agent with obstacleAvoidance on steers around the other agents and the
// NavMeshBody circles (the player) within a dozen radii of it, picking each step, among the
// velocities that stay clear of their circles as they move now and of the walls near it, the one
// closest to where its path leads; an agent with nobody near walks its path exactly as above. After
// every agent moved, circles that still overlap are pushed apart along the surface (two agents share
// the push; a body, or an agent with obstacleAvoidance off, never yields). An agent whose end point
// is taken by another that stands there gets as close as it can and waits (its remainingDistance
// stays above its stopping distance).
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"

#include <memory>
#include <vector>

namespace verdant {

class NavigationWorld;
namespace detail {
class AgentMotion;
}

/// Walks its object over the navigation surface toward a destination.
class NavMeshAgent : public Component {
public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed = 3.5f;            ///< top speed, metres per second
    float acceleration = 8.0f;     ///< speeding up and braking, metres per second squared
    float angularSpeed = 120.0f;   ///< turning speed with updateRotation, degrees per second
    float stoppingDistance = 0.0f; ///< stops when this much of the path is left, metres
    bool autoBraking = true;       ///< slows down before the end of the path instead of stopping dead
    bool updateRotation = true;    ///< turns the object (about the vertical) toward where it walks
    bool isStopped = false;        ///< while true the agent brakes and stands, keeping its path
    float radius = 0.4f;           ///< half its body's width: others keep this far from its centre, metres
    bool obstacleAvoidance = true; ///< steers around and yields to the others; off, it walks its path straight through

    /// Plans a path to target and starts walking; false when there is no surface near target or under the agent.
    bool SetDestination(Vec3 target);
    /// Moves the agent at once to the surface point nearest position, dropping its path; false when none
    /// is near or the agent is disabled.
    bool Warp(Vec3 position);
    /// Drops the path; the agent stands still where it is.
    void ResetPath();

    /// Where the current path ends (the destination moved onto the surface), or the agent's position without a path.
    Vec3 destination() const;
    /// Always false: paths are planned inside SetDestination.
    bool pathPending() const { return false; }
    /// True while the agent has a path (also after arriving, until ResetPath).
    bool hasPath() const;
    /// Length along the path left to walk, metres; 0 without a path.
    float remainingDistance() const;
    /// How the current path ends; PathInvalid without a path.
    NavMeshPathStatus pathStatus() const;
    /// The agent's velocity over the last step, metres per second.
    Vec3 velocity() const;
    /// True when the agent stands on the surface (false before the surface exists or when placed far from it).
    bool isOnNavMesh() const;
    /// The next corner the agent walks toward (its position without a path).
    Vec3 steeringTarget() const;
    /// The agent's position followed by the corners of its path up to its end.
    std::vector<Vec3> pathCorners() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationWorld;

    /// A walking step of dt seconds in three phases (called by the service, each for every agent in
    /// turn): the speed and direction its path asks for; the move (along the path, or the velocity
    /// chosen around the others); and, after the others were pushed apart, velocity and transform.
    bool BeginStep(float dt);
    void MoveStep(float dt);
    void EndStep(float dt);
    /// Brings the agent onto the current surface when it was rebuilt or its transform was moved.
    bool Sync();

    NavigationWorld* navigation = nullptr;
    std::unique_ptr<detail::AgentMotion> motion;
};

}  // namespace verdant
