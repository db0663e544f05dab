#include "platform/gl/impl/ShadowFit.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace verdant {

Vec3 CameraFocus(Vec3 position, Vec3 forward, float maxDistance, float fallbackDistance) {
    if (forward.y < -0.02f) {
        float t = -position.y / forward.y;
        if (t >= 0.0f && t <= maxDistance) return glm::vec3(position) + glm::vec3(forward) * t;
        if (t > maxDistance) return glm::vec3(position) + glm::vec3(forward) * maxDistance;
    }
    return glm::vec3(position) + glm::vec3(forward) * fallbackDistance;
}

ShadowFit FitSunShadow(Vec3 focus, Vec3 lightDirection, float size, int mapSize, float behind, float ahead) {
    ShadowFit fit;
    glm::vec3 dir = glm::vec3(lightDirection.Normalized());
    if (glm::dot(dir, dir) < 0.5f) dir = glm::vec3(0.0f, -1.0f, 0.0f);
    glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0.0f, 0.0f, 1.0f) : glm::vec3(0.0f, 1.0f, 0.0f);
    // Turned, never moved: a world point keeps its light-space x and y however the camera walks, so
    // snapping the square's centre to whole texels keeps every texel on the same patch of ground.
    fit.view = glm::lookAtLH(glm::vec3(0.0f), dir, up);
    fit.focus = focus;
    size = std::max(size, 1.0f);
    mapSize = std::max(mapSize, 1);
    fit.texelSize = size / static_cast<float>(mapSize);
    glm::vec3 c = glm::vec3(fit.view * glm::vec4(glm::vec3(focus), 1.0f));
    c.x = std::floor(c.x / fit.texelSize + 0.5f) * fit.texelSize;
    c.y = std::floor(c.y / fit.texelSize + 0.5f) * fit.texelSize;
    float half = size * 0.5f;
    fit.proj = glm::orthoLH_NO(c.x - half, c.x + half, c.y - half, c.y + half, c.z - behind, c.z + ahead);
    fit.viewProj = fit.proj * fit.view;
    return fit;
}

}  // namespace verdant
