// src/platform/physics/impl/Broadphase.h
// Private to the physics module: Bullet's tree broadphase, with static colliders kept in its tree of
// resting objects. Static colliders never pair with each other, so they look for pairs only among
// what moves:
//  - A new static collider goes straight into the resting tree. Bullet's own broadphase puts every
//    new object into the tree of moving ones and searches the resting ones for its pairs, visiting
//    every static collider whose box overlaps the new one (seeds planted on one spot: all of them).
//  - A static collider that moves or grows stays in the resting tree, its leaf updated in place.
//    Bullet's own broadphase moves it to the tree of moving objects for a few steps, where it is
//    again searched against every resting box it overlaps (a growing fruit: its plant and its
//    neighbours, every time its size steps up).
//  - Once a static collider has moved or grown, its leaf gets room around its box (a tenth of its
//    size on each side) and is left alone while the box stays inside it and fills enough of it: a
//    fruit growing in small steps then changes the tree a few times instead of at every step.
//  - A static collider's leaf box is a little larger than its true box on the upper sides, by a
//    fixed amount of its own (under 1 % of its size). Bullet's tree puts a leaf below whichever child
//    is nearer; leaves with equal boxes (seeds planted on one spot) all went the same way and built a
//    chain as long as their number, so every insert and every query crossed all of them. Queries and
//    pairs only ever see the leaf boxes as a first cut, the shapes themselves decide.
#pragma once

#include <btBulletCollisionCommon.h>

namespace verdant::physics_impl {

/// The broadphase of the physics world (see the top of this file).
struct Broadphase : btDbvtBroadphase {
    /// group: the collision group of the new object; staticGroup marks static colliders.
    explicit Broadphase(int staticGroup) : staticGroup(staticGroup) {}

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

    /// Rebuilds both trees from the top down (after many colliders were added at once).
    void Rebuild();

    /// The leaf box of a static collider with this id and true box (see the top of the file).
    static btDbvtVolume StaticLeafBox(int uniqueId, const btVector3& aabbMin, const btVector3& aabbMax);

private:
    void AddPairsWithMoving(btDbvtProxy* proxy, const btDbvtVolume& box);
    static float LeafRoom(const btDbvtVolume& box);
    static btDbvtVolume RoomyLeafBox(const btDbvtVolume& box);
    static bool StillFits(const btDbvtVolume& leaf, const btDbvtVolume& box);

    int staticGroup;
};

}  // namespace verdant::physics_impl
