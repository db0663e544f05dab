#include "platform/random/Random.h"

#include <cmath>
#include <deque>
#include <random>

namespace verdant::Random {

namespace {

// One engine-wide source, like the log: game code and tests reach it without a runtime.
struct RandomState {
    std::mt19937 engine{0x5eedu};
    std::deque<float> queued;
};

RandomState& State() {
    static RandomState state;
    return state;
}

}  // namespace

float Value() {
    RandomState& s = State();
    if (!s.queued.empty()) {
        float v = s.queued.front();
        s.queued.pop_front();
        return v;
    }
    // 24 random bits over 2^24 - 1 steps: every float of the grid is equally likely and both 0 and 1 occur.
    uint32_t bits = s.engine() >> 8;
    return static_cast<float>(bits) / 16777215.0f;
}

float Range(float min, float max) { return min + Value() * (max - min); }

int Range(int min, int max) {
    if (max <= min) return min;
    float roll = Value();
    int64_t span = static_cast<int64_t>(max) - min;
    int64_t offset = static_cast<int64_t>(std::floor(static_cast<double>(roll) * static_cast<double>(span)));
    if (offset >= span) offset = span - 1;
    if (offset < 0) offset = 0;
    return static_cast<int>(min + offset);
}

bool Chance(float p) { return Value() < p; }

Vec3 InsideUnitSphere() {
    for (int tries = 0; tries < 64; ++tries) {
        Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.SqrMagnitude() <= 1.0f) return p;
    }
    return Vec3::zero;  // only reachable with a queue of rolls that keep missing
}

Vec2 InsideUnitCircle() {
    for (int tries = 0; tries < 64; ++tries) {
        Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
    return Vec2::zero;
}

void InitState(uint32_t seed) {
    State().engine.seed(seed);
    State().queued.clear();
}

void QueueRolls(std::initializer_list<float> rolls) {
    for (float r : rolls) State().queued.push_back(Clamp01(r));
}

void ClearQueuedRolls() { State().queued.clear(); }

int QueuedRollCount() { return static_cast<int>(State().queued.size()); }

}  // namespace verdant::Random
