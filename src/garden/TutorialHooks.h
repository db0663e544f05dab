// src/garden/TutorialHooks.h
// How the garden reports tutorial steps without depending on the tutorial: the tutorial installs
// `done` when it wakes; while none is installed a report goes nowhere. The stored flags that make
// each report happen once per device belong to the garden and are written here whether or not a
// tutorial listens.
#pragma once

#include <functional>
#include <string_view>

namespace verdant {

/// The garden's link to the tutorial.
struct TutorialHooks {
    /// Settings-store int: 1 once the first planting has been reported (step 1).
    static constexpr std::string_view kFirstPlantingKey = "tutor_1_part";
    /// Settings-store int: 1 once the first tap harvest has been reported (step 3).
    static constexpr std::string_view kFirstHarvestKey = "tutor_step_3";

    /// The tutorial's step report; empty while there is no tutorial.
    static inline std::function<void(int step)> done;

    /// Reports a finished step to the tutorial, when one is present.
    static void Done(int step) {
        if (done) done(step);
    }
};

}  // namespace verdant
