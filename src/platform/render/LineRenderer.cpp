/*
 * Keeps the points of a line as given and turns them into world space only when asked. Length and
 * bounds read them through GetWorldPosition on each call, so a line with local points follows its
 * object's transform without being updated.
 */
#include "platform/render/LineRenderer.h"

#include "platform/core/Transform.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace verdant {

// A negative count becomes 0; cast directly, it would ask for an enormous size.
void LineRenderer::SetPositionCount(int count) { points.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= positionCount()) {
        Log::Warning("[LineRenderer] Point " + std::to_string(index) + " is outside the " +
                     std::to_string(positionCount()) + " points of \"" + gameObject().name() + "\"; ignored.");
        return;
    }
    points[static_cast<size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3::zero;
    return points[static_cast<size_t>(index)];
}

Vec3 LineRenderer::GetWorldPosition(int index) const {
    Vec3 p = GetPosition(index);
    return useWorldSpace ? p : transform().TransformPoint(p);
}

float LineRenderer::WidthAt(float t) const { return Lerp(startWidth, endWidth, t); }

float LineRenderer::Length() const {
    float total = 0.0f;
    int n = positionCount();
    for (int i = 1; i < n; ++i) total += Distance(GetWorldPosition(i - 1), GetWorldPosition(i));
    // Two points already have their one segment counted; closing them would turn a length of 3
    // into 6.
    if (loop && n > 2) total += Distance(GetWorldPosition(n - 1), GetWorldPosition(0));
    return total;
}

Bounds LineRenderer::bounds() const {
    if (points.empty()) return Bounds{transform().position(), Vec3::zero};
    Bounds b{GetWorldPosition(0), Vec3::zero};
    for (int i = 1; i < positionCount(); ++i) b.Encapsulate(GetWorldPosition(i));
    // The ribbon turns with the camera, so the box grows by half the larger width along each axis:
    // widths 1 and 3 add 1.5.
    float half = 0.5f * std::max(std::abs(startWidth), std::abs(endWidth));
    b.extents = glm::vec3(b.extents) + glm::vec3(half);
    return b;
}

}  // namespace verdant
