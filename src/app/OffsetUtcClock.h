// src/app/OffsetUtcClock.h
// The automation script's UTC clock: the device's real time plus the seconds the script moved it
// on (`clock advance S`), so time away can be tried in a headless run and in the window alike.
#pragma once

#include "platform/device/UtcClock.h"

#include <chrono>
#include <cmath>

namespace verdant {

/// Real UTC time shifted by a settable number of seconds.
class OffsetUtcClock final : public UtcClock {
public:
    std::chrono::system_clock::time_point Now() const override {
        return std::chrono::system_clock::now() +
               std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(offset));
    }
    /// Moves the clock on by seconds (back when negative); a step that is not a finite number is ignored.
    void Advance(double seconds) {
        if (std::isfinite(seconds)) offset += seconds;
    }
    /// Seconds the clock is ahead of the real time.
    double offsetSeconds() const { return offset; }

private:
    double offset = 0.0;
};

}  // namespace verdant
