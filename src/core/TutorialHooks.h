// src/core/TutorialHooks.h
// How the garden and the shops report tutorial steps without depending on the tutorial: the
// tutorial installs `done` when it wakes; while none is installed a report goes nowhere. The stored
// flags that make each report happen once per device belong to the reporting code and are written
// whether or not a tutorial listens.
//
//   TutorialHooks::done = [this](int step) { Done(step); };   // the tutorial, when it starts
#pragma once

#include <functional>
#include <string_view>

namespace verdant {

/// The game's one link to the tutorial (static only).
struct TutorialHooks {
    TutorialHooks() = delete;

    /// Settings-store int: 1 once the first planting has been reported (step 1).
    static constexpr std::string_view kFirstPlantingKey = "tutor_1_part";
    /// Settings-store int: 1 once the first tap harvest has been reported (step 3).
    static constexpr std::string_view kFirstHarvestKey = "tutor_step_3";
    /// Tutorial step of the first sale at the sell counter.
    static constexpr int kSellStep = 5;
    /// Tutorial step of the first purchase in the seed shop.
    static constexpr int kBuyStep = 7;
    /// Settings-store int: 1 once the first sale was reported.
    static constexpr std::string_view kSellStepKey = "tutor_step_5";
    /// Settings-store int: 1 once the first purchase was reported.
    static constexpr std::string_view kBuyStepKey = "tutor_step_7";

    /// The tutorial's step report; empty while there is no tutorial.
    static inline std::function<void(int step)> done;

    /// Reports a finished step to the tutorial, when one is present.
    static void Done(int step) {
        if (done) done(step);
    }
};

}  // namespace verdant
