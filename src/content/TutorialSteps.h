// src/content/TutorialSteps.h
// The first-run guide of the game scene: nine steps from the spawn point through planting the
// start seeds, watching them grow, harvesting, selling at the counter and buying a new seed, each
// with a short hint typed out over the screen and the guide line from the character to what the
// step is about. A skip button ends it. Build it after the game screen, whose buttons it hides
// while a step does not need them.
//
//   TutorialSteps::Build({.screen = &screen, .seedStall = seeds, .sellCounter = sell, .plot = plot});
#pragma once

#include "platform/core/Engine.h"

#include <string>
#include <vector>

namespace verdant {

struct GameScreen;
class TutorialManager;

namespace TutorialSteps {

/// What the guide is built on.
struct Options {
    Transform* parent = nullptr;       ///< where its canvas goes (null: scene roots)
    const GameScreen* screen = nullptr;  ///< the game screen whose buttons the steps show and hide
    Transform* seedStall = nullptr;    ///< where the seed stall's counter is
    Transform* sellCounter = nullptr;  ///< where the sell counter is
    Transform* plot = nullptr;         ///< the first plot to plant on
    Transform* gardenRoot = nullptr;   ///< parent of the garden's seeds and fruits (the line finds the crop there)
};

/// One step's hint, as the player reads it.
struct StepText {
    const char* name;  ///< the step's name
    const char* hint;  ///< what the hint says
};

/// The hints of the steps, in order.
const std::vector<StepText>& Texts();

/// Builds the tutorial with its hints, guide line and skip button; returns the manager.
TutorialManager& Build(const Options& options);

}  // namespace TutorialSteps
}  // namespace verdant
