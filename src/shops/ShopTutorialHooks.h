// src/shops/ShopTutorialHooks.h
// How the shops tell the tutorial that the player made a first sale or a first purchase. The shops
// store the step's one-time flag themselves and then call `done`, which the tutorial installs while
// it runs; with no tutorial in the scene the call is simply not made.
//
//   ShopTutorialHooks::done = [this](int step) { Done(step); };   // the tutorial, when it starts
#pragma once

#include <functional>
#include <string_view>

namespace verdant {

/// The shops' link to the tutorial (static only).
struct ShopTutorialHooks {
    ShopTutorialHooks() = delete;

    /// Tutorial step of the first sale at the sell counter.
    static constexpr int kSellStep = 5;
    /// Tutorial step of the first purchase in the seed shop.
    static constexpr int kBuyStep = 7;
    /// Settings-store int: 1 once the first sale was reported.
    static constexpr std::string_view kSellStepKey = "tutor_step_5";
    /// Settings-store int: 1 once the first purchase was reported.
    static constexpr std::string_view kBuyStepKey = "tutor_step_7";

    /// Installed by the tutorial; empty while there is none.
    static inline std::function<void(int step)> done;

    /// Calls done(step) when a tutorial has installed it.
    static void Done(int step) {
        if (done) done(step);
    }
};

}  // namespace verdant
