// src/core/EventInfo.h
// Lets scene data react to something without code of its own: whatever the scene wired to the event
// runs when GO is called (a hazard's splash when the player touches it, a button's extra effect).
#pragma once

#include "core/GameEvent.h"
#include "platform/core/Engine.h"

namespace verdant {

/// Raises its wired event on demand.
class EventInfo : public Component {
public:
    GameEvent<> unityEvent;  ///< what the scene wired

    /// Raises unityEvent.
    void GO() { unityEvent.Invoke(); }
};

}  // namespace verdant
