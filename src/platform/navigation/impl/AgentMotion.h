// src/platform/navigation/impl/AgentMotion.h
// Private to the navigation module: what an agent keeps between frames, the Detour corridor of
// polygons it walks through and the straightened corners of its path.
#pragma once

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"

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
};

}  // namespace verdant::detail
