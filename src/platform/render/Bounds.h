// src/platform/render/Bounds.h
// An axis-aligned box: a mesh's extent in its own space, a renderer's extent in the world.
// Everything here is inline so that modules that see the same box type share one definition.
#pragma once

#include "platform/math/Math.h"

namespace verdant {

/// An axis-aligned box given by its middle and half its size.
struct Bounds {
    Vec3 center;   ///< middle of the box
    Vec3 extents;  ///< half the size on each axis

    /// The box spanning min to max.
    static Bounds FromMinMax(Vec3 mn, Vec3 mx) {
        return Bounds{(glm::vec3(mn) + glm::vec3(mx)) * 0.5f, (glm::vec3(mx) - glm::vec3(mn)) * 0.5f};
    }
    /// The smallest corner.
    Vec3 min() const { return glm::vec3(center) - glm::vec3(extents); }
    /// The largest corner.
    Vec3 max() const { return glm::vec3(center) + glm::vec3(extents); }
    /// The full size on each axis.
    Vec3 size() const { return glm::vec3(extents) * 2.0f; }
    /// True when p lies inside or on the box.
    bool Contains(Vec3 p) const {
        Vec3 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
    }
    /// Grows the box so that it holds p.
    void Encapsulate(Vec3 p) { Encapsulate(Bounds{p, Vec3::zero}); }
    /// Grows the box so that it holds other.
    void Encapsulate(const Bounds& other) {
        glm::vec3 lo = glm::min(glm::vec3(min()), glm::vec3(other.min()));
        glm::vec3 hi = glm::max(glm::vec3(max()), glm::vec3(other.max()));
        *this = FromMinMax(lo, hi);
    }
    /// True when the two boxes overlap or touch.
    bool Intersects(const Bounds& o) const {
        Vec3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && b0.x <= a1.x && a0.y <= b1.y && b0.y <= a1.y && a0.z <= b1.z && b0.z <= a1.z;
    }
    /// The world box around this box carried by a matrix (rotation, scale and translation).
    Bounds Transformed(const glm::mat4& m) const {
        glm::vec3 c = glm::vec3(m * glm::vec4(glm::vec3(center), 1.0f));
        glm::vec3 e(0.0f);
        for (int col = 0; col < 3; ++col) e += glm::abs(glm::vec3(m[col])) * extents[col];
        return Bounds{c, e};
    }
};

}  // namespace verdant
