/*
 * Maps each activity to a fixed name; a stored number outside the enum also gives "None".
 */
#include "bots/BotState.h"

namespace verdant {

std::string_view BotStateName(BotState state) {
    switch (state) {
        case BotState::None: return "None";
        case BotState::Garden: return "Garden";
        case BotState::Watch: return "Watch";
        case BotState::Shop: return "Shop";
    }
    return "None";
}

}  // namespace verdant
