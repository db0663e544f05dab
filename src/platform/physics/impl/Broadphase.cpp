#include "platform/physics/impl/Broadphase.h"

#include <algorithm>
#include <cstdint>
#include <new>

namespace verdant::physics_impl {

namespace {

// Adds the pairs of one new object with the leaves it overlaps (the pair cache's filter decides).
struct PairAdder : btDbvt::ICollide {
    btOverlappingPairCache* cache = nullptr;
    btDbvtProxy* proxy = nullptr;
    void Process(const btDbvtNode* leaf) override {
        auto* other = static_cast<btDbvtProxy*>(leaf->data);
        if (other != proxy) cache->addOverlappingPair(proxy, other);
    }
};

// A fraction in [0, 1) from an id and an axis: the same every time for one collider.
float IdFraction(int uniqueId, uint32_t axis) {
    uint32_t h = static_cast<uint32_t>(uniqueId) * 0x9E3779B1u + axis * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

btDbvtVolume Broadphase::StaticLeafBox(int uniqueId, const btVector3& aabbMin, const btVector3& aabbMax) {
    constexpr float kShare = 0.01f;    // of the box's largest side
    constexpr float kFloor = 1.0e-4f;  // metres, for a box that is a point or a plane
    btVector3 size = aabbMax - aabbMin;
    float reach = std::max({size.x(), size.y(), size.z(), 0.0f}) * kShare + kFloor;
    btVector3 grow(IdFraction(uniqueId, 0) * reach, IdFraction(uniqueId, 1) * reach, IdFraction(uniqueId, 2) * reach);
    return btDbvtVolume::FromMM(aabbMin, aabbMax + grow);
}

void Broadphase::Rebuild() {
    // Bullet splits the leaves in halves down to groups of this many and pairs each group bottom-up,
    // which costs the cube of the group's size: its default of 128 made the rebuild after 8,000 new
    // fruits take longer than a frame. Groups of 8 cost a
    // 250th of that and answer rays about as fast.
    constexpr int kBottomUpLeaves = 8;
    m_sets[0].optimizeTopDown(kBottomUpLeaves);
    m_sets[1].optimizeTopDown(kBottomUpLeaves);
}

void Broadphase::AddPairsWithMoving(btDbvtProxy* proxy, const btDbvtVolume& box) {
    if (m_deferedcollide) return;  // Bullet pairs the trees itself in that mode
    PairAdder adder;
    adder.cache = m_paircache;
    adder.proxy = proxy;
    m_sets[0].collideTV(m_sets[0].m_root, box, adder);  // what moves; statics never pair with statics
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    if (collisionFilterGroup != staticGroup) {
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    }
    void* memory = btAlignedAlloc(sizeof(btDbvtProxy), 16);
    auto* proxy = new (memory) btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->stage = STAGECOUNT;  // the resting set, as Bullet's own objects end up after a few steps
    proxy->m_uniqueId = ++m_gid;
    const btDbvtVolume box = StaticLeafBox(proxy->m_uniqueId, aabbMin, aabbMax);
    proxy->leaf = m_sets[1].insert(box, proxy);
    proxy->links[0] = nullptr;
    proxy->links[1] = m_stageRoots[STAGECOUNT];
    if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
    m_stageRoots[STAGECOUNT] = proxy;
    AddPairsWithMoving(proxy, box);
    return proxy;
}

void Broadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin, const btVector3& aabbMax,
                         btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absProxy);
    if (proxy->m_collisionFilterGroup != staticGroup || proxy->stage != STAGECOUNT) {
        btDbvtBroadphase::setAabb(absProxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
    const btDbvtVolume box = StaticLeafBox(proxy->m_uniqueId, aabbMin, aabbMax);
    if (!StillFits(proxy->leaf->volume, box)) {
        btDbvtVolume roomy = RoomyLeafBox(box);
        m_sets[1].update(proxy->leaf, roomy);
        m_needcleanup = true;  // pairs it has left are dropped by the broadphase's own clean-up
    }
    AddPairsWithMoving(proxy, proxy->leaf->volume);
}

float Broadphase::LeafRoom(const btDbvtVolume& box) {
    constexpr float kShare = 0.1f;     // of the box's largest side, on every side
    constexpr float kFloor = 1.0e-3f;  // metres, for a box that is a point or a plane
    btVector3 size = box.Maxs() - box.Mins();
    return std::max({size.x(), size.y(), size.z(), 0.0f}) * kShare + kFloor;
}

btDbvtVolume Broadphase::RoomyLeafBox(const btDbvtVolume& box) {
    btDbvtVolume roomy = box;
    roomy.Expand(btVector3(1, 1, 1) * LeafRoom(box));
    return roomy;
}

bool Broadphase::StillFits(const btDbvtVolume& leaf, const btDbvtVolume& box) {
    if (!leaf.Contain(box)) return false;
    // Not so large any more that queries and pairs would find it far from where it is.
    btDbvtVolume limit = box;
    limit.Expand(btVector3(1, 1, 1) * (2.0f * LeafRoom(box)));
    return limit.Contain(leaf);
}

}  // namespace verdant::physics_impl
