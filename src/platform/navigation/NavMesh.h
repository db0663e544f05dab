// src/platform/navigation/NavMesh.h
// The walkable surface that bots find their way on, and the questions game code asks about it.
//
// The surface is made from the boxes marked NavMeshWalkable (their upward faces are ground) with the
// NavMeshObstacle boxes cut out of it, shrunk by the agent radius so that an agent's centre staying
// on the surface keeps its body clear of every obstacle. It is built lazily: the first time an agent
// or a query needs it, and again at the next need after a walkable or obstacle was added, removed,
// enabled or disabled. Moving or resizing a box is not noticed: call NavMesh::Build() after that.
// The surface is kept in tiles (settings.tileSize): a rebuild redoes only the tiles near markers
// that came, went, moved or changed, a few milliseconds for one planter; a whole 100 x 100 m garden
// takes about 0.1 s (bench/navigation_bench.cpp). Each build logs one debug line.
// Heights on the surface are those of the walkable faces themselves, not of the voxels.
//
// These functions act on the current world's NavigationWorld service (made when missing).
#pragma once

#include "platform/math/Math.h"

namespace verdant {

/// How the surface is made; read at each build (NavigationWorld::settings).
struct NavMeshSettings {
    float agentRadius = 0.4f;     ///< clearance kept from obstacles and edges, metres
    float agentHeight = 2.0f;     ///< headroom an agent needs, metres
    float agentMaxClimb = 0.4f;   ///< highest step an agent walks up or down, metres
    float agentMaxSlope = 45.0f;  ///< steepest walkable ground, degrees
    float cellSize = 0.2f;        ///< horizontal voxel size; smaller is finer and slower to build
    float cellHeight = 0.1f;      ///< vertical voxel size; steps and headroom are judged to this
    float minRegionArea = 2.0f;   ///< islands of surface smaller than this (square metres) are dropped
    /// Side of one build tile in metres. A rebuild makes again only the tiles near markers that
    /// changed (a few ms each); 0 makes the surface one piece, rebuilt whole every time.
    float tileSize = 16.0f;
    /// How far SetDestination and Warp may move a point to reach the surface, metres.
    float destinationSnapDistance = 5.0f;
};

/// Where a surface query landed.
struct NavMeshHit {
    Vec3 position;                ///< the point on the surface
    float distance = kInfinity;   ///< from the query point to position, metres
    bool hit = false;             ///< true when a point was found
};

/// How far a planned path gets.
enum class NavMeshPathStatus {
    PathComplete,  ///< it ends at the destination
    PathPartial,   ///< the destination cannot be reached: it ends at the nearest reachable point
    PathInvalid,   ///< there is no path
};

namespace NavMesh {
/// Nearest point of the surface within maxDistance metres of source; false (hit.hit false) when none.
bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance);
/// Rebuilds the surface now from the enabled walkables and obstacles; false when nothing is walkable.
bool Build();
}  // namespace NavMesh

}  // namespace verdant
