// src/platform/device/UtcClock.h
// Where the game gets the current UTC time, and the 64-bit tick form in which saves store a moment.
// The engine reads the installed clock through Device::UtcNow (Device.h); tests and the automation
// script install a ManualUtcClock to step time by hand, for instance to simulate a night away.
//
// Tick form: the count of 100-nanosecond ticks since 0001-01-01 00:00:00 UTC in bits 0 to 61,
// bit 62 set to mark the value as UTC, bit 63 clear. 2026-01-01 00:00:00 UTC is 5250714242427387904.
#pragma once

#include <chrono>
#include <cstdint>

namespace verdant {

/// A source of the current UTC time.
class UtcClock {
public:
    virtual ~UtcClock() = default;
    /// The current moment.
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

/// The device's real clock.
class SystemUtcClock final : public UtcClock {
public:
    std::chrono::system_clock::time_point Now() const override;
};

/// A clock that moves only when told to.
class ManualUtcClock final : public UtcClock {
public:
    /// Starts at the given moment (the Unix epoch by default).
    explicit ManualUtcClock(std::chrono::system_clock::time_point start = {}) : now(start) {}

    std::chrono::system_clock::time_point Now() const override { return now; }
    /// Jumps to the given moment.
    void Set(std::chrono::system_clock::time_point moment) { now = moment; }
    /// Moves by this many seconds (negative moves back, as when the player sets the device clock back).
    void Advance(double seconds);

private:
    std::chrono::system_clock::time_point now;
};

/// Marks a stored tick value as UTC.
inline constexpr int64_t kUtcTicksFlag = int64_t{1} << 62;
/// Ticks between 0001-01-01 and the Unix epoch 1970-01-01.
inline constexpr int64_t kUnixEpochTicks = 621355968000000000;

/// The moment in tick form, floored to 100 ns, with the UTC bit set.
int64_t ToUtcTicks(std::chrono::system_clock::time_point moment);
/// The moment a stored tick value names; bit 62 may be clear. Values that cannot be a saved moment
/// (negative, or before 1970) read as the Unix epoch, values past what the clock can hold as its
/// last 100 ns step, each with a warning; so the time away from a real `now` always fits.
std::chrono::system_clock::time_point FromUtcTicks(int64_t stored);

}  // namespace verdant
