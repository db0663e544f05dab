// src/garden/RefillBudget.h
// How many fruits the plants below one garden root may make by their slot countdowns in one frame.
// After a long absence, or when a garden has just been loaded, every slot of a big garden is due at
// once, and thousands of fruits made in one frame stall it; past the budget a due slot waits for a
// later frame (see FruitPlantSpawner). An ordinary garden never reaches it: a harvested slot still
// refills in the very frame its countdown runs out. It sits on the plants' parent, added on first use.
#pragma once

#include "platform/core/Engine.h"

#include <cstdint>

namespace verdant {

/// The per-frame budget of slot refills shared by the plants of one garden root.
class RefillBudget : public Component {
public:
    /// Fruits made by countdowns per frame: a few milliseconds of a frame on a desktop.
    static constexpr int kFruitsPerFrame = 100;

    int fruitsPerFrame = kFruitsPerFrame;  ///< the budget of one frame

    /// Counts one fruit made this frame; false (nothing counted) when this frame's budget is spent.
    bool Take();

    /// The budget of the plants below parent, added to it on first use; null without a parent.
    static RefillBudget* For(Transform* parent);

private:
    uint64_t frame = 0;  // the frame made counts for
    int made = 0;
};

}  // namespace verdant
