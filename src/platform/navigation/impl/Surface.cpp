/*
 * Turns world-space boxes into a Detour navigation mesh with Recast, then answers nearest-point
 * queries on it. Build compares the boxes with those of the previous call, settles the settings,
 * prepares triangles, lays out a tile grid and sends each tile that needs it through BuildTile.
 * When the grid is unchanged, the mesh and its query object are kept and just the touched tiles
 * are replaced; otherwise both are made anew. Mesh, query, layout and ground heights belong
 * together, so Clear drops them as one. Nearest and NearestReachable return false until a Build
 * has succeeded.
 */
#include "platform/navigation/impl/Surface.h"

#include "platform/log/Log.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace verdant::detail {
namespace {

// BuildTile sets this bit on walkable polygons and the query filter asks for it, so both must use
// the same value or searches find nothing.
constexpr unsigned short kWalkFlag = 1;
// Size of the node pool the query object searches with; a path search that runs out of nodes ends
// with a partial result.
constexpr int kSearchNodes = 8192;
// Beyond this many cells in one piece (about 400 x 400 m at 0.2 m cells) the build goes by tiles.
constexpr long long kMaxSingleTileCells = 2048LL * 2048LL;
// Tile side used when no tileSize is set and the area passes kMaxSingleTileCells; at 0.25 m cells
// it gives tiles of 128 cells.
constexpr float kAutoTileMetres = 32.0f;
constexpr long long kMaxCells = 32768LL * 32768LL;

/// Passes Recast's warnings and errors to our log.
class BuildContext : public rcContext {
public:
    BuildContext() : rcContext(true) { enableTimer(false); }

protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        // Progress messages are dropped. The length is clamped below because a negative int cast
        // to size_t would become a huge count.
        if (category == RC_LOG_PROGRESS) return;
        Log::Warning("[NavigationWorld] Recast: " + std::string(msg, static_cast<size_t>(std::max(len, 0))));
    }
};

/// Recast's heap objects, freed with Recast's own functions.
struct HeightfieldFree {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactFree {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursFree {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshFree {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailFree {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

/// A box ready for Recast: triangles with their area ids, its bounds and (for obstacles) its footprint.
struct PreparedBox {
    // Corners keep the order of WorldBox, so the indices in tris are corner numbers from 0 to 7.
    float verts[8 * 3];
    int tris[12 * 3];
    unsigned char areas[12];
    Vec3 lo, hi;                  // world bounds
    // Stays empty for walkable boxes, since BuildTile marks footprints for obstacles alone.
    std::vector<float> footprint; // convex hull of the corners seen from above, (x, y, z) triples
};

// Twice the signed area of triangle o, a, b in the xz plane. The sign tells which way the path
// turns at a and zero means a straight line or repeated points: (0,0), (1,0), (1,1) gives 1 * 1 -
// 0 * 1 = 1.
float Cross2(const Vec3& o, const Vec3& a, const Vec3& b) {
    return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
}

/// Convex hull in the xz plane (monotone chain).
std::vector<float> FootprintOf(const WorldBox& box) {
    std::vector<Vec3> pts(box.corners.begin(), box.corners.end());
    std::sort(pts.begin(), pts.end(),
              [](const Vec3& a, const Vec3& b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    // Two slots for each point leave room for both chains and the closing point.
    std::vector<Vec3> hull(pts.size() * 2);
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && Cross2(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f) --k;
        hull[k++] = pts[i];
    }
    // The second chain walks back from the point before the last, which is already on the hull.
    // The bound lower = k + 1 keeps its pops from eating into the first chain. An upright box has
    // four pairs of corners with equal x and z; the zero cross products pop the repeats, so four
    // points (12 floats) remain.
    for (size_t i = pts.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && Cross2(hull[k - 2], hull[k - 1], pts[i - 1]) <= 0.0f) --k;
        hull[k++] = pts[i - 1];
    }
    if (k > 0) --k;  // the last point repeats the first
    std::vector<float> out;
    for (size_t i = 0; i < k; ++i) {
        out.push_back(hull[i].x);
        out.push_back(hull[i].y);
        out.push_back(hull[i].z);
    }
    return out;
}

/// Triangles of a box; the faces that look up steeply enough are walkable when the box is.
PreparedBox Prepare(const WorldBox& box, bool walkable, float maxSlopeDegrees) {
    PreparedBox p{};
    // Bounds start at a real corner, so no sentinel values are needed before the min and max
    // below.
    p.lo = p.hi = box.corners[0];
    for (int i = 0; i < 8; ++i) {
        const Vec3& c = box.corners[static_cast<size_t>(i)];
        ToFloats(c, &p.verts[i * 3]);
        p.lo = glm::min(glm::vec3(p.lo), glm::vec3(c));
        p.hi = glm::max(glm::vec3(p.hi), glm::vec3(c));
    }
    // A face is walkable when its unit normal's y is at least this cosine; a limit of 45 degrees
    // gives about 0.707, and a face exactly at the limit counts.
    const float minUp = std::cos(maxSlopeDegrees * kDeg2Rad);
    int t = 0;
    for (int axis = 0; axis < 3; ++axis) {
        // Corner numbers are bit masks, so a is the bit of the face's own axis and b and c are
        // those of the other two. For axis 1 and side 1, a = 2, b = 4 and c = 1, which gives
        // corners 2, 6, 7, 3: the +y face.
        const int b = 1 << ((axis + 1) % 3), c = 1 << ((axis + 2) % 3), a = 1 << axis;
        for (int side = 0; side < 2; ++side) {
            const int base = side ? a : 0;
            // Neighbours in q differ by one bit, so the order runs round the edge of the face and
            // the quad splits into triangles q0 q1 q2 and q0 q2 q3.
            const int q[4] = {base, base | b, base | b | c, base | c};
            const Vec3& c0 = box.corners[static_cast<size_t>(q[0])];
            // Outward: the face's normal turned to point along the box axis on this side. The axis
            // comes from the transform, so a flat box (zero size on that axis) still knows its up.
            Vec3 n = Cross(box.corners[static_cast<size_t>(q[1])] - c0, box.corners[static_cast<size_t>(q[3])] - c0);
            if (Dot(n, box.axes[static_cast<size_t>(axis)]) * (side ? 1.0f : -1.0f) < 0.0f) n = -glm::vec3(n);
            const float len = n.Magnitude();
            // A face with no area has len 0 and is not walkable; testing len first also avoids
            // dividing by zero.
            const bool up = walkable && len > 0.0f && n.y / len >= minUp;
            for (int tri = 0; tri < 2; ++tri) {
                // Both sides of an axis use the same corner order, so the winding does not tell
                // outward from inward. The area id carries that answer from n instead.
                p.tris[t * 3 + 0] = q[0];
                p.tris[t * 3 + 1] = q[tri + 1];
                p.tris[t * 3 + 2] = q[tri + 2];
                p.areas[t] = up ? RC_WALKABLE_AREA : RC_NULL_AREA;
                ++t;
            }
        }
    }
    if (!walkable) p.footprint = FootprintOf(box);
    return p;
}

// Compares x and z only, and touching edges count. Height is left out because Build takes each
// tile's height range from the boxes that pass this test.
bool Overlaps(const PreparedBox& box, const float* bmin, const float* bmax) {
    return box.lo.x <= bmax[0] && box.hi.x >= bmin[0] && box.lo.z <= bmax[2] && box.hi.z >= bmin[2];
}

/// Runs the Recast pipeline over one tile's bounds (border included in cfg) and packs Detour data.
bool BuildTile(BuildContext& ctx, const rcConfig& cfg, const std::vector<PreparedBox>& walk,
               const std::vector<PreparedBox>& block, int tileX, int tileY, unsigned char*& data, int& dataSize,
               int& polyCount) {
    // Cleared first so the caller can tell the outcomes apart: true with null data is a tile
    // without surface, false is a failure.
    data = nullptr;
    dataSize = 0;
    polyCount = 0;

    std::unique_ptr<rcHeightfield, HeightfieldFree> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return false;
    }
    bool anyWalk = false;
    // Both lists go into one heightfield, obstacles with null areas. Comparing the list's address
    // tells whether any ground was among them, since obstacles alone make no surface.
    for (const auto* list : {&walk, &block}) {
        for (const PreparedBox& b : *list) {
            if (!Overlaps(b, cfg.bmin, cfg.bmax)) continue;
            anyWalk = anyWalk || list == &walk;
            if (!rcRasterizeTriangles(&ctx, b.verts, 8, b.tris, b.areas, 12, *solid, cfg.walkableClimb)) return false;
        }
    }
    if (!anyWalk) return true;  // an empty tile

    // The first filter can make a low obstacle's top walkable when it is within walkableClimb of
    // the ground beside it; marking the footprints further down takes that back.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactFree> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    // The compact field holds what the later steps need, so the larger one is freed early to keep
    // peak memory down.
    solid.reset();

    // Obstacles are solid all through: their whole footprint goes, from just below their base
    // (so that a step up onto a low block is no way over it) to their top (which is never ground).
    // Marked before erosion, so the agent radius is kept around them too.
    const float climb = static_cast<float>(cfg.walkableClimb) * cfg.ch;
    for (const PreparedBox& b : block) {
        // Fewer than nine floats means fewer than three hull points: a box that is a line or a
        // point from above, which encloses no area to mark.
        if (!Overlaps(b, cfg.bmin, cfg.bmax) || b.footprint.size() < 9) continue;
        // With a base at 0, a top at 1, a climb of 0.4 and cells 0.2 high, the marked range runs
        // from -0.4 to 1.2.
        rcMarkConvexPolyArea(&ctx, b.footprint.data(), static_cast<int>(b.footprint.size() / 3), b.lo.y - climb,
                             b.hi.y + cfg.ch, RC_NULL_AREA, *chf);
    }
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return false;
    // Region building floods along this distance field, so it has to come after the last change to
    // the areas and before rcBuildRegions.
    if (!rcBuildDistanceField(&ctx, *chf)) return false;
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return false;

    std::unique_ptr<rcContourSet, ContoursFree> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return false;
    std::unique_ptr<rcPolyMesh, PolyMeshFree> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh)) return false;
    std::unique_ptr<rcPolyMeshDetail, DetailFree> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh || !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        return false;
    }
    // Ground was there but none was left after filtering, marking and erosion. That is an empty
    // tile, not an error.
    if (pmesh->npolys == 0) return true;
    // Polygons store vertex indices as 16-bit values with 0xffff reserved for "none". Testing here
    // lets the warning name a remedy.
    if (pmesh->nverts >= 0xffff) {
        Log::Warning("[NavigationWorld] a surface tile has too many vertices; use smaller tiles");
        return false;
    }
    // rcBuildPolyMesh leaves the flags at zero, and the query filter skips polygons without
    // kWalkFlag.
    for (int i = 0; i < pmesh->npolys; ++i) {
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // The agent's sizes go back from whole cells to metres, so Detour gets the rounded values the
    // tile was built with: a height of 1.7 in 0.2 cells becomes 9 cells, or 1.8.
    params.walkableHeight = static_cast<float>(cfg.walkableHeight) * cfg.ch;
    params.walkableRadius = static_cast<float>(cfg.walkableRadius) * cfg.cs;
    params.walkableClimb = climb;
    params.tileX = tileX;
    params.tileY = tileY;
    // The polygon mesh's bounds no longer include the border, unlike cfg.bmin and cfg.bmax, so the
    // tile sits exactly on its grid place.
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    // On success data is a block from Detour's allocator, and it is the caller's to hand to a mesh
    // or free with dtFree.
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        Log::Warning("[NavigationWorld] could not pack a surface tile");
        return false;
    }
    polyCount = pmesh->npolys;
    return true;
}

/// Settings a build can work with; bad values fall back to the defaults with a warning.
NavMeshSettings Sanitised(const NavMeshSettings& in) {
    NavMeshSettings s = in;
    const NavMeshSettings d;
    auto fix = [](float& v, float lo, float hi, float fallback, const char* name) {
        // Written as a negated range test so that NaN, which fails both comparisons, is replaced
        // too.
        if (!(v >= lo && v <= hi)) {
            Log::Warning(std::string("[NavigationWorld] setting ") + name + " out of range, using " +
                         std::to_string(fallback));
            v = fallback;
        }
    };
    fix(s.cellSize, 0.01f, 10.0f, d.cellSize, "cellSize");
    fix(s.cellHeight, 0.01f, 10.0f, d.cellHeight, "cellHeight");
    fix(s.agentRadius, 0.0f, 50.0f, d.agentRadius, "agentRadius");
    // The lower limit is three cells, so cellHeight must be settled first. With cells 0.5 high the
    // minimum is 1.5, and the fallback is raised to it when the default is lower.
    fix(s.agentHeight, 3.0f * s.cellHeight, 100.0f, std::max(d.agentHeight, 3.0f * s.cellHeight), "agentHeight");
    fix(s.agentMaxClimb, 0.0f, 100.0f, d.agentMaxClimb, "agentMaxClimb");
    fix(s.agentMaxSlope, 0.0f, 89.0f, d.agentMaxSlope, "agentMaxSlope");
    fix(s.minRegionArea, 0.0f, 1.0e4f, d.minRegionArea, "minRegionArea");
    // Zero is a valid value here: it leaves the choice between one tile and many to Build.
    fix(s.tileSize, 0.0f, 1.0e4f, 0.0f, "tileSize");
    // Caps the radius at 250 cells: 10 m with 0.02 m cells would be 500 cells, so it becomes 5 m.
    if (s.agentRadius / s.cellSize > 250.0f) s.agentRadius = 250.0f * s.cellSize;
    return s;
}

}  // namespace

// Detour's objects come from its own allocator and must go back through it. Freeing the mesh also
// frees the tile data added with DT_TILE_FREE_DATA.
void Surface::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void Surface::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }

Surface::Surface() {
    queryFilter.setIncludeFlags(kWalkFlag);
    queryFilter.setExcludeFlags(0);
}

Surface::~Surface() = default;

// Matches boxes to the previous call's by source pointer and gathers the bounds of the
// differences. It overwrites the record it compares with, so it must run exactly once for each
// Build.
std::vector<Bounds> Surface::Changes(const std::vector<WorldBox>& walkables, const std::vector<WorldBox>& obstacles) {
    auto boundsOf = [](const WorldBox& b) {
        Bounds out{b.corners[0], b.corners[0]};
        for (const Vec3& c : b.corners) {
            out.lo = glm::min(glm::vec3(out.lo), glm::vec3(c));
            out.hi = glm::max(glm::vec3(out.hi), glm::vec3(c));
        }
        return out;
    };
    std::unordered_map<const void*, size_t> before;
    // If several boxes share a source, the last index wins; the earlier ones are then reported as
    // gone, which costs extra tile work but misses no change.
    for (size_t i = 0; i < lastSources.size(); ++i) before[lastSources[i].first.source] = i;
    std::vector<char> kept(lastSources.size(), 0);
    std::vector<Bounds> changed;
    std::vector<std::pair<WorldBox, bool>> now;
    for (const auto* list : {&walkables, &obstacles}) {
        const bool walkable = list == &walkables;
        for (const WorldBox& box : *list) {
            now.emplace_back(box, walkable);
            const auto it = before.find(box.source);
            if (it != before.end()) {
                const auto& [old, wasWalkable] = lastSources[it->second];
                kept[it->second] = 1;
                // The comparison is exact, so the smallest move counts, and so does a switch
                // between walkable and obstacle.
                if (old.corners == box.corners && wasWalkable == walkable) continue;
                // A changed box reports its old place as well as its new one; otherwise the tiles
                // it left would keep its shape.
                changed.push_back(boundsOf(old));
            }
            changed.push_back(boundsOf(box));
        }
    }
    // Boxes no entry claimed have disappeared, and the ground they shaped must be redone.
    for (size_t i = 0; i < lastSources.size(); ++i) {
        if (!kept[i]) changed.push_back(boundsOf(lastSources[i].first));
    }
    lastSources = std::move(now);
    return changed;
}

void Surface::Clear() {
    // The query holds a pointer to the mesh, so it goes first. lastSources is kept, because
    // without a mesh the next Build redoes every tile anyway.
    navQuery.reset();
    mesh.reset();
    heights.Clear();
    layout = Layout{};
    polys = 0;
}

// Floats are compared exactly, as any difference shifts or reshapes tiles. If a new walkable moves
// the smallest x or z, the origin differs and the whole mesh is rebuilt.
bool Surface::Layout::operator==(const Layout& o) const {
    const NavMeshSettings& a = settings;
    const NavMeshSettings& b = o.settings;
    return originX == o.originX && originZ == o.originZ && tileCells == o.tileCells && border == o.border &&
           tilesX == o.tilesX && tilesZ == o.tilesZ && a.agentRadius == b.agentRadius &&
           a.agentHeight == b.agentHeight && a.agentMaxClimb == b.agentMaxClimb && a.agentMaxSlope == b.agentMaxSlope &&
           a.cellSize == b.cellSize && a.cellHeight == b.cellHeight && a.minRegionArea == b.minRegionArea &&
           a.tileSize == b.tileSize;
}

bool Surface::Build(const std::vector<WorldBox>& walkables, const std::vector<WorldBox>& obstacles,
                    const NavMeshSettings& requested, SurfaceStats& stats) {
    stats = SurfaceStats{};
    // Runs ahead of the early return so that the record of boxes is up to date even when nothing
    // is walkable.
    const std::vector<Bounds> changed = Changes(walkables, obstacles);
    if (walkables.empty()) {
        Clear();
        return false;
    }
    const NavMeshSettings s = Sanitised(requested);

    std::vector<PreparedBox> walk, block;
    walk.reserve(walkables.size());
    block.reserve(obstacles.size());
    for (const WorldBox& b : walkables) walk.push_back(Prepare(b, true, s.agentMaxSlope));
    for (const WorldBox& b : obstacles) block.push_back(Prepare(b, false, s.agentMaxSlope));

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding favours the stricter agent: height and radius go up, climb goes down. With 0.2
    // cells, a radius of 0.5 becomes 3 cells and a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 0.6f;  // cells; more cuts obstacle corners into the agent radius
    // Region sizes are given in square metres and Recast counts cells, hence the division by a
    // cell's area: 2 square metres at 0.25 m cells is 32 cells.
    cfg.minRegionArea = static_cast<int>(s.minRegionArea / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(16.0f / (cfg.cs * cfg.cs));
    // Six is the most vertices Detour accepts in a polygon.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    // The tile grid covers the walkables seen from above; heights are found per tile.
    Layout next;
    next.settings = s;
    Vec3 lo = walk[0].lo, hi = walk[0].hi;
    for (const PreparedBox& b : walk) {
        lo = glm::min(glm::vec3(lo), glm::vec3(b.lo));
        hi = glm::max(glm::vec3(hi), glm::vec3(b.hi));
    }
    next.originX = lo.x;
    next.originZ = lo.z;
    // At least one cell, so an area of zero width still gets a tile. The counts are long long so
    // that their product below cannot overflow an int.
    const long long gridW = std::max(1LL, static_cast<long long>(std::ceil((hi.x - lo.x) / cfg.cs)));
    const long long gridH = std::max(1LL, static_cast<long long>(std::ceil((hi.z - lo.z) / cfg.cs)));
    if (gridW * gridH > kMaxCells) {
        Log::Error("[NavigationWorld] the walkable area is too large to build (" + std::to_string(gridW) + " x " +
                   std::to_string(gridH) + " cells)");
        Clear();
        return false;
    }
    float tileMetres = s.tileSize;
    // A set tileSize takes precedence. Without one, 600 x 600 m at 0.25 m cells is 2400 x 2400 =
    // 5,760,000 cells, over the limit of 4,194,304, so 32 m tiles are used.
    if (tileMetres <= 0.0f && gridW * gridH > kMaxSingleTileCells) tileMetres = kAutoTileMetres;
    if (tileMetres > 0.0f) {
        next.tileCells = std::max(8, static_cast<int>(std::ceil(tileMetres / cfg.cs)));
        // The padding lets a tile see the geometry just past its edge, so erosion and contours
        // there agree with its neighbour's. It must cover the agent radius; a radius of 3 cells
        // gives 6.
        next.border = cfg.walkableRadius + 3;
    } else {
        // The single tile is a square with the longer side, so both tile counts below come out as
        // 1.
        next.tileCells = static_cast<int>(std::max(gridW, gridH));
        next.border = 0;  // one tile has no neighbours to match
    }
    // Division rounded up: 2400 cells in tiles of 128 make 19 columns.
    next.tilesX = static_cast<int>((gridW + next.tileCells - 1) / next.tileCells);
    next.tilesZ = static_cast<int>((gridH + next.tileCells - 1) / next.tileCells);
    // Tiles and polygons share 22 bits of a 32-bit polygon reference. A grid of 19 x 19 = 361
    // tiles rounds up to 512, which takes 9 bits and leaves 13, or 8192 polygons a tile. The limit
    // of 14 keeps at least 8 bits for polygons.
    const unsigned tileBits = dtIlog2(dtNextPow2(static_cast<unsigned>(next.tilesX * next.tilesZ)));
    if (tileBits > 14) {
        Log::Error("[NavigationWorld] too many surface tiles; raise tileSize");
        Clear();
        return false;
    }
    const float tileWorld = static_cast<float>(next.tileCells) * cfg.cs;
    cfg.tileSize = next.tileCells;
    cfg.borderSize = next.border;
    cfg.width = cfg.height = next.tileCells + 2 * next.border;
    const float pad = static_cast<float>(next.border) * cfg.cs;

    // Expanded bounds of a tile: everything inside them shapes the tile.
    auto tileBounds = [&](int tx, int tz, float* bmin, float* bmax) {
        bmin[0] = next.originX + static_cast<float>(tx) * tileWorld - pad;
        bmin[2] = next.originZ + static_cast<float>(tz) * tileWorld - pad;
        bmax[0] = next.originX + static_cast<float>(tx + 1) * tileWorld + pad;
        bmax[2] = next.originZ + static_cast<float>(tz + 1) * tileWorld + pad;
    };

    // Only the tiles that changed sources touch are redone, when the grid itself stays the same.
    const bool partial = mesh && navQuery && next == layout;
    std::vector<char> dirty(static_cast<size_t>(next.tilesX * next.tilesZ), partial ? 0 : 1);
    if (partial) {
        for (int tz = 0; tz < next.tilesZ; ++tz) {
            for (int tx = 0; tx < next.tilesX; ++tx) {
                float bmin[3] = {0, 0, 0}, bmax[3] = {0, 0, 0};
                tileBounds(tx, tz, bmin, bmax);
                for (const Bounds& c : changed) {
                    // The test uses the padded bounds, so a change just across an edge also redoes
                    // the neighbour whose border it falls in.
                    if (c.lo.x <= bmax[0] && c.hi.x >= bmin[0] && c.lo.z <= bmax[2] && c.hi.z >= bmin[2]) {
                        dirty[static_cast<size_t>(tz * next.tilesX + tx)] = 1;
                        break;
                    }
                }
            }
        }
    } else {
        // Clear resets layout too, so the new layout is stored after it, and only once the mesh
        // exists. If init fails, no surface is left.
        Clear();
        dtNavMeshParams params{};
        params.orig[0] = next.originX;
        params.orig[1] = lo.y;
        params.orig[2] = next.originZ;
        params.tileWidth = tileWorld;
        params.tileHeight = tileWorld;
        params.maxTiles = 1 << tileBits;
        params.maxPolys = 1 << (22 - tileBits);
        std::unique_ptr<dtNavMesh, MeshDeleter> made(dtAllocNavMesh());
        if (!made || dtStatusFailed(made->init(&params))) return false;
        mesh = std::move(made);
        layout = next;
    }

    BuildContext ctx;
    for (int tz = 0; tz < next.tilesZ; ++tz) {
        for (int tx = 0; tx < next.tilesX; ++tx) {
            if (!dirty[static_cast<size_t>(tz * next.tilesX + tx)]) continue;
            ++stats.rebuiltTiles;
            // The old tile goes before the new one is known, since Detour refuses to add to an
            // occupied place. A tile that has lost its ground thus ends up empty.
            if (const dtTileRef old = mesh->getTileRefAt(tx, tz, 0)) mesh->removeTile(old, nullptr, nullptr);
            tileBounds(tx, tz, cfg.bmin, cfg.bmax);
            // Heights: from below the lowest ground here to a head above the highest thing.
            float yLo = INFINITY, yHi = -INFINITY;
            for (const PreparedBox& b : walk) {
                if (!Overlaps(b, cfg.bmin, cfg.bmax)) continue;
                yLo = std::min(yLo, b.lo.y);
                yHi = std::max(yHi, b.hi.y);
            }
            // The limits are still inverted, infinity over minus infinity, when no walkable box
            // overlapped the tile.
            if (!(yLo <= yHi)) continue;  // no ground in this tile
            // Obstacles raise only the top; whatever reaches below the lowest ground is clipped.
            for (const PreparedBox& b : block) {
                if (Overlaps(b, cfg.bmin, cfg.bmax)) yHi = std::max(yHi, b.hi.y);
            }
            cfg.bmin[1] = yLo - cfg.ch;
            cfg.bmax[1] = yHi + s.agentHeight;
            unsigned char* data = nullptr;
            int dataSize = 0, tilePolys = 0;
            if (!BuildTile(ctx, cfg, walk, block, tx, tz, data, dataSize, tilePolys)) {
                Log::Warning("[NavigationWorld] surface tile " + std::to_string(tx) + "," + std::to_string(tz) +
                             " failed; it is left out");
                continue;
            }
            // Once added, the data belongs to the mesh; if adding fails it is still ours to free.
            // Null data means an empty tile and is skipped.
            if (data && dtStatusFailed(mesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr))) dtFree(data);
        }
    }

    // Counted over the whole mesh rather than the rebuilt tiles, because a partial build keeps
    // tiles from before.
    polys = 0;
    // The const reference picks Detour's public getTile; the non-const overload is private.
    const dtNavMesh& built = *mesh;
    for (int i = 0; i < built.getMaxTiles(); ++i) {
        const dtMeshTile* tile = built.getTile(i);
        if (!tile || !tile->header) continue;
        polys += tile->header->polyCount;
        ++stats.tiles;
    }
    if (polys == 0) {
        Clear();
        return false;
    }
    // A partial build kept the same mesh object, so the query bound to it still works. A full
    // build dropped both.
    if (!partial) {
        navQuery.reset(dtAllocNavMeshQuery());
        if (!navQuery || dtStatusFailed(navQuery->init(mesh.get(), kSearchNodes))) {
            Clear();
            return false;
        }
    }
    scratch.resize(kMaxPathPolys);

    std::vector<GroundHeights::Triangle> ground;
    // The heights come from the walkable faces of every box and are rebuilt whole, even when few
    // tiles changed.
    for (const PreparedBox& b : walk) {
        for (int t = 0; t < 12; ++t) {
            if (b.areas[t] != RC_WALKABLE_AREA) continue;
            const int* tri = &b.tris[t * 3];
            ground.push_back(
                {ToVec3(&b.verts[tri[0] * 3]), ToVec3(&b.verts[tri[1] * 3]), ToVec3(&b.verts[tri[2] * 3])});
        }
    }
    heights.Build(ground);
    // Detour's heights are off by about a cell, more on slopes; steps between faces are up to a climb.
    heightTolerance = s.agentMaxClimb + 2.0f * s.cellHeight;
    stats.polygons = polys;
    return true;
}

// Looks up the nearest polygon in a box around p, then corrects the height and checks the real
// distance. On failure ref is 0.
bool Surface::Nearest(Vec3 p, float maxDistance, dtPolyRef& ref, Vec3& point) const {
    ref = 0;
    // The negated comparison also rejects a NaN distance; an infinite one passes and is capped
    // below.
    if (!Ready() || !(maxDistance >= 0.0f) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
        return false;
    }
    const float reach = std::min(maxDistance, 1.0e5f);
    float center[3], extents[3] = {reach, reach, reach}, nearest[3];
    ToFloats(p, center);
    // Detour can report success with ref 0 when nothing lies in the box, so both are tested.
    if (dtStatusFailed(navQuery->findNearestPoly(center, extents, &queryFilter, &ref, nearest)) || ref == 0) {
        ref = 0;
        return false;
    }
    point = OnGround(ToVec3(nearest));
    // The search box reaches farther at its corners than along its axes, about 17.3 for a reach of
    // 10, and OnGround may shift the height, so the straight-line limit is checked on the final
    // point.
    if (Distance(point, p) > maxDistance) {
        ref = 0;
        return false;
    }
    return true;
}

// Floods outward from startRef across polygon links, so each candidate is connected to the start,
// then keeps the one with the point closest to the goal.
bool Surface::NearestReachable(dtPolyRef startRef, Vec3 startPos, Vec3 goal, dtPolyRef& ref, Vec3& point) {
    ref = 0;
    if (!Ready()) return false;
    // Whatever is nearest the goal lies within twice the start's distance to it from the start.
    constexpr int kMaxPolys = 4096;
    std::vector<dtPolyRef> found(kMaxPolys);
    int count = 0;
    float start[3], target[3];
    ToFloats(startPos, start);
    ToFloats(goal, target);
    // By the triangle inequality, a point no farther from the goal than the start is lies within
    // twice that distance; a goal 10 m away gives a radius of 21, the extra metre being slack.
    const float radius = 2.0f * Distance(startPos, goal) + 1.0f;
    // If the call fails, count stays 0 and the result is false.
    navQuery->findPolysAroundCircle(startRef, start, radius, &queryFilter, found.data(), nullptr, nullptr, &count,
                                    kMaxPolys);
    float best = INFINITY;
    for (int i = 0; i < count; ++i) {
        float closest[3];
        if (dtStatusFailed(navQuery->closestPointOnPoly(found[static_cast<size_t>(i)], target, closest, nullptr))) {
            continue;
        }
        // Squared distances order the same way as real ones. On a tie the polygon found first
        // stays.
        const float d = dtVdistSqr(closest, target);
        if (d < best) {
            best = d;
            ref = found[static_cast<size_t>(i)];
            point = OnGround(ToVec3(closest));
        }
    }
    return ref != 0;
}

}  // namespace verdant::detail
