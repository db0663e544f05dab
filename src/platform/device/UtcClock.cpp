/*
 * Converts moments between the system clock and the tick form that saves store, and answers what
 * time it is through one replaceable clock. Device::UtcNow asks the clock set by
 * Device::SetUtcClock or, with none set, the system clock. Values out of range are pinned to a
 * limit or to the epoch, so callers get a usable moment instead of an error.
 */
#include "platform/device/UtcClock.h"

#include <cmath>
#include <string>

#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace verdant {

namespace {

using Clock = std::chrono::system_clock;
using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10000000>>;

// Both the mask that strips the UTC mark and the largest tick count that leaves the mark's bit
// free.
constexpr int64_t kTickBits = kUtcTicksFlag - 1;

// The clock Device::UtcNow reads; nullptr means the system clock. Like the log sinks, one
// process-wide pointer, because every subsystem must agree on what "now" is.
const UtcClock*& InstalledClock() {
    static const UtcClock* clock = nullptr;
    return clock;
}

}  // namespace

// Reads the system clock itself: going through Device::UtcNow would call back here without end
// while this clock is installed.
Clock::time_point SystemUtcClock::Now() const { return Clock::now(); }

void ManualUtcClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) {
        Log::Warning("[ManualUtcClock] Ignored a step that is not a finite number of seconds.");
        return;
    }
    using Duration = Clock::duration;
    const double limitSeconds = std::chrono::duration<double>(Duration::max()).count();
    // Tested before rounding, because converting a double that the integer cannot hold is
    // undefined. The overflow check below then catches a step that fits by itself but starts too
    // near the end.
    if (std::abs(seconds) < limitSeconds) {
        const Duration::rep delta = std::chrono::round<Duration>(std::chrono::duration<double>(seconds)).count();
        Duration::rep moved = 0;
        if (!__builtin_add_overflow(now.time_since_epoch().count(), delta, &moved)) {
            now = Clock::time_point(Duration(moved));
            return;
        }
    }
    now = seconds > 0 ? Clock::time_point::max() : Clock::time_point::min();
    Log::Warning("[ManualUtcClock] A step of " + std::to_string(seconds) +
                 " s leaves the clock's range; stopped at its end.");
}

int64_t ToUtcTicks(Clock::time_point moment) {
    // Floor, not truncate: a moment just before 1970 must not round up into the next tick.
    const int64_t sinceUnix = std::chrono::floor<Ticks>(moment.time_since_epoch()).count();
    int64_t ticks = 0;
    if (__builtin_add_overflow(sinceUnix, kUnixEpochTicks, &ticks)) ticks = sinceUnix < 0 ? 0 : kTickBits;
    // Pinned to bits 0 to 61 so that the mark can be OR-ed in without changing the count. The
    // epoch gives 621355968000000000, stored as 5233041986427387904.
    if (ticks < 0) ticks = 0;
    if (ticks > kTickBits) ticks = kTickBits;
    return ticks | kUtcTicksFlag;
}

Clock::time_point FromUtcTicks(int64_t stored) {
    if (stored < 0) {
        Log::Warning("[UtcClock] Stored moment " + std::to_string(stored) +
                     " is not a tick count; reading it as 1970-01-01.");
        return Clock::time_point{};
    }
    const int64_t ticks = stored & kTickBits;
    if (ticks < kUnixEpochTicks) {
        // 0 is what an unset field holds; no moment this game saved lies before 1970.
        Log::Warning("[UtcClock] Stored moment " + std::to_string(stored) +
                     " lies before 1970; reading it as 1970-01-01.");
        return Clock::time_point{};
    }
    const int64_t sinceUnix = ticks - kUnixEpochTicks;
    const int64_t lastTick = std::chrono::floor<Ticks>(Clock::duration::max()).count();
    // Compared in ticks, before the cast: on a nanosecond clock the cast multiplies by 100 and
    // would overflow past tick 92233720368547758.
    if (sinceUnix > lastTick) {
        Log::Warning("[UtcClock] Stored moment " + std::to_string(stored) +
                     " lies past what the clock can hold; reading it as the clock's last moment.");
        return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(lastTick)));
    }
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(Ticks(sinceUnix)));
}

namespace Device {

Clock::time_point UtcNow() {
    if (const UtcClock* clock = InstalledClock()) return clock->Now();
    return Clock::now();
}

// Keeps only the pointer, so the clock must outlive its installation; nullptr brings back the
// system clock.
void SetUtcClock(UtcClock* clock) { InstalledClock() = clock; }

}  // namespace Device

}  // namespace verdant
