// src/platform/navigation/NavMeshSources.h
// The markers that say what the walkable surface is made of. Each is a box in its object's local
// space (center and size, turned, scaled and placed by the object's transform, parents included):
//   NavMeshWalkable  ground: whichever faces point up (within the slope limit) can be walked on,
//                    e.g. the garden's ground as a box of 100 x 0.2 x 100 whose top face is the ground;
//   NavMeshObstacle  a solid block cut out of the surface with the agent radius around it; agents
//                    never walk through it, whatever its height, and never stand on top of it.
// Adding, removing, enabling or disabling a marker makes the surface rebuild at its next use.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace verdant {

class NavigationWorld;

/// A box whose upward faces are walkable ground.
class NavMeshWalkable : public Component {
public:
    Vec3 center;               ///< box centre in the object's local space
    Vec3 size = Vec3::one;     ///< box size in the object's local space

    void OnEnable() override;
    void OnDisable() override;

private:
    NavigationWorld* navigation = nullptr;
};

/// A solid box that carves the walkable surface.
class NavMeshObstacle : public Component {
public:
    Vec3 center;               ///< box centre in the object's local space
    Vec3 size = Vec3::one;     ///< box size in the object's local space

    void OnEnable() override;
    void OnDisable() override;

private:
    NavigationWorld* navigation = nullptr;
};

}  // namespace verdant
