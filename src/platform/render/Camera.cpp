#include "platform/render/Camera.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

namespace verdant {

Camera* Camera::main() {
    // Enabled cameras on active objects are exactly the ones signed up, in the order they were enabled.
    RenderWorld* rw = World::Current().FindService<RenderWorld>();
    if (!rw) return nullptr;
    for (Camera* c : rw->cameras()) {
        if (c->CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

// Cameras sign up with the render world so that drawing a frame never walks the whole scene for them.
void Camera::OnEnable() { world().GetOrAddService<RenderWorld>().Add(*this); }
void Camera::OnDisable() {
    if (RenderWorld* rw = world().FindService<RenderWorld>()) rw->Remove(*this);
}

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

glm::mat4 Camera::worldToCameraMatrix() const {
    // The inverse of the camera's pose without its scale: scaling a camera must not change the view.
    const Transform& t = transform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), glm::vec3(t.position())) * glm::mat4_cast(glm::quat(t.rotation()));
    return glm::inverse(pose);
}

glm::mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(fieldOfView * kDeg2Rad, aspect(), nearClipPlane, farClipPlane);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    glm::vec4 view = worldToCameraMatrix() * glm::vec4(glm::vec3(world), 1.0f);
    glm::vec4 clip = projectionMatrix() * view;
    if (clip.w == 0.0f) return Vec3(0.0f, 0.0f, view.z);
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return Vec3((ndc.x + 1.0f) * 0.5f * pixelWidth(), (ndc.y + 1.0f) * 0.5f * pixelHeight(), view.z);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Ray r = ScreenPointToRay(Vec2(screen.x, screen.y));
    if (orthographic) return r.GetPoint(screen.z - nearClipPlane);
    // z is a depth along the camera's forward, not a distance along the slanted ray.
    float along = Dot(r.direction, transform().forward());
    return r.GetPoint(along > 1e-6f ? screen.z / along : screen.z);
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    float nx = screen.x / pixelWidth() * 2.0f - 1.0f;
    float ny = screen.y / pixelHeight() * 2.0f - 1.0f;
    glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    glm::vec4 nearP = inv * glm::vec4(nx, ny, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(nx, ny, 1.0f, 1.0f);
    Vec3 a = glm::vec3(nearP) / nearP.w;
    Vec3 b = glm::vec3(farP) / farP.w;
    if (orthographic) return Ray(a, glm::vec3(b) - glm::vec3(a));
    return Ray(transform().position(), glm::vec3(b) - glm::vec3(transform().position()));
}

}  // namespace verdant
