// src/platform/random/Random.h
// The engine's one random source. Every roll the game makes goes through here, so a test can seed it
// or queue the exact rolls it wants ("the next roll is 0.1, then 0.5") and know what the game will do.
//
// Rules shared by the whole game:
//  - a roll is a uniform float in [0, 1], both ends included;
//  - a float drawn from a range is uniform with both ends included: min + roll * (max - min);
//  - an integer drawn from [min, max) excludes the upper end: min + floor(roll * (max - min)),
//    with a roll of exactly 1 giving max - 1; an empty range (max <= min) gives min;
//  - a chance p succeeds when the roll is below p.
// Queued rolls are used first, one per roll the game makes, then the seeded generator takes over.
#pragma once

#include "platform/math/Math.h"

#include <cstdint>
#include <initializer_list>

namespace verdant::Random {

/// A roll in [0, 1].
float Value();
/// A float in [min, max], both ends included.
float Range(float min, float max);
/// An integer in [min, max); min when the range is empty.
int Range(int min, int max);
/// True with probability p (the roll is below p).
bool Chance(float p);
/// A point inside the sphere of radius 1 (three rolls per try).
Vec3 InsideUnitSphere();
/// A point inside the circle of radius 1 (two rolls per try).
Vec2 InsideUnitCircle();

/// Restarts the generator from a seed; clears queued rolls.
void InitState(uint32_t seed);
/// Appends chosen rolls (each clamped to [0, 1]) that the next rolls return, in order.
void QueueRolls(std::initializer_list<float> rolls);
/// Drops rolls still queued.
void ClearQueuedRolls();
/// Number of queued rolls not yet used.
int QueuedRollCount();

}  // namespace verdant::Random
