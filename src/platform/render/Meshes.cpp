/*
 * Builds meshes from numbers and merges finished ones. A primitive corrects its arguments, starts
 * a named mesh, appends vertices and triangles, and ends in Finish, which sizes the colours to the
 * vertices and so comes last. Triangles are ordered so that cross(b - a, c - a) points outward;
 * Flat and the icosahedron's orientation step rely on that rule. Flat returns a new mesh and the
 * paint functions change theirs in place. MeshBuilder appends transformed parts to one growing
 * mesh, keeping the arrays in use equally long, until Build hands it over and resets the builder.
 */
#include "platform/render/Meshes.h"

#include "platform/log/Log.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace verdant {

namespace {

constexpr float kTwoPi = 2.0f * kPi;

// Raises a low count with a warning: Sphere(0.5f, 2) asks for 2 segments and gets 3. Callers
// divide by the result, so least must be above 0.
int AtLeast(int value, int least, const char* shape, const char* what) {
    if (value >= least) return value;
    Log::Warning(std::string("[Meshes] ") + shape + " needs at least " + std::to_string(least) + " " + what +
                 "; got " + std::to_string(value) + ".");
    return least;
}

// Replaces zero, negative, NaN and infinite sizes by fallback. The finite test is needed because
// infinity would pass value > 0.
float Positive(float value, float fallback, const char* shape, const char* what) {
    if (std::isfinite(value) && value > 0.0f) return value;
    Log::Warning(std::string("[Meshes] ") + shape + " " + what + " must be above 0; using " +
                 std::to_string(fallback) + ".");
    return fallback;
}

MeshPtr NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    return m;
}

/// Corners clockwise seen from the front: two triangles sharing the 0-2 diagonal.
void AddQuad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    m.AddTriangle(a, b, c);
    m.AddTriangle(a, c, d);
}

// Overwrites the colours with one white entry per vertex, so it must follow the last vertex and
// precede any painting.
void Finish(Mesh& m) {
    m.colors.assign(m.positions.size(), Color::white);
    m.RecalculateBounds();
}

/// One row of a latitude-longitude body: its angle from the top pole and its vertical offset.
struct LatitudeRow {
    // Radians: 0 at the top pole, half pi at the equator, pi at the bottom pole.
    float theta;
    // Added to y after scaling by the radius, so it shifts a row without changing its width or
    // normals.
    float yOffset;
};

/// A sphere-like body made of rows of vertices from the top pole down to the bottom pole, used for
/// spheres and capsules (a capsule is a sphere whose two halves are pulled apart).
void LatLongBody(Mesh& m, float radius, int segments, const std::vector<LatitudeRow>& rows, float totalHeight) {
    // The mesh must be empty on entry, because the indices below count from 0: vertex j of row i
    // is i * cols + j.
    int cols = segments + 1;  // the last column repeats the first for the uv seam
    for (size_t i = 0; i < rows.size(); ++i) {
        float st = std::sin(rows[i].theta), ct = std::cos(rows[i].theta);
        for (int j = 0; j < cols; ++j) {
            // The seam column reuses angle 0 exactly, so the seam closes without a crack.
            float phi = kTwoPi * static_cast<float>(j % segments) / static_cast<float>(segments);
            Vec3 n(st * std::cos(phi), ct, st * std::sin(phi));
            Vec3 p = glm::vec3(n) * radius + glm::vec3(0.0f, rows[i].yOffset, 0.0f);
            // Height maps linearly to v: with total height 2, y = 1 gives 1, y = 0 gives 0.5 and y
            // = -1 gives 0.
            float v = 0.5f + p.y / totalHeight;
            m.AddVertex(p, n, Vec2(static_cast<float>(j) / static_cast<float>(segments), v));
        }
    }
    uint32_t last = static_cast<uint32_t>(rows.size() - 1);
    for (uint32_t i = 0; i < last; ++i) {
        for (int j = 0; j < segments; ++j) {
            // a and b lie on the upper row, d and c below them. With 4 segments cols is 5, so i =
            // 1, j = 2 gives a = 7, b = 8, c = 13, d = 12.
            uint32_t a = i * cols + j, b = a + 1, d = (i + 1) * cols + j, c = d + 1;
            // Rows at a pole collapse to a point: one triangle of each quad there has no area.
            if (i != 0) m.AddTriangle(a, b, c);
            if (i + 1 != last) m.AddTriangle(a, c, d);
        }
    }
}

/// A flat disc of vertices facing up (+y) or down, at height y.
void AddCap(Mesh& m, float radius, float y, int segments, bool up) {
    // The cap adds its own rim instead of reusing the side's vertices, because a vertex holds one
    // normal and the edge must stay sharp.
    Vec3 n = up ? Vec3::up : Vec3::down;
    uint32_t center = m.AddVertex(Vec3(0.0f, y, 0.0f), n, Vec2(0.5f, 0.5f));
    uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int j = 0; j < segments; ++j) {
        float phi = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        float c = std::cos(phi), s = std::sin(phi);
        m.AddVertex(Vec3(radius * c, y, radius * s), n, Vec2(0.5f + 0.5f * c, 0.5f + 0.5f * s));
    }
    for (int j = 0; j < segments; ++j) {
        // The modulo joins the last rim vertex to the first: with 16 segments, j = 15 pairs rim
        // vertices 15 and 0.
        uint32_t r0 = first + j, r1 = first + (j + 1) % segments;
        if (up) {
            // Angles run from +x towards +z, so center, r0, r1 faces down; the upward cap swaps
            // the rim pair.
            m.AddTriangle(center, r1, r0);
        } else {
            m.AddTriangle(center, r0, r1);
        }
    }
}

}  // namespace

namespace Meshes {

MeshPtr Box(Vec3 size) {
    MeshPtr m = NewMesh("Box");
    // Negative sizes count as their absolute value, since a negative half extent could mirror the
    // box and turn its faces inward.
    glm::vec3 h = glm::abs(glm::vec3(size)) * 0.5f;
    // Each face: its normal n and the in-face axes u (right) and v (up) as seen from the front, with
    // Cross(v, u) == n so that the corner order below runs clockwise seen from outside.
    struct Face {
        glm::vec3 n, u, v;
    };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
    for (const Face& f : faces) {
        uint32_t base = static_cast<uint32_t>(m->positions.size());
        for (const auto& st : corners) {
            // The sum is a corner of the cube from -1 to 1, which h scales per axis. For size (2,
            // 4, 6) the +x face starts at (1, -1, -1) * (1, 2, 3) = (1, -2, -3).
            glm::vec3 p = (f.n + f.u * st[0] + f.v * st[1]) * h;
            m->AddVertex(p, f.n, Vec2((st[0] + 1) * 0.5f, (st[1] + 1) * 0.5f));
        }
        AddQuad(*m, base, base + 1, base + 2, base + 3);
    }
    Finish(*m);
    return m;
}

MeshPtr Sphere(float radius, int segments, int rings) {
    radius = Positive(radius, 0.5f, "Sphere", "radius");
    segments = AtLeast(segments, 3, "Sphere", "segments");
    rings = AtLeast(rings, 2, "Sphere", "rings");
    MeshPtr m = NewMesh("Sphere");
    std::vector<LatitudeRow> rows;
    // Both poles get a row, hence rings + 1 rows: 2 rings give the angles 0, half pi and pi.
    for (int i = 0; i <= rings; ++i) rows.push_back({kPi * static_cast<float>(i) / static_cast<float>(rings), 0.0f});
    LatLongBody(*m, radius, segments, rows, 2.0f * radius);
    Finish(*m);
    return m;
}

MeshPtr Icosphere(float radius, int subdivisions) {
    radius = Positive(radius, 0.5f, "Icosphere", "radius");
    if (subdivisions < 0 || subdivisions > 5) {
        Log::Warning("[Meshes] Icosphere subdivisions must be 0..5; got " + std::to_string(subdivisions) + ".");
        // Each round multiplies the triangles by four, so the upper limit already means 20 * 1024
        // = 20480.
        subdivisions = std::clamp(subdivisions, 0, 5);
    }
    // The golden ratio, about 1.618, which makes the twelve points below the corners of a regular
    // icosahedron.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<glm::vec3> verts = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                                    {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (auto& v : verts) v = glm::normalize(v);
    std::vector<uint32_t> tris = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4,
                                  11, 10, 2, 10, 7, 6, 7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8,
                                  3, 8, 9, 4, 9, 5, 2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
    // Orient the twenty faces by geometry rather than trusting a table: on a convex body around the
    // origin a front faces away from the middle.
    for (size_t i = 0; i < tris.size(); i += 3) {
        glm::vec3 a = verts[tris[i]], b = verts[tris[i + 1]], c = verts[tris[i + 2]];
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0.0f) std::swap(tris[i + 1], tris[i + 2]);
    }
    for (int s = 0; s < subdivisions; ++s) {
        // Neighbouring triangles share edges, so midpoints are kept and reused; the first round
        // goes from 12 vertices to 12 + 30 = 42. Each round splits new edges and starts an empty
        // map.
        std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
        auto mid = [&](uint32_t a, uint32_t b) {
            // The triangles on both sides of an edge visit its ends in opposite order, so the key
            // is sorted: (5, 2) becomes (2, 5).
            auto key = std::minmax(a, b);
            auto it = midpoints.find(key);
            if (it != midpoints.end()) return it->second;
            // Normalising lifts the middle of the straight edge back onto the unit sphere; without
            // it the faces would only be divided, not rounded.
            verts.push_back(glm::normalize(verts[a] + verts[b]));
            uint32_t idx = static_cast<uint32_t>(verts.size() - 1);
            midpoints.emplace(key, idx);
            return idx;
        };
        std::vector<uint32_t> next;
        next.reserve(tris.size() * 4);
        for (size_t i = 0; i < tris.size(); i += 3) {
            uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
            uint32_t ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
            // Three corner triangles and the middle one, each turning the same way as a, b, c, so
            // the orientation set above survives.
            for (uint32_t k : {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca}) next.push_back(k);
        }
        tris.swap(next);
    }
    MeshPtr m = NewMesh("Icosphere");
    for (const glm::vec3& n : verts) {
        // A plain spherical projection: good enough for the untextured low-poly look; it has a seam.
        Vec2 uv(std::atan2(n.z, n.x) / kTwoPi + 0.5f, std::asin(std::clamp(n.y, -1.0f, 1.0f)) / kPi + 0.5f);
        m->AddVertex(n * radius, n, uv);
    }
    m->indices = std::move(tris);
    Finish(*m);
    return m;
}

MeshPtr Cylinder(float radius, float height, int segments) {
    radius = Positive(radius, 0.5f, "Cylinder", "radius");
    height = Positive(height, 1.0f, "Cylinder", "height");
    segments = AtLeast(segments, 3, "Cylinder", "segments");
    MeshPtr m = NewMesh("Cylinder");
    float hy = height * 0.5f;
    uint32_t base = 0;
    // Column j owns vertices 2j (bottom) and 2j + 1 (top). The extra last column repeats the first
    // position with u = 1, so the last side does not run back to u = 0.
    for (int j = 0; j <= segments; ++j) {
        float phi = kTwoPi * static_cast<float>(j % segments) / static_cast<float>(segments);
        Vec3 n(std::cos(phi), 0.0f, std::sin(phi));
        float u = static_cast<float>(j) / static_cast<float>(segments);
        m->AddVertex(Vec3(radius * n.x, -hy, radius * n.z), n, Vec2(u, 0.0f));
        m->AddVertex(Vec3(radius * n.x, hy, radius * n.z), n, Vec2(u, 1.0f));
    }
    for (int j = 0; j < segments; ++j) {
        // For j = 1 this gives b0 = 2, t0 = 3, b1 = 4, t1 = 5.
        uint32_t b0 = base + 2 * j, t0 = b0 + 1, b1 = b0 + 2, t1 = b0 + 3;
        AddQuad(*m, b0, t0, t1, b1);
    }
    AddCap(*m, radius, hy, segments, true);
    AddCap(*m, radius, -hy, segments, false);
    Finish(*m);
    return m;
}

MeshPtr Cone(float radius, float height, int segments) {
    radius = Positive(radius, 0.5f, "Cone", "radius");
    height = Positive(height, 1.0f, "Cone", "height");
    segments = AtLeast(segments, 3, "Cone", "segments");
    MeshPtr m = NewMesh("Cone");
    float hy = height * 0.5f;
    auto slantNormal = [&](float phi) {
        // The slope from rim to tip is (-radius, height) in outward and up parts. (height, radius)
        // is perpendicular to it, as -radius * height + height * radius = 0.
        return Vec3(glm::normalize(glm::vec3(height * std::cos(phi), radius, height * std::sin(phi))));
    };
    for (int j = 0; j < segments; ++j) {
        float phi0 = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        // The angle wraps so the last side closes exactly on the first, while u1 does not and
        // reaches 1.
        float phi1 = kTwoPi * static_cast<float>((j + 1) % segments) / static_cast<float>(segments);
        float phiMid = kTwoPi * (static_cast<float>(j) + 0.5f) / static_cast<float>(segments);
        float u0 = static_cast<float>(j) / static_cast<float>(segments);
        float u1 = static_cast<float>(j + 1) / static_cast<float>(segments);
        // The tip gets a vertex per side, with the side's middle normal, so the shading stays smooth
        // around the cone instead of pinching to one normal at the tip.
        uint32_t b0 = m->AddVertex(Vec3(radius * std::cos(phi0), -hy, radius * std::sin(phi0)), slantNormal(phi0), Vec2(u0, 0));
        uint32_t tip = m->AddVertex(Vec3(0.0f, hy, 0.0f), slantNormal(phiMid), Vec2((u0 + u1) * 0.5f, 1));
        uint32_t b1 = m->AddVertex(Vec3(radius * std::cos(phi1), -hy, radius * std::sin(phi1)), slantNormal(phi1), Vec2(u1, 0));
        m->AddTriangle(b0, tip, b1);
    }
    AddCap(*m, radius, -hy, segments, false);
    Finish(*m);
    return m;
}

MeshPtr Plane(Vec2 size, int cellsX, int cellsZ) {
    float w = Positive(size.x, 1.0f, "Plane", "width");
    float d = Positive(size.y, 1.0f, "Plane", "depth");
    cellsX = AtLeast(cellsX, 1, "Plane", "cells across");
    cellsZ = AtLeast(cellsZ, 1, "Plane", "cells deep");
    MeshPtr m = NewMesh("Plane");
    for (int iz = 0; iz <= cellsZ; ++iz) {
        for (int ix = 0; ix <= cellsX; ++ix) {
            float u = static_cast<float>(ix) / static_cast<float>(cellsX);
            float v = static_cast<float>(iz) / static_cast<float>(cellsZ);
            // Subtracting 0.5 centres the grid: a width of 4 runs from x = -2 to 2. The y of size
            // is the depth along z.
            m->AddVertex(Vec3((u - 0.5f) * w, 0.0f, (v - 0.5f) * d), Vec3::up, Vec2(u, v));
        }
    }
    uint32_t row = static_cast<uint32_t>(cellsX + 1);
    for (int iz = 0; iz < cellsZ; ++iz) {
        for (int ix = 0; ix < cellsX; ++ix) {
            // Vertices lie row by row along x. With cellsX = 2, row is 3, so the cell at ix = 1,
            // iz = 0 uses 1, 2, 4 and 5.
            uint32_t p00 = iz * row + ix, p10 = p00 + 1, p01 = p00 + row, p11 = p01 + 1;
            AddQuad(*m, p00, p01, p11, p10);
        }
    }
    Finish(*m);
    return m;
}

MeshPtr Capsule(float radius, float height, int segments, int rings) {
    radius = Positive(radius, 0.5f, "Capsule", "radius");
    height = Positive(height, 2.0f, "Capsule", "height");
    // Both sizes are already positive and finite here. A smaller height would make hc negative and
    // push the halves into each other.
    if (height < 2.0f * radius) {
        Log::Warning("[Meshes] Capsule height is below twice its radius; using a sphere's height.");
        height = 2.0f * radius;
    }
    segments = AtLeast(segments, 3, "Capsule", "segments");
    rings = AtLeast(rings, 1, "Capsule", "rings");
    MeshPtr m = NewMesh("Capsule");
    // Distance from the middle to each cap's centre: radius 0.5 and height 2 give 0.5.
    float hc = height * 0.5f - radius;
    std::vector<LatitudeRow> rows;
    for (int i = 0; i <= rings; ++i) rows.push_back({0.5f * kPi * static_cast<float>(i) / static_cast<float>(rings), hc});
    // The equator appears twice, at hc and again here at -hc. The band LatLongBody puts between
    // those two rows is the capsule's straight side.
    for (int i = 0; i <= rings; ++i) {
        rows.push_back({0.5f * kPi * (1.0f + static_cast<float>(i) / static_cast<float>(rings)), -hc});
    }
    LatLongBody(*m, radius, segments, rows, height);
    Finish(*m);
    return m;
}

MeshPtr Flat(const Mesh& src) {
    auto m = std::make_shared<Mesh>();
    m->name = src.name;
    // The loop below indexes the source arrays unchecked, so a mesh that fails Validate yields an
    // empty one with only the name kept.
    if (!src.Validate()) {
        m->RecalculateBounds();
        return m;
    }
    bool hasColors = !src.colors.empty(), hasUvs = !src.uvs.empty();
    size_t n = src.indices.size();
    m->positions.reserve(n);
    m->normals.reserve(n);
    if (hasColors) m->colors.reserve(n);
    if (hasUvs) m->uvs.reserve(n);
    m->indices.reserve(n);
    for (size_t i = 0; i < n; i += 3) {
        uint32_t k[3] = {src.indices[i], src.indices[i + 1], src.indices[i + 2]};
        glm::vec3 a = src.positions[k[0]], b = src.positions[k[1]], c = src.positions[k[2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        float len = glm::length(face);
        // The cross product's length is twice the triangle's area. A collapsed triangle has no
        // direction to normalise and gets up instead.
        Vec3 normal = len > 1e-12f ? Vec3(face / len) : Vec3::up;
        for (uint32_t v : k) {
            // Corners are not shared, so the indices simply count up: 80 triangles give 240
            // vertices.
            m->indices.push_back(static_cast<uint32_t>(m->positions.size()));
            m->positions.push_back(src.positions[v]);
            m->normals.push_back(normal);
            if (hasColors) m->colors.push_back(src.colors[v]);
            if (hasUvs) m->uvs.push_back(src.uvs[v]);
        }
    }
    m->RecalculateBounds();
    return m;
}

void Paint(Mesh& mesh, Color color) {
    mesh.colors.assign(mesh.positions.size(), color);
    // No vertex moves, so the bounds are left as they are.
    mesh.MarkChanged();
}

void PaintGradient(Mesh& mesh, Color bottom, Color top) {
    float lo = kInfinity, hi = -kInfinity;
    for (const Vec3& p : mesh.positions) {
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    mesh.colors.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        // With heights from -1 to 3, y = 0 gives 0.25. A mesh of one height takes the bottom
        // colour, which avoids 0 / 0.
        float t = hi > lo ? (mesh.positions[i].y - lo) / (hi - lo) : 0.0f;
        mesh.colors[i] = Color::Lerp(bottom, top, t);
    }
    mesh.MarkChanged();
}

}  // namespace Meshes

MeshBuilder& MeshBuilder::Add(const Mesh& part, const glm::mat4& transform, std::optional<Color> paint) {
    // The check precedes any append, so a rejected part leaves the merged mesh untouched and
    // chained calls carry on.
    if (!part.Validate()) {
        Log::Warning("[MeshBuilder] Left out part \"" + part.name + "\".");
        return *this;
    }
    // Parts without normals get smooth ones of their own, so the merged arrays stay the same length.
    std::vector<Vec3> computed;
    const std::vector<Vec3>* normals = &part.normals;
    if (part.normals.empty()) {
        // The part is const, so its normals are computed on a scratch mesh.
        Mesh copy;
        copy.positions = part.positions;
        copy.indices = part.indices;
        copy.RecalculateNormals();
        computed = std::move(copy.normals);
        normals = &computed;
    }
    bool partColors = paint.has_value() || !part.colors.empty();
    bool partUvs = !part.uvs.empty();
    // Taken before anything is appended: it is both the number of vertices to backfill and the
    // offset for this part's indices.
    size_t before = mesh.positions.size();
    // A part with colours or uvs after parts without them: the earlier vertices get white and (0, 0).
    if (partColors && !anyColors) mesh.colors.assign(before, Color::white);
    if (partUvs && !anyUvs) mesh.uvs.assign(before, Vec2::zero);
    anyColors = anyColors || partColors;
    anyUvs = anyUvs || partUvs;

    glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular to stretched surfaces: under scale (2, 1,
    // 1), direction (1, 1, 0) becomes (0.5, 1, 0), not (2, 1, 0). It changes lengths, hence the
    // normalising below.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    bool mirrored = glm::determinant(linear) < 0.0f;
    for (size_t i = 0; i < part.positions.size(); ++i) {
        mesh.positions.push_back(Vec3(glm::vec3(transform * glm::vec4(glm::vec3(part.positions[i]), 1.0f))));
        glm::vec3 n = normalMatrix * glm::vec3((*normals)[i]);
        float len = glm::length(n);
        mesh.normals.push_back(len > 1e-12f ? Vec3(n / len) : Vec3::up);
        // Paint wins over the part's own colour, and white fills in for neither. Testing anyColors
        // rather than partColors makes a plain part after a coloured one add its entries too.
        if (anyColors) mesh.colors.push_back(paint ? *paint : (part.colors.empty() ? Color::white : part.colors[i]));
        if (anyUvs) mesh.uvs.push_back(part.uvs.empty() ? Vec2::zero : part.uvs[i]);
    }
    uint32_t offset = static_cast<uint32_t>(before);
    for (size_t i = 0; i < part.indices.size(); i += 3) {
        // After a box of 24 vertices, the next part's index 0 becomes 24.
        uint32_t a = part.indices[i] + offset, b = part.indices[i + 1] + offset, c = part.indices[i + 2] + offset;
        // Mirroring reverses each triangle's turn and the swap restores it. Scale (-1, 1, 1) has
        // determinant -1 and swaps; (-1, -1, 1) has 1 and does not.
        if (mirrored) std::swap(b, c);
        mesh.AddTriangle(a, b, c);
    }
    return *this;
}

MeshBuilder& MeshBuilder::Add(const Mesh& part, Vec3 position, Quat rotation, Vec3 scale, std::optional<Color> paint) {
    // The rightmost factor acts first: scale, then turn, then move. With scale 2, a half turn
    // about y and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), (-2, 0, 0) and (3, 0,
    // 0).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(position)) * glm::mat4_cast(glm::quat(rotation)) *
                  glm::scale(glm::mat4(1.0f), glm::vec3(scale));
    return Add(part, m, paint);
}

MeshPtr MeshBuilder::Build(std::string name) {
    // The arrays are moved, not copied. Bounds are computed only here, once all parts are in.
    auto out = std::make_shared<Mesh>(std::move(mesh));
    out->name = std::move(name);
    out->RecalculateBounds();
    // A moved-from mesh has no guaranteed content, so a fresh one replaces it. The flags describe
    // its arrays and reset with it; left true, they would give a later plain mesh colours and uvs.
    mesh = Mesh();
    anyColors = false;
    anyUvs = false;
    return out;
}

}  // namespace verdant
