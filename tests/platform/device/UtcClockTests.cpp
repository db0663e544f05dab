/*
 * Checks how system_clock moments turn into stored 64-bit tick numbers and back, how a hand-moved
 * clock steps, and which clock Device reads. A tick is 100 ns, and ToUtcTicks sets bit 62 on top
 * of the tick count. The conversion tests pin exact numbers, then flooring, the round trip, and
 * the clamping of values out of range. The last test installs a clock in Device, which is shared
 * state, and takes it out before that clock goes out of scope.
 */
#include "platform/device/UtcClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/device/Device.h"
#include "platform/log/Log.h"

namespace verdant {
namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

const system_clock::time_point kNewYear2026 = sys_days{2026y / January / 1};

TEST(UtcTicksTest, KnownMomentsMatchTheirStoredNumbers) {
    struct Case {
        const char* what;
        system_clock::time_point moment;
        int64_t stored;
    };
    // The sub-second case adds 123456700 ns, which is 1234567 ticks, so the stored number ends in
    // 2428622471 instead of 2427387904.
    const Case cases[] = {
        {"2026-01-01 as saves write it", kNewYear2026, 5250714242427387904},
        {"the Unix epoch", system_clock::time_point{}, 621355968000000000 | (int64_t{1} << 62)},
        {"2000-01-01", sys_days{2000y / January / 1}, 630822816000000000 | (int64_t{1} << 62)},
        {"sub-second part kept to 100 ns", kNewYear2026 + 123456700ns, 5250714242428622471},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToUtcTicks(c.moment), c.stored) << c.what;
        EXPECT_EQ(FromUtcTicks(c.stored), c.moment) << c.what;
    }
}

TEST(UtcTicksTest, ConversionFloorsToTheTickBelow) {
    // The odd 89 ns do not fill a tick and are dropped, which gives the same number as 123456700
    // ns above.
    EXPECT_EQ(ToUtcTicks(kNewYear2026 + 123456789ns), 5250714242428622471);
    EXPECT_EQ(ToUtcTicks(kNewYear2026 + 99ns), 5250714242427387904);
    // Just before 1970 belongs to the last tick of 1969, not to the epoch's tick.
    EXPECT_EQ(ToUtcTicks(system_clock::time_point{} - 1ns), (621355968000000000 - 1) | (int64_t{1} << 62));
}

TEST(UtcTicksTest, RoundTripsAtTickPrecision) {
    // Each moment is a whole number of ticks, so nothing is lost to flooring. The 2038 one lies
    // just past 03:14:07, the last second a signed 32-bit count can hold.
    const system_clock::time_point moments[] = {
        system_clock::time_point{} + 100ns,
        kNewYear2026 + 500ms,
        sys_days{2038y / January / 19} + 3h + 14min + 8s + 999999900ns,
        sys_days{2200y / December / 31} + 23h + 59min + 59s,
    };
    for (system_clock::time_point moment : moments) {
        const int64_t stored = ToUtcTicks(moment);
        EXPECT_EQ(stored >> 62, 1) << "bit 62 set, bit 63 clear";
        EXPECT_EQ(FromUtcTicks(stored), moment);
    }
}

TEST(UtcTicksTest, ReadsValuesWithoutTheUtcBit) {
    EXPECT_EQ(FromUtcTicks(621355968000000000), system_clock::time_point{});
    EXPECT_EQ(FromUtcTicks(5250714242427387904 & ~(int64_t{1} << 62)), kNewYear2026);
}

TEST(UtcTicksTest, GarbageReadsAsASafeMomentWithAWarning) {
    struct Case {
        const char* what;
        int64_t stored;
        system_clock::time_point expected;
    };
    const system_clock::time_point epoch{};
    // The clock's own maximum need not fall on a tick, so the expected upper limit is that maximum
    // floored to 100 ns.
    const system_clock::time_point last = floor<duration<int64_t, std::ratio<1, 10000000>>>(system_clock::time_point::max());
    const Case cases[] = {
        {"minus one", -1, epoch},
        {"lowest 64-bit value", std::numeric_limits<int64_t>::min(), epoch},
        {"an unset field", 0, epoch},
        {"year 1 with the UTC bit", int64_t{1} << 62, epoch},
        {"all tick bits set", std::numeric_limits<int64_t>::max(), last},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a warning from an earlier case cannot satisfy this
        // one.
        LogCapture log(true);
        const system_clock::time_point moment = FromUtcTicks(c.stored);
        EXPECT_EQ(moment, c.expected) << c.what;
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[UtcClock]")) << c.what;
        // The point of the clamp: the time away from a real "now" stays computable.
        const double away = duration<double>(system_clock::now() - moment).count();
        EXPECT_TRUE(std::isfinite(away)) << c.what;
    }
}

TEST(ManualUtcClockTest, MovesOnlyWhenTold) {
    ManualUtcClock clock(kNewYear2026);
    EXPECT_EQ(clock.Now(), kNewYear2026);
    clock.Advance(0.5);
    EXPECT_EQ(clock.Now(), kNewYear2026 + 500ms);
    clock.Advance(-2.25);
    EXPECT_EQ(clock.Now(), kNewYear2026 - 1750ms);
    clock.Advance(0.1);
    // Neither 0.1 nor 1e-7 is exact in binary, yet the sum must match to the nanosecond: -1750 ms
    // + 100 ms + 100 ns.
    clock.Advance(1e-7);
    EXPECT_EQ(clock.Now(), kNewYear2026 - 1650ms + 100ns);
    clock.Set(sys_days{2030y / June / 1});
    clock.Advance(8 * 3600.0);
    EXPECT_EQ(clock.Now(), sys_days{2030y / June / 1} + 8h);
}

TEST(ManualUtcClockTest, BadStepsAreRefusedOrClampedWithAWarning) {
    LogCapture log(true);
    ManualUtcClock clock(kNewYear2026);
    clock.Advance(std::nan(""));
    clock.Advance(std::numeric_limits<double>::infinity());
    EXPECT_EQ(clock.Now(), kNewYear2026);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);

    clock.Advance(1e300);
    EXPECT_EQ(clock.Now(), system_clock::time_point::max());
    clock.Advance(9e9);  // fits as a step, but not on top of the clock's last moment
    EXPECT_EQ(clock.Now(), system_clock::time_point::max());
    // Limiting only the step would land near the epoch, since the clock stands at its maximum; the
    // sum has to be clamped as well.
    clock.Advance(-1e300);
    EXPECT_EQ(clock.Now(), system_clock::time_point::min());
    EXPECT_EQ(log.Count(LogLevel::Warning), 5);
}

TEST(DeviceUtcNowTest, ReadsTheInstalledClockAndFallsBackToTheSystemClock) {
    ManualUtcClock manual(kNewYear2026);
    Device::SetUtcClock(&manual);
    EXPECT_EQ(Device::UtcNow(), kNewYear2026);
    manual.Advance(60.0);
    EXPECT_EQ(Device::UtcNow(), kNewYear2026 + 1min);

    // Null brings back the system clock and leaves Device with no pointer to the local clock
    // above.
    Device::SetUtcClock(nullptr);
    const system_clock::time_point before = system_clock::now();
    const system_clock::time_point now = Device::UtcNow();
    const system_clock::time_point after = system_clock::now();
    EXPECT_LE(before, now);
    EXPECT_LE(now, after);
}

}  // namespace
}  // namespace verdant
