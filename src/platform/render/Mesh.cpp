/*
 * Empties, measures, shades and checks a mesh whose arrays are open to direct editing. Clear and
 * the two Recalculate calls end in MarkChanged, which raises version(); Validate only reads and
 * logs. RecalculateNormals works from positions and indices alone, so it has to run again after
 * either changes.
 */
#include "platform/render/Mesh.h"

#include "platform/log/Log.h"

namespace verdant {

void Mesh::Clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    bounds = Bounds{};
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        bounds = Bounds{};
    } else {
        // Starting from the first vertex rather than zero keeps the origin out of the box when the
        // mesh lies away from it.
        glm::vec3 lo = positions.front(), hi = positions.front();
        for (const Vec3& p : positions) {
            lo = glm::min(lo, glm::vec3(p));
            hi = glm::max(hi, glm::vec3(p));
        }
        bounds = Bounds::FromMinMax(lo, hi);
    }
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    std::vector<glm::vec3> sum(positions.size(), glm::vec3(0.0f));
    // Leftover indices are dropped, which keeps i + 2 in range: 7 indices give n = 6, two
    // triangles.
    size_t n = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < n; i += 3) {
        uint32_t ia = indices[i], ib = indices[i + 1], ic = indices[i + 2];
        if (ia >= positions.size() || ib >= positions.size() || ic >= positions.size()) continue;
        glm::vec3 a = positions[ia], b = positions[ib], c = positions[ic];
        // The cross product's length is twice the area: bigger faces weigh more, as they should.
        glm::vec3 face = glm::cross(b - a, c - a);
        sum[ia] += face;
        sum[ib] += face;
        sum[ic] += face;
    }
    normals.resize(positions.size());
    for (size_t v = 0; v < sum.size(); ++v) {
        float len = glm::length(sum[v]);
        // A sum near zero comes from an unused vertex, or from faces that cancel out or have
        // almost no area, and has no usable direction to normalise.
        normals[v] = len > 1e-12f ? Vec3(sum[v] / len) : Vec3::up;
    }
    MarkChanged();
}

bool Mesh::Validate() const {
    // Each failed check returns at once, so one call logs at most one warning.
    auto fail = [this](const std::string& why) {
        Log::Warning("[Mesh] \"" + name + "\": " + why);
        return false;
    };
    size_t vc = positions.size();
    if (indices.size() % 3 != 0) return fail(std::to_string(indices.size()) + " indices are not whole triangles.");
    for (uint32_t i : indices) {
        if (i >= vc) return fail("index " + std::to_string(i) + " is past the " + std::to_string(vc) + " vertices.");
    }
    if (!normals.empty() && normals.size() != vc) return fail("normals do not match the vertex count.");
    if (!colors.empty() && colors.size() != vc) return fail("colours do not match the vertex count.");
    if (!uvs.empty() && uvs.size() != vc) return fail("uvs do not match the vertex count.");
    return true;
}

}  // namespace verdant
