// src/bots/BotDebugView.h
// What the automation script and the debug tools read of the bots: one JSON entry per bot.
#pragma once

#include "platform/json/JsonWriter.h"

namespace verdant::BotDebugView {

/// Writes "bots": [{"name":N,"state":S,"x":X,"z":Z}, ...] for every bot of the current world, in scene order.
void Write(JsonWriter& w);

}  // namespace verdant::BotDebugView
