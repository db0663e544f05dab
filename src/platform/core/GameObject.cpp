/*
 * Passes the calls of scene objects and their components on to the world they live in. Creation,
 * activation and enabling go to World itself, while coroutines and delayed calls go to its routine
 * scheduler. Attach sets the owner pointer through which the Component methods here reach that
 * world, so a component's constructor must not call them.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace verdant {

GameObject::GameObject(World* world, std::string_view name) : home(world), objectName(name) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string_view name, Transform* parent) {
    World& w = parent ? parent->gameObject().world() : World::Current();
    return w.CreateObject(name, parent);
}

GameObject& GameObject::AddChild(std::string_view name) { return home->CreateObject(name, &xform); }

// Keeps the layer usable as a bit number in a 32-bit LayerMask: 40 becomes 31 and -3 becomes 0.
void GameObject::SetLayer(int layer) { objectLayer = std::clamp(layer, 0, 31); }

void GameObject::SetActive(bool value) { home->SetActive(*this, value); }

Component& GameObject::Attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    // Owner and list entry must be in place before ComponentAttached, which may wake the
    // component, and its Awake may already use gameObject() or GetComponent.
    ref.owner = this;
    components.push_back(std::move(c));
    if (IsDestroyed()) {
        // Added to an object that is already gone: it is gone too, without calls.
        home->Destroy(ref);
        return ref;
    }
    home->ComponentAttached(ref);
    return ref;
}

Transform& Component::transform() const { return owner->transform(); }

World& Component::world() const { return owner->world(); }

void Component::SetEnabled(bool value) { owner->world().SetComponentEnabled(*this, value); }

bool Component::isActiveAndEnabled() const { return !IsDestroyed() && isEnabled && owner->activeInHierarchy(); }

bool Component::CompareTag(std::string_view tag) const { return owner->CompareTag(tag); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // An object still being built is refused too, even when its active flag is set, because its
    // components get no calls yet.
    if (IsDestroyed() || !owner->activeInHierarchy() || owner->building) {
        Log::Warning("[Component] A routine cannot start on the inactive object \"" + owner->name() + "\".");
        return {};  // the Routine's destructor frees the coroutine
    }
    return owner->world().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { owner->world().routines().Stop(handle); }

void Component::StopAllCoroutines() { owner->world().routines().StopAll(this); }

bool Component::IsRunning(RoutineHandle handle) const { return owner->world().routines().IsRunning(handle); }

InvokeHandle Component::Invoke(std::function<void()> fn, float delay) {
    if (IsDestroyed()) return {};
    // The zero period and false mark a call that runs once; InvokeRepeating passes its own period
    // and true.
    return owner->world().routines().Invoke(this, std::move(fn), delay, 0.0f, false);
}

InvokeHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float period) {
    if (IsDestroyed()) return {};
    return owner->world().routines().Invoke(this, std::move(fn), delay, period, true);
}

void Component::CancelInvoke(InvokeHandle handle) { owner->world().routines().CancelInvoke(handle); }

void Component::CancelInvoke() { owner->world().routines().CancelInvokes(this); }

// The cast only fits the scheduler's non-const parameter, so this query can stay const.
bool Component::IsInvoking() const { return owner->world().routines().IsInvoking(const_cast<Component*>(this)); }

}  // namespace verdant
