/*
 * Finds the exact ground height under a point from the walkable triangles, treated as flat shapes
 * seen from above. Build stores each face with its slopes and sorts the faces into a uniform grid
 * over x and z, packed into two flat arrays. At then tests only the faces of the one cell holding
 * the point and picks the height closest to the one the caller already has, which keeps stacked
 * floors apart.
 */
#include "platform/navigation/impl/GroundHeights.h"

#include <algorithm>
#include <cmath>

namespace verdant::detail {
namespace {

constexpr int kMaxCellsPerSide = 512;
constexpr float kMinCell = 4.0f;
constexpr float kEdgeSlack = 1.0e-4f;  // metres: points on a shared edge belong to both faces

float FlatLength(const Vec3& a, const Vec3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

}  // namespace

void GroundHeights::Clear() {
    faces.clear();
    cellStart.clear();
    items.clear();
    // A zero width is what At takes as having no faces.
    width = depth = 0;
}

void GroundHeights::Build(const std::vector<Triangle>& triangles) {
    Clear();
    float loX = INFINITY, loZ = INFINITY, hiX = -INFINITY, hiZ = -INFINITY;
    for (const Triangle& t : triangles) {
        const Vec3 n = Cross(t.b - t.a, t.c - t.a);
        // Seen from above a vertical face has no area and no single height, and the slopes below
        // divide by n.y. Triangles collapsed to a line or point have a zero normal and drop out
        // here too.
        if (std::abs(n.y) < 1.0e-6f * std::max(1.0f, n.Magnitude())) continue;
        // The slopes follow from the face's plane: a normal of (-1, 2, 0) gives gx = 0.5, half a
        // metre up per metre of x. An edge test yields distance times edge length, so the slack is
        // scaled by that length to stay the same distance on every edge.
        faces.push_back(Face{t.a, t.b, t.c, -n.x / n.y, -n.z / n.y, kEdgeSlack * FlatLength(t.a, t.b),
                             kEdgeSlack * FlatLength(t.b, t.c), kEdgeSlack * FlatLength(t.c, t.a)});
        for (const Vec3& v : {t.a, t.b, t.c}) {
            loX = std::min(loX, v.x);
            loZ = std::min(loZ, v.z);
            hiX = std::max(hiX, v.x);
            hiZ = std::max(hiZ, v.z);
        }
    }
    if (faces.empty()) return;

    // Cells grow with the area to bound the grid: 100 m across keeps 4 m cells, 3000 m gives about
    // 5.9 m.
    cell = std::max({kMinCell, (hiX - loX) / kMaxCellsPerSide, (hiZ - loZ) / kMaxCellsPerSide});
    originX = loX;
    originZ = loZ;
    width = std::max(1, static_cast<int>(std::ceil((hiX - loX) / cell)));
    depth = std::max(1, static_cast<int>(std::ceil((hiZ - loZ) / cell)));
    width = std::min(width, kMaxCellsPerSide + 1);
    depth = std::min(depth, kMaxCellsPerSide + 1);

    auto span = [&](const Face& f, int& x0, int& x1, int& z0, int& z1) {
        // The clamp puts a face on the far border into the last cell: 100 m over 4 m cells gives
        // index 25, which becomes 24.
        auto ix = [&](float x) { return std::clamp(static_cast<int>((x - originX) / cell), 0, width - 1); };
        auto iz = [&](float z) { return std::clamp(static_cast<int>((z - originZ) / cell), 0, depth - 1); };
        x0 = ix(std::min({f.a.x, f.b.x, f.c.x}) - kEdgeSlack);
        x1 = ix(std::max({f.a.x, f.b.x, f.c.x}) + kEdgeSlack);
        z0 = iz(std::min({f.a.z, f.b.z, f.c.z}) - kEdgeSlack);
        z1 = iz(std::max({f.a.z, f.b.z, f.c.z}) + kEdgeSlack);
    };
    // The extra last entry stays zero and gives the final cell an end in cellStart.
    std::vector<int> counts(static_cast<size_t>(width * depth) + 1, 0);
    for (const Face& f : faces) {
        int x0, x1, z0, z1;
        span(f, x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) ++counts[static_cast<size_t>(z * width + x)];
    }
    cellStart.assign(counts.size(), 0);
    // Running sum: counts of 2, 0, 3 and the spare 0 become starts 0, 2, 2, 5, so the middle cell
    // is empty.
    for (size_t i = 1; i < counts.size(); ++i) cellStart[i] = cellStart[i - 1] + counts[i - 1];
    items.assign(static_cast<size_t>(cellStart.back()), 0);
    // A moving write position per cell, copied so that cellStart itself stays intact.
    std::vector<int> fill(cellStart.begin(), cellStart.end() - 1);
    for (int i = 0; i < static_cast<int>(faces.size()); ++i) {
        int x0, x1, z0, z1;
        span(faces[static_cast<size_t>(i)], x0, x1, z0, z1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) items[static_cast<size_t>(fill[static_cast<size_t>(z * width + x)]++)] = i;
    }
}

float GroundHeights::At(float x, float z, float nearY, float tolerance) const {
    if (width == 0) return nearY;
    // Floor, not a plain cast, which would round -0.5 to 0 and take a point outside the grid for
    // one in the first cell.
    const int cx = static_cast<int>(std::floor((x - originX) / cell));
    const int cz = static_cast<int>(std::floor((z - originZ) / cell));
    if (cx < 0 || cz < 0 || cx >= width || cz >= depth) return nearY;
    const size_t c = static_cast<size_t>(cz * width + cx);
    // With nearY 1.0 and tolerance 0.5, a face at 0.2 is too far off and one at 1.3 is taken.
    float best = nearY, bestGap = tolerance;
    for (int k = cellStart[c]; k < cellStart[c + 1]; ++k) {
        const Face& f = faces[static_cast<size_t>(items[static_cast<size_t>(k)])];
        // Inside the triangle seen from above, either winding.
        const float d1 = (f.b.x - f.a.x) * (z - f.a.z) - (f.b.z - f.a.z) * (x - f.a.x);
        const float d2 = (f.c.x - f.b.x) * (z - f.b.z) - (f.c.z - f.b.z) * (x - f.b.x);
        const float d3 = (f.a.x - f.c.x) * (z - f.c.z) - (f.a.z - f.c.z) * (x - f.c.x);
        const bool hasNeg = d1 < -f.sab || d2 < -f.sbc || d3 < -f.sca;
        const bool hasPos = d1 > f.sab || d2 > f.sbc || d3 > f.sca;
        // Mixed signs mean the point is outside; all of one sign means inside, and which sign
        // depends on the winding.
        if (hasNeg && hasPos) continue;
        const float y = f.a.y + f.gx * (x - f.a.x) + f.gz * (z - f.a.z);
        const float gap = std::abs(y - nearY);
        if (gap <= bestGap) {
            bestGap = gap;
            best = y;
        }
    }
    return best;
}

}  // namespace verdant::detail
