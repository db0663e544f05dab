// src/platform/core/GameObject.h
// A scene object: a name, a tag, a layer, an active flag, a transform and the components that give it
// behaviour. The world owns objects; objects own their components. Game code holds Ref<> to them.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace verdant {

class World;

/// One object of the scene hierarchy.
class GameObject final : public Object {
public:
    /// Makes an empty object under parent (in the parent's world), or a root of the current world.
    static GameObject& Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    /// The object's name.
    const std::string& name() const { return objectName; }
    /// Renames the object.
    void SetName(std::string_view n) { objectName = std::string(n); }
    /// The object's tag ("Untagged" unless set).
    const std::string& tag() const { return objectTag; }
    /// Sets the tag.
    void SetTag(std::string_view t) { objectTag = std::string(t); }
    /// True when the tag equals t.
    bool CompareTag(std::string_view t) const { return objectTag == t; }
    /// The layer, 0..31.
    int layer() const { return objectLayer; }
    /// Sets the layer (values outside 0..31 are clamped).
    void SetLayer(int layer);

    /// The object's own active flag.
    bool activeSelf() const { return selfActive; }
    /// Active and every ancestor active: only then do its components get calls.
    bool activeInHierarchy() const { return hierarchyActive; }
    /// Activates or deactivates the object; deactivation ends the routines of its components and below.
    void SetActive(bool value);

    /// The object's transform.
    Transform& transform() { return xform; }
    /// The object's transform.
    const Transform& transform() const { return xform; }
    /// The world the object lives in.
    World& world() const { return *home; }

    /// Makes an empty child object.
    GameObject& AddChild(std::string_view name);

    /// Adds a component of type T, constructed from args; it is awake (and enabled) on return when the object is active.
    template <class T, class... Args> T& AddComponent(Args&&... args);
    /// First live component of type T on this object, or null.
    template <class T> T* GetComponent() const;
    /// Every live component of type T on this object.
    template <class T> std::vector<T*> GetComponents() const;
    /// First T on this object or below it, in hierarchy order (depth first, parent first).
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every T on this object and below it, in hierarchy order.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    /// First T on this object or its ancestors, nearest first.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const;

    /// Components attached to this object, including ones removed this frame (check IsDestroyed).
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    GameObject(World* world, std::string_view name);
    Component& Attach(std::unique_ptr<Component> c);

    template <class F> static void Walk(const GameObject& go, bool includeInactive, F&& visit);

    World* home;
    std::string objectName;
    std::string objectTag = "Untagged";
    int objectLayer = 0;
    bool selfActive = true;
    bool hierarchyActive = true;
    bool building = false;        // made by a template or scene still being built: no calls yet
    bool persistent = false;      // kept across scene loads
    size_t storageSlot = 0;
    Transform xform{this};
    std::vector<std::unique_ptr<Component>> components;
};

// ---- templates --------------------------------------------------------------------------------

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class F>
void GameObject::Walk(const GameObject& go, bool includeInactive, F&& visit) {
    if (go.IsDestroyed() || (!includeInactive && !go.hierarchyActive)) return;
    if (!visit(go)) return;
    for (Transform* child : go.xform.Children()) {
        Walk(child->gameObject(), includeInactive, visit);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    Walk(*this, includeInactive, [&](const GameObject& g) {
        if (found) return false;
        found = g.GetComponent<T>();
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    Walk(*this, includeInactive, [&](const GameObject& g) {
        for (const auto& c : g.components) {
            if (c->IsDestroyed()) continue;
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return true;
    });
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = &xform; t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (g.IsDestroyed() || (!includeInactive && !g.hierarchyActive)) continue;
        if (T* c = g.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> std::vector<T*> Component::GetComponents() const { return owner->GetComponents<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent(bool includeInactive) const {
    return owner->GetComponentInParent<T>(includeInactive);
}
template <class T, class... Args> T& Component::AddComponent(Args&&... args) {
    return owner->AddComponent<T>(std::forward<Args>(args)...);
}

}  // namespace verdant
