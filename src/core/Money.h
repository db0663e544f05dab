// src/core/Money.h
// The coin balance, the game's only currency. It lives in the settings store under "Coins" and
// nowhere else: every read asks the store and every change is written to it at once; the store's
// commit at the end of that frame puts it on disk together with everything else the frame changed,
// so the balance on disk always belongs with the inventory and garden stored beside it.
//
//   if (Money::Coins() >= price) Money::SetCoins(Money::Coins() - price);
//   if (Money::TrySpend(price)) GiveSeed();
//
// The balance never goes below 0 (a larger deduction empties it) and, being a 32-bit number, never
// past its largest value: Add and the coin popups stop there instead of wrapping round to a
// negative sum that would be stored as 0.
#pragma once

#include "core/GameEvent.h"

#include <string_view>

namespace verdant {

/// The coin balance (static only).
class Money {
public:
    Money() = delete;

    /// The settings-store key of the balance.
    static constexpr std::string_view Key = "Coins";
    /// What a new player starts with.
    static constexpr int kStartCoins = 100;

    /// Raised after every change with the balance as stored.
    static inline GameEvent<int> OnCoinsChanged;

    /// The balance; 100 when nothing is stored yet.
    static int Coins();
    /// Stores max(value, 0), flushes the store to disk, then announces the stored balance.
    static void SetCoins(int value);
    /// Adds a gain (or a loss, when negative); the sum stops at the largest balance instead of wrapping.
    static void Add(int amount);
    /// Takes amount when it is positive and affordable; false (and no change) otherwise.
    static bool TrySpend(int amount);
    /// Empties the balance.
    static void Reset();
};

}  // namespace verdant
