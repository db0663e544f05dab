// src/bots/BotState.h
// The activity a bot is busy with; the numbers are the stored form designers set.
#pragma once

#include <cstdint>
#include <string_view>

namespace verdant {

/// What a bot is doing.
enum class BotState : int32_t {
    None = 0,    ///< nothing chosen yet
    Garden = 1,  ///< wandering between the points of its own garden
    Watch = 2,   ///< standing or dancing at a watch point
    Shop = 3,    ///< visiting the sell counter and the seed shop
};

/// The state's name as the automation script prints it ("None", "Garden", "Watch", "Shop").
std::string_view BotStateName(BotState state);

}  // namespace verdant
