// src/platform/core/Transform.h
// Position, rotation and scale of a scene object, relative to its parent, and its place among its
// siblings. World values are cached and recomputed only after something above or at this node moved.
#pragma once

#include "platform/math/Math.h"

#include <glm/mat4x4.hpp>

#include <string_view>
#include <vector>

namespace verdant {

class GameObject;

/// Pose and hierarchy of one scene object; every GameObject has exactly one.
class Transform {
public:
    /// The object this transform belongs to.
    GameObject& gameObject() const { return *owner; }

    /// Position relative to the parent.
    Vec3 localPosition() const { return localPos; }
    /// Rotation relative to the parent.
    Quat localRotation() const { return localRot; }
    /// Scale relative to the parent.
    Vec3 localScale() const { return localScl; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vec3 p);
    /// Sets the rotation relative to the parent.
    void SetLocalRotation(Quat q);
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vec3 s);
    /// Euler angles of the local rotation, degrees in [0, 360).
    Vec3 localEulerAngles() const { return localRot.EulerAngles(); }
    /// Sets the local rotation from Euler angles in degrees.
    void SetLocalEulerAngles(Vec3 degrees) { SetLocalRotation(Euler(degrees)); }

    /// Position in the world.
    Vec3 position() const;
    /// Rotation in the world.
    Quat rotation() const;
    /// Scale in the world as far as a vector can express it (exact without skew).
    Vec3 lossyScale() const;
    /// Euler angles of the world rotation, degrees in [0, 360).
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    /// Moves the object so that its world position is p.
    void SetPosition(Vec3 p);
    /// Turns the object so that its world rotation is q.
    void SetRotation(Quat q);
    /// Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(Vec3 degrees) { SetRotation(Euler(degrees)); }
    /// Sets world position and rotation together.
    void SetPositionAndRotation(Vec3 p, Quat q);

    /// The object's forward (z) axis in the world.
    Vec3 forward() const { return rotation() * Vec3::forward; }
    /// The object's right (x) axis in the world.
    Vec3 right() const { return rotation() * Vec3::right; }
    /// The object's up (y) axis in the world.
    Vec3 up() const { return rotation() * Vec3::up; }
    /// Turns the object so that its forward is dir (up stays as close to world up as possible).
    void SetForward(Vec3 dir) { SetRotation(LookRotation(dir, Vec3::up)); }
    /// Turns the object's forward toward a world point.
    void LookAt(Vec3 worldPoint, Vec3 worldUp = Vec3::up);
    /// Moves by a world-space offset.
    void Translate(Vec3 worldOffset) { SetPosition(position() + worldOffset); }
    /// Rotates about the object's own axes by Euler angles in degrees.
    void Rotate(Vec3 eulerDegrees) { SetLocalRotation(localRot * Euler(eulerDegrees)); }

    /// A local point turned into world space.
    Vec3 TransformPoint(Vec3 local) const;
    /// A world point turned into local space.
    Vec3 InverseTransformPoint(Vec3 world) const;
    /// A local direction turned into world space (rotation only).
    Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
    /// A world direction turned into local space (rotation only).
    Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
    /// The local-to-world matrix.
    const glm::mat4& localToWorldMatrix() const;

    /// The parent, or null for a root.
    Transform* parent() const { return parentNode; }
    /// Makes this a child of newParent (null: a root). With worldPositionStays the world pose is kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    /// The topmost ancestor (this for a root).
    Transform& root();
    /// Number of direct children (removed children are gone from the count at once).
    int childCount() const { return static_cast<int>(children.size()); }
    /// Direct child by index, null when out of range.
    Transform* GetChild(int index) const;
    /// Position among the parent's children (or among the scene's roots).
    int GetSiblingIndex() const;
    /// Moves the object to a position among its siblings (clamped).
    void SetSiblingIndex(int index);
    /// Makes the object the first of its siblings.
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    /// Makes the object the last of its siblings.
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// A descendant by a path of names separated by '/', e.g. "Body/Hand"; null when missing.
    Transform* Find(std::string_view path) const;
    /// True when this is parent or one of its descendants.
    bool IsChildOf(const Transform& parent) const;
    /// The direct children in order.
    const std::vector<Transform*>& Children() const { return children; }

    /// True when the world pose changed since the flag was last cleared (by the physics sync).
    bool hasChanged = true;

private:
    friend class GameObject;
    friend class World;

    explicit Transform(GameObject* owner) : owner(owner) {}
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();
    std::vector<Transform*>& SiblingList() const;

    GameObject* owner;
    Transform* parentNode = nullptr;
    std::vector<Transform*> children;
    Vec3 localPos;
    Quat localRot;
    Vec3 localScl = Vec3::one;

    mutable bool dirty = true;
    mutable glm::mat4 world{1.0f};
    mutable Quat worldRot;
};

}  // namespace verdant
