#include "platform/physics/impl/Broadphase.h"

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

}  // namespace

btBroadphaseProxy* Broadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                           void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                           btDispatcher* dispatcher) {
    if (collisionFilterGroup != staticGroup) {
        return btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, collisionFilterGroup,
                                             collisionFilterMask, dispatcher);
    }
    void* memory = btAlignedAlloc(sizeof(btDbvtProxy), 16);
    auto* proxy = new (memory) btDbvtProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    btDbvtVolume box = btDbvtVolume::FromMM(aabbMin, aabbMax);
    proxy->stage = STAGECOUNT;  // the resting set, as Bullet's own objects end up after a few steps
    proxy->m_uniqueId = ++m_gid;
    proxy->leaf = m_sets[1].insert(box, proxy);
    proxy->links[0] = nullptr;
    proxy->links[1] = m_stageRoots[STAGECOUNT];
    if (m_stageRoots[STAGECOUNT]) m_stageRoots[STAGECOUNT]->links[0] = proxy;
    m_stageRoots[STAGECOUNT] = proxy;
    if (!m_deferedcollide) {
        PairAdder adder;
        adder.cache = m_paircache;
        adder.proxy = proxy;
        m_sets[0].collideTV(m_sets[0].m_root, box, adder);  // what moves; statics never pair with statics
    }
    return proxy;
}

}  // namespace verdant::physics_impl
