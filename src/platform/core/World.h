// src/platform/core/World.h
// The running scene: owns every object, makes the life-cycle calls and runs the frame loop.
//
// One frame, in this order:
//   1. services: input snapshot                        (EngineService::OnFrameBegin)
//   2. Start of components made or enabled since the last frame
//   3. zero or more physics steps of fixedDeltaTime, each: FixedUpdate calls, then the services'
//      simulation and contact calls                    (EngineService::OnPhysicsStep)
//   4. services: pointer presses on colliders          (EngineService::OnPointer)
//   5. Start of components made during steps 3-4, then Update of every started component
//   6. delayed calls that are due, then routines whose wait is over
//   7. services: animation                             (EngineService::OnAnimate)
//   8. LateUpdate of every started component
//   9. services: rendering                             (EngineService::OnRender)
//  10. end of frame: memory of removed objects released, end-of-frame tasks (scene loads), then
//      services' end-of-frame calls (the settings flush) (EngineService::OnFrameEnd)
// Calls of one kind go to components in the order they became active and enabled. Components made
// during a phase get no call of that phase in that frame.
//
// Removal (Destroy) takes effect at once: the object and everything below it read as removed, every
// Ref to them reads empty, queries and walks leave them out, they are gone from their parent's
// children, their routines and delayed calls end, and OnDisable / OnDestroy are called. Their memory
// is released at the end of the frame, so a component that removes its own object keeps a valid this.
//
// Building: objects made while a template or scene is being built get no calls until the build ends;
// then every new component gets Awake and OnEnable in hierarchy order, so that a builder can set the
// fields of its components before they wake.
#pragma once

#include "platform/core/EngineService.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace verdant {

/// All live objects of the game and the loop that runs them.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The world that free functions (Instantiate, FindObjectOfType, Time) act on.
    static World& Current();
    /// True when some world has been made current.
    static bool HasCurrent();
    /// Makes this the current world.
    void MakeCurrent();

    /// Runs one frame that took realDeltaSeconds of real time.
    void RunFrame(double realDeltaSeconds);
    /// True while a frame runs.
    bool InFrame() const { return inFrame; }
    /// The clocks.
    FrameClock& clock() { return frameClock; }
    /// The clocks.
    const FrameClock& clock() const { return frameClock; }
    /// The routines and delayed calls of this world.
    RoutineScheduler& routines() { return scheduler; }

    /// Makes an empty object under parent, or a root.
    GameObject& CreateObject(std::string_view name, Transform* parent = nullptr);
    /// Removes an object and everything below it (see the top of this file).
    void Destroy(GameObject& go);
    /// Removes one component.
    void Destroy(Component& c);
    /// Removes an object after delay seconds of game time.
    void Destroy(GameObject& go, float delay);
    /// Keeps a root object (and everything below it) across scene loads.
    void KeepAcrossLoads(GameObject& go);
    /// Removes every root that is not kept across scene loads.
    void DestroySceneObjects();

    /// The root objects' transforms in order.
    const std::vector<Transform*>& Roots() const { return roots; }
    /// Number of objects not yet released (including ones removed this frame).
    size_t ObjectCount() const { return objects.size(); }
    /// An active object by name anywhere in the hierarchy, or by path from a root ("Root/Child").
    GameObject* Find(std::string_view nameOrPath) const;
    /// First T in hierarchy order over all roots; inactive objects only when asked.
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    /// Every T in hierarchy order over all roots.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    /// Starts a build: objects made until the matching EndBuild get their calls only then.
    void BeginBuild() { ++buildDepth; }
    /// Ends a build; the outermost one wakes everything made during it.
    void EndBuild();

    /// Adds an engine service to the frame loop (the caller keeps ownership).
    /// Services are called in the order they were added; one added during a hook joins that hook's loop.
    void AddService(EngineService& service);
    /// Takes a service out of the frame loop.
    void RemoveService(EngineService& service);
    /// The first service of type T in the loop, or null.
    template <class T> T* FindService() const;
    /// The service of type T, made (from this world: T(World&)) and owned by the world when missing.
    /// Owned services outlive every object of the world, so components may unregister from them
    /// to the very end; at world shutdown objects go without calls, so a service must not expect
    /// every registration to be undone.
    template <class T> T& GetOrAddService();
    /// Runs fn at the end of the current frame (at once when no frame runs).
    void AtEndOfFrame(std::function<void()> fn);

    /// Tells every component and service that the application was paused or resumed.
    void Pause(bool paused);
    /// Tells every component that the application gained or lost focus.
    void Focus(bool focused);
    /// Makes the quit calls (components, then services) and asks the loop to stop.
    void Quit();
    /// True once Quit was called.
    bool QuitRequested() const { return quitRequested; }

    /// A world that only holds template prototypes: objects in it never get calls.
    static std::unique_ptr<World> MakePrototypeWorld();
    /// True for a prototype world.
    bool IsPrototypeWorld() const { return prototype; }

private:
    friend class GameObject;
    friend class Transform;
    friend class Component;

    enum CallList { kUpdateList = 0, kLateList = 1, kFixedList = 2 };

    void ComponentAttached(Component& c);
    void AwakeAndEnable(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void SetActive(GameObject& go, bool value);
    void PropagateActive(GameObject& go, bool parentActive);
    void ParentChanged(GameObject& go);
    void SetComponentEnabled(Component& c, bool value);
    void RunStarts();
    void RunList(CallList which);
    void ReleaseRemoved();
    void CompactLists();
    static void Collect(GameObject& go, std::vector<GameObject*>& out);
    template <class T, class F> void WalkAll(bool includeInactive, F&& visit) const;

    std::vector<std::unique_ptr<EngineService>> ownedServiceStore;  // destroyed after the objects below
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<Transform*> roots;
    std::vector<Component*> lists[3];
    bool listHoles[3] = {false, false, false};
    std::vector<Component*> pendingStart;
    std::vector<GameObject*> removedRoots;
    std::vector<GameObject*> withRemovedComponents;
    std::vector<GameObject*> built;
    std::vector<EngineService*> services;
    std::vector<std::function<void()>> endOfFrame;
    FrameClock frameClock;
    RoutineScheduler scheduler;
    int buildDepth = 0;
    bool inFrame = false;
    bool quitRequested = false;
    bool prototype = false;
};

// ---- templates --------------------------------------------------------------------------------

template <class T>
T* World::FindService() const {
    for (EngineService* s : services) {
        if (T* t = dynamic_cast<T*>(s)) return t;
    }
    return nullptr;
}

template <class T>
T& World::GetOrAddService() {
    if (T* existing = FindService<T>()) return *existing;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    AddService(ref);
    ownedServiceStore.push_back(std::move(made));
    return ref;
}

template <class T, class F>
void World::WalkAll(bool includeInactive, F&& visit) const {
    for (Transform* r : roots) {
        bool more = true;
        GameObject::Walk(r->gameObject(), includeInactive, [&](const GameObject& g) {
            if (!more) return false;
            more = visit(g);
            return more;
        });
        if (!more) return;
    }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    WalkAll<T>(includeInactive, [&](const GameObject& g) {
        found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    WalkAll<T>(includeInactive, [&](const GameObject& g) {
        for (T* t : g.GetComponents<T>()) out.push_back(t);
        return true;
    });
    return out;
}

}  // namespace verdant
