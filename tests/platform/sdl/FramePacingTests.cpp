// Frame pacing and frame-rate choice, on a clock driven by hand.
#include "platform/sdl/FramePacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace verdant {
namespace {

using namespace std::chrono_literals;
using ns = std::chrono::nanoseconds;

const PaceClock::time_point t0 = PaceClock::time_point() + 1000s;

TEST(SleepBeforeNextFrame, SleepsUntilTheFrameIsDueLessTheMargin) {
    struct Case {
        const char* name;
        double fps;
        ns elapsed;
        ns margin;
        ns expected;
    };
    const Case cases[] = {
        // 1/60 s = 16,666,667 ns.
        {"5 ms of work at 60 fps", 60.0, 5ms, 500us, ns(16'666'667 - 5'000'000 - 500'000)},
        {"no margin", 60.0, 5ms, 0ns, ns(11'666'667)},
        {"20 fps behind other windows", 20.0, 10ms, 500us, ns(39'500'000)},
        {"5 fps minimised", 5.0, 1ms, 500us, ns(198'500'000)},
        {"work took the whole frame", 60.0, 17ms, 500us, 0ns},
        {"woke right at the margin", 60.0, ns(16'166'667), 500us, 0ns},
        {"no rate", 0.0, 1ms, 500us, 0ns},
        {"negative rate", -30.0, 1ms, 500us, 0ns},
        {"not a number", std::nan(""), 1ms, 500us, 0ns},
        {"infinite rate", std::numeric_limits<double>::infinity(), 1ms, 500us, 0ns},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SleepBeforeNextFrame(t0, c.fps, t0 + c.elapsed, c.margin).count(), c.expected.count()) << c.name;
    }
}

// A loop whose frames take `work` and whose sleeps last exactly as asked.
struct SimulatedLoop {
    FramePacer pacer;
    PaceClock::time_point now = t0;
    ns Frame(double fps, ns work) {
        now += work;
        ns sleep = pacer.NextSleep(fps, now);
        now += sleep;
        return sleep;
    }
};

TEST(FramePacer, AverageRateIsExactDespiteWakingEarly) {
    SimulatedLoop loop;
    loop.Frame(60.0, 2ms);  // the first frame starts the schedule
    PaceClock::time_point start = loop.now;
    for (int i = 0; i < 600; ++i) loop.Frame(60.0, 2ms);
    // 600 frames at 60 fps are 10 s; waking 0.5 ms early each frame must not add up.
    double seconds = std::chrono::duration<double>(loop.now - start).count();
    EXPECT_NEAR(seconds, 10.0, 0.001);
}

TEST(FramePacer, AStallIsNotFollowedByCatchUpFrames) {
    SimulatedLoop loop;
    for (int i = 0; i < 5; ++i) loop.Frame(60.0, 2ms);
    EXPECT_EQ(loop.Frame(60.0, 250ms).count(), 0);  // the stalled frame itself cannot sleep
    // The schedule restarts at the stall's end: the next frame is paced normally, not rushed.
    EXPECT_EQ(loop.Frame(60.0, 2ms).count(), (16'666'667ns - 2ms - kPaceMargin).count());
}

TEST(FramePacer, ASlightlyLateFrameIsMadeUpByTheNext) {
    SimulatedLoop loop;
    for (int i = 0; i < 5; ++i) loop.Frame(60.0, 2ms);
    PaceClock::time_point start = loop.now;
    EXPECT_EQ(loop.Frame(60.0, 20ms).count(), 0);  // late by less than one frame
    loop.Frame(60.0, 2ms);
    loop.Frame(60.0, 2ms);
    // Three frames after a wake-up comes the wake-up three periods later, as if none was late.
    EXPECT_EQ((loop.now - start).count(), (3 * 16'666'667ns).count());
}

TEST(FramePacer, ResetStartsANewScheduleFromNow) {
    SimulatedLoop loop;
    for (int i = 0; i < 3; ++i) loop.Frame(60.0, 2ms);
    loop.now += 30s;  // the app was away
    loop.pacer.Reset();
    EXPECT_EQ(loop.Frame(60.0, 2ms).count(), (16'666'667ns - kPaceMargin).count());
}

TEST(TargetFrameRate, FollowsTheWindowState) {
    struct Case {
        const char* name;
        FrameRateState state;
        int expected;
    };
    const Case cases[] = {
        {"focused on a 144 Hz display", {true, true, 144, 0}, 144},
        {"display does not say", {true, true, 0, 0}, kDefaultFrameRate},
        {"nonsense display rate", {true, true, 100000, 0}, kDefaultFrameRate},
        {"capped", {true, true, 144, 30}, 30},
        {"cap above the display", {true, true, 60, 240}, 60},
        {"behind other windows", {false, true, 144, 0}, kUnfocusedFrameRate},
        {"behind other windows on a slow display", {false, true, 10, 0}, 10},
        {"minimised", {true, false, 144, 0}, kHiddenFrameRate},
        {"minimised and unfocused", {false, false, 60, 0}, kHiddenFrameRate},
    };
    for (const Case& c : cases) EXPECT_EQ(TargetFrameRate(c.state), c.expected) << c.name;
    EXPECT_EQ(kUnfocusedFrameRate, 20);
    EXPECT_EQ(kHiddenFrameRate, 5);
}

}  // namespace
}  // namespace verdant
