// src/core/GameEvent.h
// Game events (the coin balance changed, an item was selected) are engine events: see
// platform/core/Event.h for listener order and listeners tied to their owner.
#pragma once

#include "platform/core/Event.h"

namespace verdant {

/// Names one listener of a GameEvent for removal; 0 names none.
using GameListenerId = ListenerId;

/// Listeners of one game event with arguments Args.
template <class... Args>
using GameEvent = Event<Args...>;

}  // namespace verdant
