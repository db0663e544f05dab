// src/platform/core/Scene.h
// Free functions over the current world, so that game code reads like its behaviour:
//   Destroy(fruit->gameObject());  auto* bank = FindObjectOfType<Money>();  DontDestroyOnLoad(gameObject());
#pragma once

#include "platform/core/World.h"

namespace verdant {

/// Removes an object and everything below it (null is ignored).
inline void Destroy(GameObject* go) {
    if (go) go->world().Destroy(*go);
}
/// Removes an object and everything below it.
inline void Destroy(GameObject& go) { go.world().Destroy(go); }
/// Removes one component (null is ignored).
inline void Destroy(Component* c) {
    if (c) c->world().Destroy(*c);
}
/// Removes an object after delay seconds of game time.
inline void Destroy(GameObject* go, float delay) {
    if (go) go->world().Destroy(*go, delay);
}
/// Keeps the object's root across scene loads.
inline void DontDestroyOnLoad(GameObject& go) { go.world().KeepAcrossLoads(go); }
/// First T in the current world, in hierarchy order; active objects only unless asked.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Current().FindObjectOfType<T>(includeInactive);
}
/// Every T in the current world, in hierarchy order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace verdant
