// src/platform/render/Mesh.h
// Triangle geometry the renderer draws: vertex arrays of the same length, a list of triangle
// indices and the box around the vertices. The game builds its meshes from code (see Meshes.h),
// so the arrays are plain fields; after editing them call MarkChanged() (or a Recalculate call,
// which does it) so the renderer uploads them again. Meshes are shared: std::shared_ptr<Mesh>.
//
// Conventions: a triangle's front is the side from which its corners a, b, c run clockwise (the
// left-handed rule of the math header), so its outward normal is Cross(b - a, c - a). Optional
// arrays (normals, colours, uvs) are either empty or as long as positions.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Bounds.h"
#include "platform/render/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace verdant {

/// Triangle geometry with optional normals, vertex colours and uvs.
class Mesh {
public:
    std::string name;                ///< for log lines and debugging
    std::vector<Vec3> positions;     ///< vertex positions in the mesh's own space
    std::vector<Vec3> normals;       ///< unit normals, one per vertex, or empty
    std::vector<Color> colors;       ///< vertex colours (multiplied with the material's), or empty
    std::vector<Vec2> uvs;           ///< texture coordinates, or empty
    std::vector<uint32_t> indices;   ///< three per triangle, into the vertex arrays
    Bounds bounds;                   ///< box around the positions, kept by RecalculateBounds
    bool simplifyWhenFar = true;     ///< false for see-through shapes (a picket fence) whose far form would close their gaps
    /// A far form made by hand (a picket fence of flat cards, gaps kept), drawn far away in place of
    /// the simplified one and at every distance farther; none: simplified when simplifyWhenFar.
    std::shared_ptr<Mesh> farForm;

    /// Number of vertices.
    int vertexCount() const { return static_cast<int>(positions.size()); }
    /// Number of whole triangles.
    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    /// Empties every array and the bounds.
    void Clear();

    /// Sets bounds to the box around the positions (an empty mesh gets an empty box at the origin).
    void RecalculateBounds();
    /// Appends a vertex (position, normal, uv) and returns its index; colours are the caller's to fill.
    uint32_t AddVertex(Vec3 p, Vec3 n, Vec2 uv) {
        positions.push_back(p);
        normals.push_back(n);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    /// Appends one triangle of vertex indices (clockwise seen from the front).
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    /// Sets every normal to the area-weighted average of the faces using that vertex, so vertices
    /// shared between faces come out smooth and split ones flat; unused vertices get (0, 1, 0).
    void RecalculateNormals();
    /// True when the arrays fit together: indices whole triangles within range, optional arrays empty
    /// or as long as positions. Logs what is wrong, with the mesh's name, when they do not.
    bool Validate() const;

    /// Tells the renderer the arrays changed.
    void MarkChanged() { ++changes; }
    /// Grows with every MarkChanged, so that the renderer knows to upload again.
    uint32_t version() const { return changes; }

private:
    uint32_t changes = 0;
};

/// Meshes are shared between renderers.
using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace verdant
