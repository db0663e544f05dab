#include "core/Money.h"

#include "platform/log/Log.h"
#include "platform/runtime/Settings.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace verdant {

int Money::Coins() {
    int stored = settings.GetInt(Key, kStartCoins);
    if (stored < 0) {
        // Only an outside edit can leave debt in the store; repair it so the warning comes once.
        Log::Warning("[Money] Stored balance " + std::to_string(stored) + " is negative; reset to 0.");
        settings.SetInt(Key, 0);
        return 0;
    }
    return stored;
}

void Money::SetCoins(int value) {
    int stored = std::max(value, 0);
    // Not flushed here: the frame's one commit carries the balance together with whatever else the
    // same action changed (the seed bought, the fruit sold), so a kill never keeps half of it.
    settings.SetInt(Key, stored);
    OnCoinsChanged.Invoke(stored);
}

void Money::Add(int amount) {
    // Summed wide, so a gain past the largest balance stops there instead of overflowing.
    int64_t sum = static_cast<int64_t>(Coins()) + amount;
    sum = std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    SetCoins(static_cast<int>(sum));
}

bool Money::TrySpend(int amount) {
    if (amount <= 0) return false;
    int coins = Coins();
    if (coins < amount) return false;
    SetCoins(coins - amount);
    return true;
}

void Money::Reset() { SetCoins(0); }

}  // namespace verdant
