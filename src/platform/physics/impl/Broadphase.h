// src/platform/physics/impl/Broadphase.h
// Private to the physics module: Bullet's tree broadphase, with static colliders put straight into
// its tree of resting objects. Bullet's own broadphase puts every new object into the tree of moving
// ones and looks for its pairs there and among the resting ones; static colliders never pair with
// each other, yet that search visits every static collider whose box overlaps the new one, so a
// garden of seeds planted on one spot took time quadratic in their number to come back. Here a new
// static collider looks for pairs only among what moves.
#pragma once

#include <btBulletCollisionCommon.h>

namespace verdant::physics_impl {

/// The broadphase of the physics world (see the top of this file).
struct Broadphase : btDbvtBroadphase {
    /// group: the collision group of the new object; staticGroup marks static colliders.
    explicit Broadphase(int staticGroup) : staticGroup(staticGroup) {}

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;

private:
    int staticGroup;
};

}  // namespace verdant::physics_impl
