/*
 * Keeps a tree of poses in which the local values are the truth and the world matrix and rotation
 * are a cache. Setters write local values and call MarkDirty, which spreads downward; readers call
 * UpdateWorld, which rebuilds through dirty ancestors on demand. World-space setters first convert
 * to local values through the parent. Roots live in the World's own list, and SetParent reports
 * the move to the World so that active states follow.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace verdant {

Object* detail::LivenessOf(Transform* t) { return t ? &t->gameObject() : nullptr; }

void Transform::MarkDirty() {
    hasChanged = true;
    // Stopping here relies on UpdateWorld cleaning the parent before the child, so a clean node
    // never sits below a dirty one.
    if (dirty) return;  // everything below is dirty already
    dirty = true;
    for (Transform* c : children) c->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty) return;
    // Scale applies first, then rotation, then translation: with scale 2 and position (5, 0, 0),
    // the local point (1, 0, 0) lands at (7, 0, 0) when nothing is rotated.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), glm::vec3(localPos)) * glm::mat4_cast(glm::quat(localRot)) *
                      glm::scale(glm::mat4(1.0f), glm::vec3(localScl));
    if (parentNode) {
        parentNode->UpdateWorld();
        world = parentNode->world * local;
        worldRot = glm::normalize(glm::quat(parentNode->worldRot) * glm::quat(localRot));
    } else {
        world = local;
        worldRot = localRot;
    }
    dirty = false;
}

void Transform::SetLocalPosition(Vec3 p) {
    localPos = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quat q) {
    localRot = glm::normalize(glm::quat(q));
    MarkDirty();
}

void Transform::SetLocalScale(Vec3 s) {
    localScl = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    UpdateWorld();
    return Vec3(world[3]);
}

Quat Transform::rotation() const {
    UpdateWorld();
    return worldRot;
}

Vec3 Transform::lossyScale() const {
    UpdateWorld();
    // Length of each world axis, signed by the local scale so that mirrored objects keep their sign.
    glm::mat3 rotInv = glm::mat3_cast(glm::inverse(glm::quat(worldRot)));
    // Undoing the rotation leaves the scale on the diagonal; a child scaled 3 under a parent
    // scaled 2 reads 6.
    glm::mat3 m = rotInv * glm::mat3(world);
    return Vec3(m[0][0], m[1][1], m[2][2]);
}

const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return world;
}

void Transform::SetPosition(Vec3 p) {
    if (parentNode) {
        SetLocalPosition(parentNode->InverseTransformPoint(p));
    } else {
        SetLocalPosition(p);
    }
}

void Transform::SetRotation(Quat q) {
    if (parentNode) {
        SetLocalRotation(parentNode->rotation().Inverse() * q);
    } else {
        SetLocalRotation(q);
    }
}

void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::LookAt(Vec3 worldPoint, Vec3 worldUp) {
    Vec3 dir = glm::vec3(worldPoint) - glm::vec3(position());
    // A point nearer than 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    UpdateWorld();
    return Vec3(world * glm::vec4(glm::vec3(local), 1.0f));
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    UpdateWorld();
    return Vec3(glm::inverse(world) * glm::vec4(glm::vec3(p), 1.0f));
}

std::vector<Transform*>& Transform::SiblingList() const {
    return parentNode ? parentNode->children : owner->world().roots;
}

void Transform::DetachFromParent() {
    auto& list = SiblingList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentNode) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // would make a loop
    if (newParent && &newParent->gameObject().world() != &owner->world()) return;  // worlds do not mix
    Vec3 worldPos;
    Quat worldRotation;
    Vec3 worldScale;
    // The world pose must be read while parentNode is still the old parent.
    if (worldPositionStays) {
        worldPos = position();
        worldRotation = rotation();
        worldScale = lossyScale();
    }
    DetachFromParent();
    parentNode = newParent;
    // A removed object stays out of the new sibling list, so scene walks do not meet it again.
    if (!owner->IsDestroyed()) SiblingList().push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRotation);
        if (parentNode) {
            Vec3 ps = parentNode->lossyScale();
            // World scale 6 under a parent scale of 2 becomes local 3; an axis where the parent's
            // scale is 0 takes the world value undivided.
            auto safeDiv = [](float a, float b) { return b == 0.0f ? a : a / b; };
            SetLocalScale(Vec3(safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)));
        } else {
            SetLocalScale(worldScale);
        }
    }
    MarkDirty();
    // Comes last because it can run Awake, OnEnable or OnDisable, which then see the finished
    // hierarchy and pose.
    owner->world().ParentChanged(*owner);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parentNode) t = t->parentNode;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children[index];
}

int Transform::GetSiblingIndex() const {
    const auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the erase, when size() is the last free place: in [A, B, C], moving A to 9
    // gives index 2 and [B, C, A].
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// Takes the first child of each name and does not go back to try a namesake; an empty path gives
// this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children) {
            if (c->gameObject().name() == name) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform& parent) const {
    for (const Transform* t = this; t; t = t->parentNode) {
        if (t == &parent) return true;
    }
    return false;
}

}  // namespace verdant
