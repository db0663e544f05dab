// src/platform/navigation/impl/Surface.h
// Private to the navigation module: the Detour navigation mesh, its query object and the Recast
// build that makes the mesh from boxes. Only the module's .cpp files include this.
#pragma once

#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/impl/GroundHeights.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace verdant::detail {

/// A box in world space: its eight corners, corner i at local (i&1 ? +x : -x, i&2 ? +y : -y, i&4 ? +z : -z),
/// and the world directions of its local axes (which say where "up" is even for a flat box).
struct WorldBox {
    std::array<Vec3, 8> corners;
    std::array<Vec3, 3> axes;
    const void* source = nullptr;  // the marker it came from, to tell what changed between builds
};

/// World-space bounds of something that changed since the last build.
struct Bounds {
    Vec3 lo, hi;
};

/// What one build made.
struct SurfaceStats {
    int polygons = 0;
    int tiles = 0;         // tiles with surface
    int rebuiltTiles = 0;  // tiles made again by this build
};

/// The built surface and the objects that answer questions about it.
class Surface {
public:
    Surface();
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    /// Makes the surface from the boxes; false (and no surface) when nothing is walkable. While the tile
    /// grid stays the same, only the tiles near boxes that came, went or changed are made again.
    bool Build(const std::vector<WorldBox>& walkables, const std::vector<WorldBox>& obstacles,
               const NavMeshSettings& settings, SurfaceStats& stats);
    /// Drops the surface.
    void Clear();
    /// True when a surface exists.
    bool Ready() const { return mesh != nullptr; }

    /// Nearest surface point to p within maxDistance (straight-line); ref is its polygon.
    bool Nearest(Vec3 p, float maxDistance, dtPolyRef& ref, Vec3& point) const;
    /// The surface point nearest goal among those that can be walked to from start.
    bool NearestReachable(dtPolyRef startRef, Vec3 startPos, Vec3 goal, dtPolyRef& ref, Vec3& point);
    /// A point Detour placed on the surface, lowered or raised onto the walkable face it stands on.
    Vec3 OnGround(Vec3 p) const { return Vec3(p.x, heights.At(p.x, p.z, p.y, heightTolerance), p.z); }

    /// The query object (valid while Ready()).
    dtNavMeshQuery& query() const { return *navQuery; }
    /// The filter every query uses: all walkable polygons, equal cost.
    const dtQueryFilter& filter() const { return queryFilter; }
    /// Scratch room for planning paths, sized to the longest corridor an agent keeps.
    std::vector<dtPolyRef>& pathScratch() { return scratch; }
    /// Polygons in the surface.
    int polygonCount() const { return polys; }

    /// Longest path an agent keeps, in polygons.
    static constexpr int kMaxPathPolys = 1024;

private:
    /// The tile grid; a build may keep tiles only while it stays the same.
    struct Layout {
        NavMeshSettings settings;
        float originX = 0.0f, originZ = 0.0f;
        int tileCells = 0, border = 0, tilesX = 0, tilesZ = 0;
        bool operator==(const Layout& o) const;
    };
    /// Bounds of the boxes that came, went or changed since the last build; remembers these boxes.
    std::vector<Bounds> Changes(const std::vector<WorldBox>& walkables, const std::vector<WorldBox>& obstacles);

    struct MeshDeleter {
        void operator()(dtNavMesh* m) const;
    };
    struct QueryDeleter {
        void operator()(dtNavMeshQuery* q) const;
    };

    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> navQuery;
    dtQueryFilter queryFilter;
    std::vector<dtPolyRef> scratch;
    Layout layout;
    std::vector<std::pair<WorldBox, bool>> lastSources;  // boxes of the last build, walkable or not
    GroundHeights heights;
    float heightTolerance = 0.5f;
    int polys = 0;
};

/// Detour float triples to and from our vectors.
inline Vec3 ToVec3(const float* f) { return Vec3(f[0], f[1], f[2]); }
inline void ToFloats(Vec3 v, float* f) {
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}

}  // namespace verdant::detail
