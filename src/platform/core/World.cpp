/*
 * Owns the scene's objects and drives their components through life cycle and frame. Creating,
 * activating or enabling leads to AwakeAndEnable, which puts components into the call lists and
 * the queue of pending Starts; an open build puts this off until the outermost EndBuild. RunFrame
 * advances the clock, then runs starts, physics steps, updates, the scheduler and late updates,
 * with the services called in between. Destroy only marks and unlinks: the memory goes in
 * ReleaseRemoved near the end of a frame, so pointers stay valid while the lists run, and
 * CompactLists then closes the holes left in them.
 */
#include "platform/core/World.h"

#include "platform/log/Assert.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <unordered_set>

namespace verdant {

namespace {
// The one world free functions act on. Set by whoever runs the game (the runtime, a test).
World* currentWorld = nullptr;
}  // namespace

World::World()
    : scheduler(RoutineScheduler::Clock{[this] { return frameClock.time; },
                                        [this] { return frameClock.unscaledTime; },
                                        [this] { return frameClock.frameCount; }}) {}

World::~World() {
    scheduler.Clear();
    // Nothing runs any more: objects go without calls, before the services they registered with.
    objects.clear();
    services.clear();
    ownedServiceStore.clear();
    if (currentWorld == this) currentWorld = nullptr;
}

World& World::Current() {
    VERDANT_ASSERT_MSG(currentWorld, "no world is current: create a World (or a Runtime) first");
    if (!currentWorld) {
        // Release builds carry on in an empty world rather than crash, and say so once.
        static World fallback;
        Log::Error("[World] No world is current; using an empty one.");
        currentWorld = &fallback;
    }
    return *currentWorld;
}

bool World::HasCurrent() { return currentWorld != nullptr; }

void World::MakeCurrent() {
    if (!prototype) currentWorld = this;
}

std::unique_ptr<World> World::MakePrototypeWorld() {
    auto w = std::make_unique<World>();
    w->prototype = true;
    // With the depth at 1, CreateObject marks objects as building, so ComponentAttached does not
    // wake them, and a nested build goes to 2 and back without reaching 0.
    w->buildDepth = 1;  // never ends: prototypes are looked at, not run
    return w;
}

// ---- objects ----------------------------------------------------------------------------------

GameObject& World::CreateObject(std::string_view name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, name));
    GameObject& go = *owned;
    go.storageSlot = objects.size();
    objects.push_back(std::move(owned));
    if (buildDepth > 0) {
        go.building = true;
        built.push_back(&go);
    }
    // Starts among the roots because SetParent takes it out of the list it is in; if SetParent
    // refuses the parent, it remains a root.
    roots.push_back(&go.xform);
    if (parent) go.xform.SetParent(parent, false);
    return go;
}

void World::Collect(GameObject& go, std::vector<GameObject*>& out) {
    out.push_back(&go);
    for (Transform* child : go.xform.Children()) Collect(child->gameObject(), out);
}

// Works in three passes over the subtree: mark everything, disable everything, then call
// OnDestroy. The object itself is only queued for ReleaseRemoved.
void World::Destroy(GameObject& go) {
    if (go.IsDestroyed()) return;
    std::vector<GameObject*> subtree;
    Collect(go, subtree);
    // First everything reads as removed, so that the calls below (and anything they do) see the
    // scene without it.
    for (GameObject* g : subtree) {
        g->MarkDestroyed();
        for (auto& c : g->components) c->MarkDestroyed();
    }
    // Only the top is unlinked; the rest stays attached below it so that ReleaseRemoved can
    // collect the same subtree again.
    go.xform.DetachFromParent();
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component& c = *g->components[i];
            // Disabled before the scheduler is cleared, so that work started by OnDisable is
            // stopped too.
            Disable(c);
            scheduler.StopAll(&c);
            scheduler.CancelInvokes(&c);
        }
    }
    for (GameObject* g : subtree) {
        for (size_t i = 0; i < g->components.size(); ++i) {
            Component& c = *g->components[i];
            // A component that never woke, for instance on an object that was always inactive,
            // gets no OnDestroy.
            if (c.awoken) {
                c.awoken = false;  // OnDestroy once
                c.OnDestroy();
            }
        }
    }
    removedRoots.push_back(&go);
}

void World::Destroy(Component& c) {
    if (c.IsDestroyed()) return;
    c.MarkDestroyed();
    Disable(c);
    scheduler.StopAll(&c);
    scheduler.CancelInvokes(&c);
    if (c.awoken) {
        c.awoken = false;
        c.OnDestroy();
    }
    withRemovedComponents.push_back(c.owner);
}

void World::Destroy(GameObject& go, float delay) {
    Ref<GameObject> target(go);
    scheduler.Invoke(nullptr, [this, target] {
        if (GameObject* g = target.Get()) Destroy(*g);
    }, delay, 0.0f, false);
}

void World::KeepAcrossLoads(GameObject& go) {
    Transform& root = go.xform.root();
    if (&root != &go.xform) {
        Log::Warning("[World] Only root objects are kept across scene loads; keeping its root \"" +
                     root.gameObject().name() + "\".");
    }
    root.gameObject().persistent = true;
}

void World::DestroySceneObjects() {
    // Destroy edits roots, so the loop needs a copy. A root already removed by another's OnDestroy
    // is still allocated, and Destroy ignores it.
    std::vector<Transform*> snapshot = roots;
    for (Transform* r : snapshot) {
        GameObject& g = r->gameObject();
        if (!g.persistent) Destroy(g);
    }
}

GameObject* World::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = nameOrPath.substr(0, slash);
        for (Transform* r : roots) {
            GameObject& g = r->gameObject();
            if (g.name() != first || !g.activeInHierarchy()) continue;
            if (Transform* t = r->Find(nameOrPath.substr(slash + 1)); t && t->gameObject().activeInHierarchy()) {
                return &t->gameObject();
            }
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    WalkAll<GameObject>(false, [&](const GameObject& g) {
        if (g.name() == nameOrPath) found = const_cast<GameObject*>(&g);
        return found == nullptr;
    });
    return found;
}

// ---- life cycle -------------------------------------------------------------------------------

void World::ComponentAttached(Component& c) {
    GameObject& go = *c.owner;
    if (go.building) return;  // woken when its build ends
    if (go.hierarchyActive) AwakeAndEnable(c);
}

// Repeated calls do no harm: awoken limits Awake to once, and live keeps an enabled component from
// being enabled twice.
void World::AwakeAndEnable(Component& c) {
    if (c.IsDestroyed()) return;
    if (!c.awoken) {
        // Set before the call, so an Awake that toggles its own enabled state does not run Awake
        // again.
        c.awoken = true;
        c.Awake();
    }
    if (c.IsDestroyed() || !c.owner->hierarchyActive) return;  // Awake may remove or hide its object
    if (c.isEnabled && !c.live) Enable(c);
}

void World::Enable(Component& c) {
    // Set before OnEnable, because Disable ignores components that are not live and an OnEnable
    // may switch itself off.
    c.live = true;
    Register(c);
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        pendingStart.push_back(&c);
    }
    c.OnEnable();
}

void World::Disable(Component& c) {
    if (!c.live) return;
    c.live = false;
    Unregister(c);
    c.OnDisable();
}

void World::Register(Component& c) {
    static constexpr uint8_t bits[3] = {Component::kUpdateBit, Component::kLateUpdateBit, Component::kFixedUpdateBit};
    for (int l = 0; l < 3; ++l) {
        if ((c.callMask & bits[l]) && c.listIndex[l] < 0) {
            c.listIndex[l] = static_cast<int>(lists[l].size());
            lists[l].push_back(&c);
        }
    }
}

void World::Unregister(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.listIndex[l] >= 0) {
            // Leaves a hole instead of erasing, since RunList may be walking this list and the
            // other components' indexes must stay right.
            lists[l][c.listIndex[l]] = nullptr;
            c.listIndex[l] = -1;
            listHoles[l] = true;
        }
    }
}

void World::SetComponentEnabled(Component& c, bool value) {
    if (c.isEnabled == value) return;
    c.isEnabled = value;
    // Here the flag alone is kept; EndBuild or PropagateActive reads it when the object wakes.
    if (c.IsDestroyed() || c.owner->building || !c.owner->hierarchyActive) return;
    if (value) {
        AwakeAndEnable(c);
    } else {
        Disable(c);
    }
}

void World::SetActive(GameObject& go, bool value) {
    if (go.selfActive == value) return;
    go.selfActive = value;
    Transform* parent = go.xform.parent();
    PropagateActive(go, parent ? parent->gameObject().hierarchyActive : true);
}

void World::ParentChanged(GameObject& go) {
    Transform* parent = go.xform.parent();
    PropagateActive(go, parent ? parent->gameObject().hierarchyActive : true);
}

void World::PropagateActive(GameObject& go, bool parentActive) {
    bool now = parentActive && go.selfActive;
    // Descendants depend on this object only through hierarchyActive, so an unchanged value ends
    // the walk.
    if (now == go.hierarchyActive) return;
    go.hierarchyActive = now;
    if (!go.building && !go.IsDestroyed()) {
        // Index loops: a call may add components to this object.
        for (size_t i = 0; i < go.components.size(); ++i) {
            Component& c = *go.components[i];
            if (c.IsDestroyed()) continue;
            if (now) {
                if (!go.hierarchyActive) break;  // an earlier call deactivated it again
                AwakeAndEnable(c);
            } else {
                Disable(c);
                // Deactivating the object stops its routines, while SetComponentEnabled leaves
                // them running. Pending invokes are left alone in both cases.
                scheduler.StopAll(&c);
            }
        }
    }
    std::vector<Transform*> children = go.xform.Children();  // calls may reparent
    for (Transform* child : children) {
        // Passes on the state as it is now, because a call above may have flipped it; children
        // that were moved away meanwhile are skipped.
        if (child->parent() == &go.xform) PropagateActive(child->gameObject(), go.hierarchyActive);
    }
}

void World::EndBuild() {
    VERDANT_ASSERT_MSG(buildDepth > 0, "EndBuild without a BeginBuild");
    if (buildDepth == 0) return;
    // A template instantiated inside a builder closes its own build here at depth 1 and is woken
    // with the outer one.
    if (--buildDepth > 0 || prototype) return;
    std::vector<GameObject*> made;
    // Emptied first, so a build opened by an Awake below collects only its own objects.
    made.swap(built);
    std::unordered_set<GameObject*> madeSet(made.begin(), made.end());
    for (GameObject* g : made) g->building = false;
    // Wake in hierarchy order: each top object of the build, then everything below it.
    std::vector<GameObject*> orderToWake;
    for (GameObject* g : made) {
        if (g->IsDestroyed()) continue;
        Transform* p = g->xform.parent();
        // Reached through its parent's subtree, which puts the parent's Awake first.
        if (p && madeSet.count(&p->gameObject())) continue;
        std::vector<GameObject*> subtree;
        Collect(*g, subtree);
        for (GameObject* s : subtree) {
            if (madeSet.count(s)) orderToWake.push_back(s);
        }
    }
    // An Awake may destroy objects still waiting their turn; their Refs then give null.
    std::vector<Ref<GameObject>> refs(orderToWake.begin(), orderToWake.end());
    for (Ref<GameObject>& r : refs) {
        GameObject* g = r.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components.size() && g->hierarchyActive; ++i) {
            AwakeAndEnable(*g->components[i]);
        }
    }
}

// ---- frame loop -------------------------------------------------------------------------------

void World::RunStarts() {
    // Index loop: a Start may make objects whose components start in this same pass.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        Component* c = pendingStart[i];
        if (!c || c->IsDestroyed() || c->started) continue;
        c->startQueued = false;
        if (!c->live) continue;  // disabled again before it started; queued anew when enabled
        c->started = true;
        c->Start();
    }
    pendingStart.clear();
}

void World::RunList(CallList which) {
    static constexpr uint8_t bits[3] = {Component::kUpdateBit, Component::kLateUpdateBit, Component::kFixedUpdateBit};
    std::vector<Component*>& list = lists[which];
    // The length is fixed at the start, so components registered during the pass wait for the next
    // one. Access is by index because push_back may move the storage.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        // A component enabled since the last RunStarts gets no frame call until its Start has run.
        if (!c || !c->started) continue;
        switch (which) {
            case kUpdateList: c->Update(); break;
            case kLateList: c->LateUpdate(); break;
            case kFixedList: c->FixedUpdate(); break;
        }
        // The base class clears its bit: a component that does not override the call leaves the list.
        if (!(c->callMask & bits[which]) && c->listIndex[which] >= 0) {
            // Uses listIndex, not i: a call that disabled and re-enabled the component has given
            // it a new slot.
            list[c->listIndex[which]] = nullptr;
            c->listIndex[which] = -1;
            listHoles[which] = true;
        }
    }
}

void World::RunFrame(double realDeltaSeconds) {
    if (prototype) return;
    VERDANT_ASSERT_MSG(!inFrame, "a frame was started from inside a frame");
    VERDANT_ASSERT_MSG(buildDepth == 0, "a frame was started while a build was open");
    inFrame = true;
    FrameClock& t = frameClock;
    if (realDeltaSeconds < 0.0) realDeltaSeconds = 0.0;
    t.frameCount++;
    t.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    t.unscaledTime += realDeltaSeconds;
    // A stall of 1 s counts as 1/3 s of game time at scale 1, while unscaledTime takes the full
    // second.
    double capped = std::min(realDeltaSeconds, static_cast<double>(t.maximumDeltaTime));
    t.deltaTime = static_cast<float>(capped * t.timeScale);
    t.time += static_cast<double>(t.deltaTime);

    for (size_t i = 0; i < services.size(); ++i) services[i]->OnFrameBegin();
    RunStarts();

    // With steps of 0.02 s, a 0.05 s frame runs two and carries 0.01 s over to the next frame.
    t.fixedAccumulator += t.deltaTime;
    // A small tolerance keeps float frame steps that add up to a whole step from losing it.
    while (t.fixedDeltaTime > 0.0f && t.fixedAccumulator >= t.fixedDeltaTime - 1e-6) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        RunList(kFixedList);
        for (size_t i = 0; i < services.size(); ++i) services[i]->OnPhysicsStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        // Advanced after the step, so inside it Time reads the step's start.
        t.fixedTime += t.fixedDeltaTime;
    }
    if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;

    for (size_t i = 0; i < services.size(); ++i) services[i]->OnPointer();
    // Catches components made during physics or pointer handling, so their first Update comes in
    // this frame.
    RunStarts();
    RunList(kUpdateList);
    scheduler.Run();
    for (size_t i = 0; i < services.size(); ++i) services[i]->OnAnimate(t.deltaTime);
    RunList(kLateList);
    for (size_t i = 0; i < services.size(); ++i) services[i]->OnRender();

    ReleaseRemoved();
    CompactLists();
    // Tasks may queue more tasks (a scene load whose objects load another): run until none are left.
    for (int round = 0; round < 8 && !endOfFrame.empty(); ++round) {
        std::vector<std::function<void()>> tasks;
        tasks.swap(endOfFrame);
        for (auto& task : tasks) task();
        ReleaseRemoved();
    }
    // Cleared before OnFrameEnd, so a task handed to AtEndOfFrame from there runs at once.
    inFrame = false;
    for (size_t i = 0; i < services.size(); ++i) services[i]->OnFrameEnd();
}

void World::ReleaseRemoved() {
    // Purged before the objects are freed, since the queue holds plain pointers.
    pendingStart.erase(std::remove_if(pendingStart.begin(), pendingStart.end(),
                                      [](Component* c) { return c->IsDestroyed(); }),
                       pendingStart.end());
    std::vector<GameObject*> gone;
    gone.swap(removedRoots);
    std::vector<GameObject*> subtree;
    for (GameObject* g : gone) Collect(*g, subtree);
    std::unordered_set<GameObject*> goneSet(subtree.begin(), subtree.end());

    std::vector<GameObject*> compact;
    compact.swap(withRemovedComponents);
    for (GameObject* g : compact) {
        // The whole object is freed below, components included, so there is nothing to compact.
        if (goneSet.count(g)) continue;
        auto& cs = g->components;
        cs.erase(std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return c->IsDestroyed(); }), cs.end());
    }

    for (GameObject* g : subtree) {
        // Read anew for each object, because freeing another may have moved this one. With five
        // objects, freeing slot 1 moves the one in slot 4 there and sets its storageSlot to 1.
        size_t slot = g->storageSlot;
        if (slot != objects.size() - 1) {
            std::swap(objects[slot], objects.back());
            objects[slot]->storageSlot = slot;
        }
        objects.pop_back();  // frees the object and its components
    }
}

void World::CompactLists() {
    for (int l = 0; l < 3; ++l) {
        if (!listHoles[l]) continue;
        listHoles[l] = false;
        auto& list = lists[l];
        // Keeps the order: [A, null, C] becomes [A, C], and C's listIndex goes from 2 to 1.
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
        for (size_t i = 0; i < list.size(); ++i) list[i]->listIndex[l] = static_cast<int>(i);
    }
}

void World::AddService(EngineService& service) {
    if (std::find(services.begin(), services.end(), &service) == services.end()) services.push_back(&service);
}

void World::RemoveService(EngineService& service) {
    services.erase(std::remove(services.begin(), services.end(), &service), services.end());
}

void World::AtEndOfFrame(std::function<void()> fn) {
    if (!fn) return;
    if (inFrame) {
        endOfFrame.push_back(std::move(fn));
    } else {
        fn();
    }
}

// Collects first and calls afterwards, so a call may change the hierarchy. A component destroyed
// by an earlier call is skipped; one merely disabled since is still called.
template <class F>
static void ForEachLiveComponent(const std::vector<Transform*>& roots, F&& f) {
    std::vector<Ref<Component>> all;
    std::function<void(Transform*)> walk = [&](Transform* t) {
        GameObject& g = t->gameObject();
        if (g.IsDestroyed() || !g.activeInHierarchy()) return;
        for (auto& c : g.Components()) {
            if (!c->IsDestroyed() && c->enabled()) all.emplace_back(c.get());
        }
        for (Transform* child : t->Children()) walk(child);
    };
    for (Transform* r : roots) walk(r);
    for (auto& r : all) {
        if (Component* c = r.Get()) f(*c);
    }
}

void World::Pause(bool paused) {
    ForEachLiveComponent(roots, [&](Component& c) { c.OnApplicationPause(paused); });
    for (size_t i = 0; i < services.size(); ++i) services[i]->OnPause(paused);
}

void World::Focus(bool focused) {
    ForEachLiveComponent(roots, [&](Component& c) { c.OnApplicationFocus(focused); });
}

void World::Quit() {
    // A second request does nothing, even one made from an OnApplicationQuit.
    if (quitRequested) return;
    quitRequested = true;
    ForEachLiveComponent(roots, [&](Component& c) { c.OnApplicationQuit(); });
    for (size_t i = 0; i < services.size(); ++i) services[i]->OnQuit();
}

}  // namespace verdant
