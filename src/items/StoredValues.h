// src/items/StoredValues.h
// Bounds for the numbers read back from the stored inventory and garden. The stored forms are plain
// text in the profile, so they can hold anything an outside edit or an older build left there; a
// value outside these bounds is brought inside them (the caller logs a warning) rather than taken as
// it is: a fruit of 1e30 kg would sell for every coin there is, a seed at 1e30 m would be saved for
// ever where nobody can reach it.
#pragma once

#include "platform/math/Math.h"

namespace verdant::StoredValues {

/// Heaviest weight a stored item or fruit may have, in kilograms (the catalogue's heaviest is far below).
inline constexpr float kMaxWeight = 1000.0f;
/// Farthest a stored garden object may stand from the world's origin along any axis, in metres.
inline constexpr float kMaxCoordinate = 10000.0f;
/// Longest a stored timer may have run, in seconds (about thirty years).
inline constexpr float kMaxSeconds = 1.0e9f;

/// Brings a weight into [minimum, kMaxWeight]; not a number reads as fallback. True when it changed.
bool ClampWeight(float& weight, float minimum, float fallback);
/// Brings every coordinate into [-kMaxCoordinate, kMaxCoordinate]; not a number reads as 0. True when it changed.
bool ClampPosition(Vec3& position);
/// Brings a timer into [0, kMaxSeconds]; not a number reads as 0. True when it changed.
bool ClampSeconds(float& seconds);
/// A stored count below 1 reads as 1 (an entry is only stored while it holds something). True when it changed.
bool ClampQuantity(int& quantity);
/// a + b, stopping at the int range's ends instead of overflowing.
int SaturatingAdd(int a, int b);

}  // namespace verdant::StoredValues
