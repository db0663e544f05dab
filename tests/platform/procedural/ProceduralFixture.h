// A fresh current world per test, and the checks every generated mesh must pass.
#pragma once

#include "platform/animation/Animation.h"
#include "platform/core/Engine.h"
#include "platform/procedural/Procedural.h"
#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace verdant::test {

class ProceduralTest : public ::testing::Test {
protected:
    ProceduralTest() { world.MakeCurrent(); }

    /// Runs n frames of dt seconds each.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }

    World world;
};

/// Twice the signed area vector of triangle t (its outward normal times twice its area).
inline glm::vec3 FaceCross(const Mesh& m, size_t t) {
    glm::vec3 a = m.positions[m.indices[3 * t]], b = m.positions[m.indices[3 * t + 1]], c = m.positions[m.indices[3 * t + 2]];
    return glm::cross(b - a, c - a);
}

/// Arrays that fit, whole triangles within range, unit normals, bounds that are exactly the box
/// around the vertices, no triangles without area, and every triangle's front on the side its
/// vertex normals point to.
inline ::testing::AssertionResult WellFormed(const Mesh& m) {
    auto fail = [&](const std::string& why) { return ::testing::AssertionFailure() << "\"" << m.name << "\": " << why; };
    if (m.positions.empty() || m.indices.empty()) return fail("empty");
    if (m.indices.size() % 3 != 0) return fail("indices not a multiple of 3");
    for (uint32_t i : m.indices) {
        if (i >= m.positions.size()) return fail("index " + std::to_string(i) + " out of range");
    }
    if (m.normals.size() != m.positions.size()) return fail("normals missing");
    if (m.colors.size() != m.positions.size()) return fail("colours missing");
    if (m.uvs.size() != m.positions.size()) return fail("uvs missing");
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (size_t v = 0; v < m.positions.size(); ++v) {
        float len = glm::length(glm::vec3(m.normals[v]));
        if (std::abs(len - 1.0f) > 1e-4f) return fail("normal " + std::to_string(v) + " has length " + std::to_string(len));
        // The box keeps its middle and half size, so its corners may be off by a rounding step.
        Bounds grown{m.bounds.center, glm::vec3(m.bounds.extents) + glm::vec3(1e-6f)};
        if (!grown.Contains(m.positions[v])) return fail("vertex " + std::to_string(v) + " outside the bounds");
        lo = glm::min(lo, glm::vec3(m.positions[v]));
        hi = glm::max(hi, glm::vec3(m.positions[v]));
    }
    if (glm::length(lo - glm::vec3(m.bounds.min())) > 1e-5f || glm::length(hi - glm::vec3(m.bounds.max())) > 1e-5f) {
        return fail("bounds larger than the vertices");
    }
    for (size_t t = 0; t < m.indices.size() / 3; ++t) {
        glm::vec3 face = FaceCross(m, t);
        if (glm::length(face) < 1e-10f) return fail("triangle " + std::to_string(t) + " has no area");
        glm::vec3 ns = glm::vec3(m.normals[m.indices[3 * t]]) + glm::vec3(m.normals[m.indices[3 * t + 1]]) +
                       glm::vec3(m.normals[m.indices[3 * t + 2]]);
        if (glm::dot(face, ns) <= 0.0f) return fail("triangle " + std::to_string(t) + " faces against its normals");
    }
    return ::testing::AssertionSuccess();
}

/// Volume enclosed by a closed mesh, positive when its fronts face out.
inline double Volume(const Mesh& m) {
    double v = 0.0;
    for (size_t t = 0; t < m.indices.size() / 3; ++t) {
        glm::dvec3 a = glm::vec3(m.positions[m.indices[3 * t]]), b = glm::vec3(m.positions[m.indices[3 * t + 1]]),
                   c = glm::vec3(m.positions[m.indices[3 * t + 2]]);
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return v;
}

}  // namespace verdant::test
