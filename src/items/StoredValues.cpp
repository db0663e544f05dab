/*
 * Repairs numbers in place and reports whether they changed. The float checks share one helper
 * that treats NaN separately from range.
 */
#include "items/StoredValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace verdant::StoredValues {

namespace {

bool Clamp(float& value, float low, float high, float notANumber) {
    const float before = value;
    // Comparisons with NaN are false, so std::clamp alone would let it through.
    value = std::isnan(value) ? notANumber : std::clamp(value, low, high);
    return std::isnan(before) || value != before;
}

}  // namespace

bool ClampWeight(float& weight, float minimum, float fallback) {
    // The fallback is bounded too: 5000 becomes 1000. minimum must not exceed kMaxWeight, as
    // std::clamp requires.
    return Clamp(weight, minimum, kMaxWeight, std::clamp(fallback, minimum, kMaxWeight));
}

bool ClampPosition(Vec3& position) {
    bool changed = false;
    for (float* axis : {&position.x, &position.y, &position.z}) {
        changed |= Clamp(*axis, -kMaxCoordinate, kMaxCoordinate, 0.0f);
    }
    return changed;
}

bool ClampSeconds(float& seconds) { return Clamp(seconds, 0.0f, kMaxSeconds, 0.0f); }

bool ClampQuantity(int& quantity) {
    if (quantity >= 1) return false;
    quantity = 1;
    return true;
}

int SaturatingAdd(int a, int b) {
    // Widened before adding, because int overflow is undefined.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace verdant::StoredValues
