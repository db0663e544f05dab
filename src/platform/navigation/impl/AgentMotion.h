// src/platform/navigation/impl/AgentMotion.h
// Private to the navigation module: what an agent keeps between frames, the Detour corridor of
// polygons it walks through and the straightened corners of its path.
#pragma once

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"

#include <DetourLocalBoundary.h>
#include <DetourPathCorridor.h>

#include <cstdint>
#include <vector>

namespace verdant::detail {

/// Walking state of one agent.
class AgentMotion {
public:
    /// Corners looked ahead each step; past them the remaining distance runs straight to the end.
    static constexpr int kMaxCorners = 32;

    AgentMotion();

    dtPathCorridor corridor;       // polygons from the agent's own to the path's end
    uint64_t surfaceVersion = 0;   // the surface the corridor belongs to (0: none yet)
    bool onMesh = false;
    bool warnedOffMesh = false;
    bool hasPath = false;
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    Vec3 requested;                // destination as asked, planned again after a rebuild
    Vec3 end;                      // where the path ends, on the surface
    Vec3 position;                 // last position written to the transform
    float speed = 0.0f;            // along the path
    Vec3 velocity;
    std::vector<Vec3> corners;     // next corners, the last one the end when it is near enough
    float remaining = 0.0f;        // path length left

    // One step, filled in by its phases (see NavigationWorld::OnAnimate).
    bool stepping = false;         // on the surface and taking part in this step
    Vec3 stepStart;                // position when the step began
    float travel = 0.0f;           // metres it may walk along its path this step
    float cruise = 0.0f;           // speed it wants now, braking for the end counted
    Vec3 desiredVelocity;          // along the path toward the next corner at `cruise`
    bool steered = false;          // others are near: it walks steerVelocity instead of its path
    Vec3 steerVelocity;            // chosen around the others
    bool pushed = false;           // moved out of someone's way after walking
    dtLocalBoundary boundary;      // walls near it, for steering around the others
    bool boundaryValid = false;    // boundary was gathered on the current surface
};

}  // namespace verdant::detail
