// src/core/StringManager.h
// The texts the player sees for numbers: every coin amount in the game ("6,842,549¢") and the
// minutes-and-seconds countdowns ("02:05").
#pragma once

#include <cstdint>
#include <string>

namespace verdant {

/// Number-to-text formats shared by every screen (static only).
class StringManager {
public:
    StringManager() = delete;

    /// Digits grouped in threes by commas, a leading minus when negative, then "¢": 1000 gives "1,000¢".
    static std::string FormatMoney(int64_t number);
    /// Minutes and seconds padded to two digits, minutes never rolling into hours: 3725 gives "62:05".
    static std::string ConvertNumberToTime(int number);
};

}  // namespace verdant
