// src/platform/ui/UIEvent.h
// What a control calls when something happens to it (a button's click, a slider's new value):
//   ListenerId id = button->onClick.AddListener([this] { Buy(); });
// The same listener list as every other event of the engine (platform/core/Event.h): listeners
// run in the order they were added, may be tied to the component that listens, and may add,
// remove or remove the control itself while the event runs.
#pragma once

#include "platform/core/Event.h"

namespace verdant {

/// Listeners called with Args when the owning control fires.
template <class... Args>
using UIEvent = Event<Args...>;

}  // namespace verdant
