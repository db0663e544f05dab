// src/core/SceneEvents.h
// Small pieces that let scene data act without code of its own: remove an object from a button,
// run something whenever an object is shown, and react to the player walking into or out of a
// trigger volume (see also EventInfo).
#pragma once

#include "core/GameEvent.h"
#include "platform/core/Engine.h"

namespace verdant {

/// Removes obj on demand (a close button that throws its panel away).
class DestroyObj : public Component {
public:
    Ref<GameObject> obj;  ///< what to remove

    /// Removes obj (nothing when it is gone already).
    void Destroy();
};

/// Raises its event every time it is enabled.
class EventOnEnable : public Component {
public:
    GameEvent<> unityEvent;  ///< what the scene wired

    void OnEnable() override { unityEvent.Invoke(); }
};

/// Raises its events when the player enters or leaves the trigger volume on its object.
class TriggerEvent : public Component {
public:
    GameEvent<> triggerEnter;  ///< the player came in
    GameEvent<> triggerExit;   ///< the player went out

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
};

}  // namespace verdant
