// src/platform/core/Ref.h
// A weak reference to a scene object, a component or a transform. It never keeps its target alive:
// the scene owns objects and objects own components. Once the target is removed the reference reads
// empty at once, which is how a fruit slot notices that its fruit was harvested.
#pragma once

#include "platform/core/Object.h"

#include <cstddef>
#include <type_traits>

namespace verdant {

class Transform;
class GameObject;

namespace detail {
/// The Object whose liveness decides whether a pointer to T is still valid.
Object* LivenessOf(Transform* t);
template <class T>
Object* LivenessOf(T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return p;
    } else if constexpr (std::is_polymorphic_v<T>) {
        // Interfaces such as a plant-information provider are implemented by components.
        return dynamic_cast<Object*>(p);
    } else {
        static_assert(std::is_polymorphic_v<T>, "Ref<T> needs a scene object, component, transform or interface");
        return nullptr;
    }
}
}  // namespace detail

/// Weak reference; reads empty once the target is removed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Refers to target (null gives an empty reference).
    Ref(T* target) { Reset(target); }
    /// Refers to target.
    Ref(T& target) { Reset(&target); }
    Ref(const Ref& other) : ptr(other.ptr), anchor(other.anchor) { detail::Retain(anchor); }
    Ref(Ref&& other) noexcept : ptr(other.ptr), anchor(other.anchor) {
        other.ptr = nullptr;
        other.anchor = nullptr;
    }
    /// Converts from a reference to a derived type.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }
    ~Ref() { detail::Release(anchor); }

    Ref& operator=(const Ref& other) {
        if (this != &other) {
            detail::Retain(other.anchor);
            detail::Release(anchor);
            ptr = other.ptr;
            anchor = other.anchor;
        }
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (this != &other) {
            detail::Release(anchor);
            ptr = other.ptr;
            anchor = other.anchor;
            other.ptr = nullptr;
            other.anchor = nullptr;
        }
        return *this;
    }
    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset(nullptr);
        return *this;
    }

    /// The target, or null when empty or removed.
    T* Get() const { return anchor && anchor->target ? ptr : nullptr; }
    /// The target or null, so that a Ref reads like a pointer in conditions and calls.
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// Points the reference at a new target (or at nothing).
    void Reset(T* target = nullptr) {
        RefAnchor* a = nullptr;
        if (target) {
            Object* o = detail::LivenessOf(target);
            if (o && !o->IsDestroyed()) a = o->Anchor();
        }
        detail::Retain(a);
        detail::Release(anchor);
        anchor = a;
        ptr = a ? target : nullptr;
    }

private:
    T* ptr = nullptr;
    RefAnchor* anchor = nullptr;
};

}  // namespace verdant
