// Contact tracking: which collider pairs touch after a step, and the enter / exit calls.
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/impl/Simulation.h"

#include <algorithm>

namespace verdant::physics_impl {

namespace {

bool PairLess(const ContactPair& x, const ContactPair& y) {
    if (x.a->serial != y.a->serial) return x.a->serial < y.a->serial;
    return x.b->serial < y.b->serial;
}

bool IsDynamic(const ColliderRecord& r) { return r.body && !r.body->kinematic; }

}  // namespace

ContactEvent Simulation::MakeEvent(ContactEvent::Kind kind, ColliderRecord& a, ColliderRecord& b) const {
    ContactEvent e;
    e.kind = kind;
    ColliderRecord* sides[2] = {&a, &b};
    for (int s = 0; s < 2; ++s) {
        ColliderRecord& r = *sides[s];
        e.side[s] = r.collider;
        e.generation[s] = r.generation;
        GameObject* own = &r.collider->gameObject();
        GameObject* bodyObject = r.body ? &r.body->rb->gameObject() : nullptr;
        e.receivers[s][0] = own;
        e.receivers[s][1] = bodyObject != own ? bodyObject : nullptr;
    }
    return e;
}

std::vector<ContactEvent> Simulation::EndContactsOf(ColliderRecord& rec) {
    std::vector<ContactEvent> events;
    auto kept = std::remove_if(pairs.begin(), pairs.end(), [&](const ContactPair& p) {
        if (p.a != &rec && p.b != &rec) return false;
        if (p.trigger) events.push_back(MakeEvent(ContactEvent::kTriggerExit, *p.a, *p.b));
        return true;
    });
    pairs.erase(kept, pairs.end());
    return events;
}

void Simulation::DeliverContacts() {
    // 1. Every collider pair with contact points in Bullet's manifolds.
    std::vector<Touch>& touches = touchScratch;
    touches.clear();
    int manifoldCount = dispatcher->getNumManifolds();
    for (int m = 0; m < manifoldCount; ++m) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
        for (int j = 0, n = manifold->getNumContacts(); j < n; ++j) {
            const btManifoldPoint& pt = manifold->getContactPoint(j);
            ColliderRecord* r0 = Resolve(manifold->getBody0(), pt.m_index0);
            ColliderRecord* r1 = Resolve(manifold->getBody1(), pt.m_index1);
            if (!r0 || !r1 || r0 == r1) continue;
            if (r1->serial < r0->serial) std::swap(r0, r1);
            auto it = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.a == r0 && t.b == r1; });
            if (it == touches.end()) {
                touches.push_back(Touch{r0, r1, pt.getDistance()});
            } else {
                it->deepest = std::min(it->deepest, pt.getDistance());
            }
        }
    }

    // 2. Which of them count. A new pair must overlap; a known pair stays while Bullet keeps any
    //    point (within its breaking distance), so that resting contacts do not flicker.
    currentScratch.clear();
    for (const Touch& t : touches) {
        ContactPair p{t.a, t.b, t.a->trigger || t.b->trigger};
        if (p.trigger ? !(t.a->body || t.b->body) : !(IsDynamic(*t.a) || IsDynamic(*t.b))) continue;
        bool known = std::binary_search(pairs.begin(), pairs.end(), p, PairLess);
        if (known || t.deepest <= 0.0f) currentScratch.push_back(p);
    }
    std::sort(currentScratch.begin(), currentScratch.end(), PairLess);

    // 3. Exits (known pairs no longer touching), then enters (new pairs).
    std::vector<ContactEvent> events;
    for (const ContactPair& p : pairs) {
        if (p.trigger && !std::binary_search(currentScratch.begin(), currentScratch.end(), p, PairLess)) {
            events.push_back(MakeEvent(ContactEvent::kTriggerExit, *p.a, *p.b));
        }
    }
    for (const ContactPair& p : currentScratch) {
        if (std::binary_search(pairs.begin(), pairs.end(), p, PairLess)) continue;
        if (p.trigger) {
            events.push_back(MakeEvent(ContactEvent::kTriggerEnter, *p.a, *p.b));
            continue;
        }
        ContactEvent e = MakeEvent(ContactEvent::kCollisionEnter, *p.a, *p.b);
        ColliderRecord* sides[2] = {p.a, p.b};
        for (int s = 0; s < 2; ++s) {
            ColliderRecord& other = *sides[1 - s];
            Collision& c = e.collision[s];
            c.collider = other.collider;
            c.rigidbody = other.body ? other.body->rb : nullptr;
            btVector3 vSelf = sides[s]->body ? sides[s]->body->velocityBeforeStep : btVector3(0, 0, 0);
            btVector3 vOther = other.body ? other.body->velocityBeforeStep : btVector3(0, 0, 0);
            c.relativeVelocity = FromBt(vOther - vSelf);
        }
        for (int m = 0; m < manifoldCount; ++m) {
            const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
            for (int j = 0, n = manifold->getNumContacts(); j < n; ++j) {
                const btManifoldPoint& pt = manifold->getContactPoint(j);
                ColliderRecord* r0 = Resolve(manifold->getBody0(), pt.m_index0);
                ColliderRecord* r1 = Resolve(manifold->getBody1(), pt.m_index1);
                if (!((r0 == p.a && r1 == p.b) || (r0 == p.b && r1 == p.a))) continue;
                Vec3 where = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 toward body 0.
                Vec3 towardR0 = FromBt(pt.m_normalWorldOnB);
                for (int s = 0; s < 2; ++s) {
                    bool selfIsR0 = sides[s] == r0;
                    ContactPoint cp;
                    cp.point = where;
                    cp.normal = selfIsR0 ? towardR0 : Vec3(-glm::vec3(towardR0));
                    cp.separation = pt.getDistance();
                    cp.thisCollider = sides[s]->collider;
                    cp.otherCollider = sides[1 - s]->collider;
                    e.collision[s].contacts.push_back(cp);
                }
            }
        }
        events.push_back(std::move(e));
    }
    pairs.swap(currentScratch);
    currentScratch.clear();
    Deliver(events);
}

void Simulation::Deliver(std::vector<ContactEvent>& events) {
    // Game code runs from here on and may remove or disable anything, which ends contacts at once.
    // The exits that causes wait until the call in progress is done, so that both sides of a contact
    // always hear its enter before its exit (a fruit that removes itself on enter).
    if (delivering > 0) {
        for (ContactEvent& e : events) queued.push_back(std::move(e));
        return;
    }
    ++delivering;
    for (ContactEvent& e : events) {
        DeliverOne(e);
        while (!queued.empty()) {
            std::vector<ContactEvent> batch;
            batch.swap(queued);
            for (ContactEvent& q : batch) DeliverOne(q);
        }
    }
    --delivering;
}

void Simulation::DeliverOne(ContactEvent& e) {
    // An enter is made only when both colliders are still placed as they were when the contact was
    // found (an earlier call may have removed one); exits are always made. Only live components are called.
    auto placed = [&](int s) {
        const Collider* c = e.side[s];
        return c->record && c->record->generation == e.generation[s];
    };
    if (e.kind != ContactEvent::kTriggerExit && !(placed(0) && placed(1))) return;
    for (int s = 0; s < 2; ++s) {
        Collider& other = *e.side[1 - s];
        for (GameObject* go : e.receivers[s]) {
            if (!go) continue;
            // Index loop: a call may add components to the object.
            for (size_t i = 0; i < go->Components().size(); ++i) {
                Component* c = go->Components()[i].get();
                if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
                switch (e.kind) {
                    case ContactEvent::kTriggerEnter: c->OnTriggerEnter(other); break;
                    case ContactEvent::kTriggerExit: c->OnTriggerExit(other); break;
                    case ContactEvent::kCollisionEnter: c->OnCollisionEnter(e.collision[s]); break;
                }
            }
        }
    }
}

}  // namespace verdant::physics_impl
