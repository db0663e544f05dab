// src/platform/core/Component.h
// Base of every piece of game behaviour. A component lives on one scene object and the engine calls
// it through its life:
//   Awake        once, when the object is first active (inside the call that created it)
//   OnEnable     each time it becomes active and enabled (also inside the creating call)
//   Start        once, before its first Update (in the frame after it was created mid-update)
//   FixedUpdate  every physics step, Update every frame, LateUpdate every frame after all updates
//   OnDisable    when it stops being active and enabled (also just before removal)
//   OnDestroy    once, when it (or its object) is removed, if it was ever awake
//   OnApplicationPause / OnApplicationFocus / OnApplicationQuit  for the whole game
//   OnTriggerEnter / OnTriggerExit / OnCollisionEnter           physics contacts
//   OnMouseDown  a pointer press that started on the object's own collider
// A component that does not override Update (or LateUpdate, FixedUpdate) costs nothing per frame for it.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/RoutineScheduler.h"

#include <functional>
#include <vector>

namespace verdant {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

/// Base of game behaviour attached to a scene object.
class Component : public Object {
public:
    ~Component() override = default;

    /// The object this component is attached to.
    GameObject& gameObject() const { return *owner; }
    /// The transform of that object.
    Transform& transform() const;
    /// The world the object lives in.
    World& world() const;

    /// Whether the component wants its calls (its object may still be inactive).
    bool enabled() const { return isEnabled; }
    /// Enables or disables the component; calls OnEnable / OnDisable when that changes its state.
    void SetEnabled(bool value);
    /// Enabled and on an active object: receiving its calls.
    bool isActiveAndEnabled() const;

    // Life-cycle calls; see the top of this file for when each is made.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() { callMask &= ~kFixedUpdateBit; }
    virtual void Update() { callMask &= ~kUpdateBit; }
    virtual void LateUpdate() { callMask &= ~kLateUpdateBit; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnMouseDown() {}

    /// First component of type T on the same object, or null.
    template <class T> T* GetComponent() const;
    /// Every component of type T on the same object.
    template <class T> std::vector<T*> GetComponents() const;
    /// First T on this object or below it, in hierarchy order; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and below it, in hierarchy order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or above it.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;
    /// Adds a component of type T to the same object.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    /// True when the object's tag equals tag.
    bool CompareTag(std::string_view tag) const;

    /// Starts a routine owned by this component (refused with a warning on an inactive object).
    RoutineHandle StartCoroutine(Routine routine);
    /// Stops one routine.
    void StopCoroutine(RoutineHandle handle);
    /// Stops every routine of this component (delayed calls go on).
    void StopAllCoroutines();
    /// True while the routine runs.
    bool IsRunning(RoutineHandle handle) const;

    /// Calls fn once after delay seconds of game time.
    InvokeHandle Invoke(std::function<void()> fn, float delay);
    /// Calls fn after delay seconds and then every period seconds (at most once per frame).
    InvokeHandle InvokeRepeating(std::function<void()> fn, float delay, float period);
    /// Cancels one delayed call.
    void CancelInvoke(InvokeHandle handle);
    /// Cancels every delayed call of this component.
    void CancelInvoke();
    /// True when this component has delayed calls pending.
    bool IsInvoking() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    static constexpr uint8_t kUpdateBit = 1;
    static constexpr uint8_t kLateUpdateBit = 2;
    static constexpr uint8_t kFixedUpdateBit = 4;

    GameObject* owner = nullptr;
    bool isEnabled = true;
    bool awoken = false;
    bool started = false;
    bool live = false;          // registered for calls: enabled, awake and on an active object
    bool startQueued = false;
    uint8_t callMask = kUpdateBit | kLateUpdateBit | kFixedUpdateBit;
    int listIndex[3] = {-1, -1, -1};
    int routineCount = 0;
};

}  // namespace verdant

#include "platform/core/GameObject.h"
