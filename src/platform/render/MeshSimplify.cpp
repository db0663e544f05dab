#include "platform/render/MeshSimplify.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include <glm/geometric.hpp>

namespace verdant {

namespace {

struct Cluster {  // sums of the vertices of one cell
    glm::vec3 position{0.0f};
    glm::vec4 color{0.0f};
    glm::vec2 uv{0.0f};
    int count = 0;
};

struct TriangleHash {
    size_t operator()(const std::array<uint32_t, 3>& t) const {
        size_t h = t[0];
        h = h * 0x9E3779B97F4A7C15ull ^ t[1];
        h = h * 0x9E3779B97F4A7C15ull ^ t[2];
        return h ^ (h >> 31);
    }
};

// The coarsest stand-in: the eight faces between the middles of the six sides of the mesh's box,
// each tip coloured (and mapped) as the vertex that reaches farthest that way, so a fruit keeps the
// green of its leaves on top. Null for a flat mesh, whose tips would fold onto each other.
MeshPtr Octahedron(const Mesh& mesh, bool normals, bool colors, bool uvs) {
    const glm::vec3 centre(mesh.bounds.center), half(mesh.bounds.extents);
    const float longest = std::max({half.x, half.y, half.z});
    if (std::min({half.x, half.y, half.z}) < 0.02f * longest) return nullptr;
    glm::vec3 tips[6];
    size_t reach[6] = {0, 0, 0, 0, 0, 0};  // per tip: the vertex farthest that way
    for (int axis = 0; axis < 3; ++axis) {
        for (int side = 0; side < 2; ++side) {
            int tip = axis * 2 + side;
            float sign = side == 0 ? -1.0f : 1.0f;
            tips[tip] = centre;
            tips[tip][axis] += sign * half[axis];
            for (size_t i = 1; i < mesh.positions.size(); ++i) {
                if (sign * mesh.positions[i][axis] > sign * mesh.positions[reach[tip]][axis]) reach[tip] = i;
            }
        }
    }
    auto out = std::make_shared<Mesh>();
    out->name = mesh.name + " (far)";
    for (int x = 0; x < 2; ++x) {
        for (int y = 2; y < 4; ++y) {
            for (int z = 4; z < 6; ++z) {
                int corner[3] = {x, y, z};
                glm::vec3 a = tips[x], b = tips[y], c = tips[z];
                glm::vec3 face = glm::normalize(glm::cross(b - a, c - a));
                if (glm::dot(face, (a + b + c) / 3.0f - centre) < 0.0f) {  // turn it to face outward
                    std::swap(corner[1], corner[2]);
                    face = -face;
                }
                uint32_t first = static_cast<uint32_t>(out->positions.size());
                for (int tip : corner) {
                    out->positions.push_back(Vec3(tips[tip]));
                    if (normals) out->normals.push_back(Vec3(face));
                    if (colors) out->colors.push_back(mesh.colors[reach[tip]]);
                    if (uvs) out->uvs.push_back(mesh.uvs[reach[tip]]);
                }
                out->AddTriangle(first, first + 1, first + 2);
            }
        }
    }
    out->RecalculateBounds();
    return out;
}

}  // namespace

MeshPtr SimplifiedMesh(const Mesh& mesh, int cells) {
    const size_t n = mesh.positions.size();
    if (n == 0 || mesh.triangleCount() == 0 || cells < 1) return nullptr;
    Vec3 size = mesh.bounds.extents * 2.0f;
    float edge = std::max({size.x, size.y, size.z}) / static_cast<float>(cells);
    if (!(edge > 0.0f) || !std::isfinite(edge)) return nullptr;
    Vec3 low = mesh.bounds.min();
    const bool normals = mesh.normals.size() == n, colors = mesh.colors.size() == n, uvs = mesh.uvs.size() == n;
    auto cellOf = [&](Vec3 p) {
        auto axis = [&](float v, float from) {
            return static_cast<uint64_t>(std::clamp(std::floor((v - from) / edge), 0.0f, 1048575.0f));
        };
        return axis(p.x, low.x) | axis(p.y, low.y) << 20 | axis(p.z, low.z) << 40;
    };
    std::unordered_map<uint64_t, uint32_t> clusterOfCell;
    std::vector<Cluster> clusters;
    std::vector<uint32_t> clusterOfVertex(n);
    for (size_t i = 0; i < n; ++i) {
        auto [it, added] = clusterOfCell.try_emplace(cellOf(mesh.positions[i]), static_cast<uint32_t>(clusters.size()));
        if (added) clusters.emplace_back();
        Cluster& c = clusters[it->second];
        c.position += glm::vec3(mesh.positions[i]);
        if (colors) c.color += glm::vec4(mesh.colors[i].r, mesh.colors[i].g, mesh.colors[i].b, mesh.colors[i].a);
        if (uvs) c.uv += glm::vec2(mesh.uvs[i]);
        ++c.count;
        clusterOfVertex[i] = it->second;
    }
    std::vector<uint32_t> indices;
    std::unordered_set<std::array<uint32_t, 3>, TriangleHash> seen;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a >= n || b >= n || c >= n) return nullptr;  // a broken mesh is not ours to mend
        std::array<uint32_t, 3> tri{clusterOfVertex[a], clusterOfVertex[b], clusterOfVertex[c]};
        if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
        // The same corners in the same turn are the same face; the other turn is its back.
        std::rotate(tri.begin(), std::min_element(tri.begin(), tri.end()), tri.end());
        if (!seen.insert(tri).second) continue;
        indices.insert(indices.end(), tri.begin(), tri.end());
    }
    if (indices.size() * 3 > mesh.indices.size() * 2) return nullptr;
    // Each face gets corners of its own with the face's normal: the far form is shaded flat, as the
    // game's low-poly meshes are, and a thin part folded onto itself cannot average its normals away.
    std::vector<glm::vec3> at(clusters.size());
    for (size_t i = 0; i < clusters.size(); ++i) at[i] = clusters[i].position / static_cast<float>(clusters[i].count);
    auto out = std::make_shared<Mesh>();
    out->name = mesh.name + " (far)";
    out->positions.reserve(indices.size());
    for (size_t t = 0; t < indices.size(); t += 3) {
        glm::vec3 a = at[indices[t]], b = at[indices[t + 1]], c = at[indices[t + 2]];
        glm::vec3 face = glm::cross(b - a, c - a);
        float len = glm::length(face);
        if (!(len > 1e-12f)) continue;  // folded flat: nothing to see
        face /= len;
        uint32_t first = static_cast<uint32_t>(out->positions.size());
        for (int k = 0; k < 3; ++k) {
            const Cluster& cl = clusters[indices[t + static_cast<size_t>(k)]];
            float w = 1.0f / static_cast<float>(cl.count);
            out->positions.push_back(Vec3(cl.position * w));
            if (normals) out->normals.push_back(Vec3(face));
            if (colors) out->colors.push_back(Color(cl.color.x * w, cl.color.y * w, cl.color.z * w, cl.color.w * w));
            if (uvs) out->uvs.push_back(Vec2(cl.uv * w));
        }
        out->AddTriangle(first, first + 1, first + 2);
    }
    if (out->indices.empty()) return nullptr;
    out->RecalculateBounds();
    // Two cells a side still leave a fruit a score of slivers, each of which the rasteriser sets up
    // although it covers a pixel or none, and pull its outline in towards the cells' middles: where
    // the eight faces of the octahedron are fewer, they stand in (and keep the outline out at the box).
    if (cells <= 2 && out->triangleCount() > 8) {
        if (MeshPtr few = Octahedron(mesh, normals, colors, uvs)) return few;
    }
    return out;
}

}  // namespace verdant
