// src/platform/navigation/impl/GroundHeights.h
// Private to the navigation module. The voxel surface only knows heights to a cell or so (it rounds
// up, and more on slopes); feet should touch the ground. This keeps the walkable faces themselves in
// a coarse grid and gives the exact height of the face under a point.
#pragma once

#include "platform/math/Math.h"

#include <vector>

namespace verdant::detail {

/// Exact heights of the walkable faces, looked up by position.
class GroundHeights {
public:
    /// One walkable triangle in world space.
    struct Triangle {
        Vec3 a, b, c;
    };

    /// Replaces the faces (vertical ones are ignored).
    void Build(const std::vector<Triangle>& triangles);
    /// Forgets every face.
    void Clear();
    /// Height of the face under (x, z) nearest to nearY, or nearY when none lies within tolerance.
    float At(float x, float z, float nearY, float tolerance) const;

private:
    struct Face {
        Vec3 a, b, c;
        float gx, gz;  // height = a.y + gx * (x - a.x) + gz * (z - a.z)
        float sab, sbc, sca;  // edge tests' slack: a tenth of a millimetre off each edge
    };

    std::vector<Face> faces;
    std::vector<int> cellStart;  // faces of cell i: items[cellStart[i] .. cellStart[i + 1])
    std::vector<int> items;
    float originX = 0.0f, originZ = 0.0f, cell = 1.0f;
    int width = 0, depth = 0;
};

}  // namespace verdant::detail
