// src/content/BotPopulation.h
// The fake players of the game scene: eight bots, each in a look of its own, with a generated name
// over its head and on the sign of its own small garden west or east of the player's, furnished by
// tier when the scene starts; the shared points they walk to (two dance floors by the market
// street, spots before the seed shop and the sell counter); and the bots' animation controller.
// Call inside the scene's build, after the player exists (bots step aside for it).
#pragma once

#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/procedural/CharacterAnimations.h"

#include <array>

namespace verdant::BotPopulation {

/// Centres of the two dance floors by the market street, where the watch points are.
inline constexpr std::array<Vec3, 2> kDanceFloors = {Vec3(-24.0f, 0.0f, 1.5f), Vec3(24.0f, 0.0f, 1.5f)};

/// Where the bots' shared destinations are.
struct Options {
    Transform* seedsStand = nullptr;  ///< in front of the seed shop's counter
    Transform* sellStand = nullptr;   ///< in front of the sell counter
    Transform* player = nullptr;      ///< the body bots never walk through
    Transform* ground = nullptr;      ///< parent of the gardens and dance floors
    int botCount = 8;                 ///< bots (and gardens) to make, at most 8
};

/// Builds the bot manager, the bot gardens with their furnishing manager, and the bots.
void Build(const Options& options);

/// The bots' state machine over clips: triggers "Idle", "Run", "Jump", "Dance", int "DanceState"
/// (0 none, 1..4 a dance). "Idle" returns to standing only while DanceState is 0, so a dancing bot
/// that is told to stand every frame keeps dancing until the dance is over.
AnimatorControllerPtr MakeBotController(const CharacterClips& clips);

}  // namespace verdant::BotPopulation
