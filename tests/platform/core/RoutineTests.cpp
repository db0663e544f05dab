/*
 * Tests the coroutines that components own: when they resume, how waits measure time, and what
 * stops them. The fixture's owner starts them, Frames moves the world on, and most routines note
 * the frame number in the journal, so expected lists such as "t@3" can be worked out by counting
 * frames. Starting a routine runs it up to its first wait before StartCoroutine returns, and
 * several tests rely on that. Delayed calls made with Invoke are checked beside them, because
 * stopping routines must leave those alone.
 */
#include "WorldFixture.h"

namespace verdant::test {
namespace {

/// A plain component to own routines.
class Owner : public Component {};

class RoutineTest : public WorldTest {
public:
    // Members are initialised after the base class, so the fixture's world already exists when
    // this object is made.
    Owner& owner = GameObject::Create("owner").AddComponent<Owner>();
    Journal j;

    /// Notes "<tag>@<frame>" after each wait of seconds, n times.
    Routine Ticker(std::string tag, float seconds, int n) {
        // The tag is a by-value parameter and so lives in the coroutine's frame across the waits;
        // the journal is reached through the fixture, which has to outlive the routine.
        for (int i = 0; i < n; ++i) {
            co_await WaitSeconds(seconds);
            j.push_back(tag + "@" + std::to_string(Time::frameCount()));
        }
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    owner.StartCoroutine([](Journal& j) -> Routine {
        j.push_back("before");
        co_await NextFrame();
        j.push_back("after");
    }(j));
    EXPECT_EQ(j, (Journal{"before"}));
    Frames(1);
    EXPECT_EQ(j, (Journal{"before", "after"}));
}

TEST_F(RoutineTest, WaitSecondsCountsScaledGameTime) {
    // 0.1 s frames: a 0.3 s wait ends in the third frame after it began.
    owner.StartCoroutine(Ticker("t", 0.3f, 2));
    Frames(6, 0.1);
    // The second wait begins in frame 3 and counts from there, so three more frames of 0.1 s end
    // it in frame 6.
    EXPECT_EQ(j, (Journal{"t@3", "t@6"}));

    j.clear();
    Time::SetTimeScale(4.0f);  // the creator-mode speed: four times as fast
    owner.StartCoroutine(Ticker("fast", 1.0f, 1));
    Frames(2, 0.1);  // 0.8 s of game time
    EXPECT_TRUE(j.empty());
    Frames(1, 0.1);  // 1.2 s
    // Each frame brings 0.1 s * 4 = 0.4 s of game time, so 1.0 s is passed in the third one, and 6
    // earlier frames + 3 = 9.
    EXPECT_EQ(j, (Journal{"fast@9"}));
}

TEST_F(RoutineTest, ZeroSecondWaitAndNextFrameResumeInTheNextFrameEvenWhenStartedDuringUpdate) {
    class Starter : public Component {
    public:
        Journal* j = nullptr;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            StartCoroutine([](Journal& j) -> Routine {
                // Begun in Update, ahead of the point in the same frame where routines resume. A
                // zero wait tested by time alone would end there, still in frame 1.
                co_await WaitSeconds(0.0f);
                j.push_back("resumed@" + std::to_string(Time::frameCount()));
            }(*j));
        }
    };
    GameObject::Create("s").AddComponent<Starter>().j = &j;
    Frames(1);
    EXPECT_TRUE(j.empty()) << "a wait never ends in the frame it began";
    Frames(1);
    EXPECT_EQ(j, (Journal{"resumed@2"}));
}

TEST_F(RoutineTest, StopByHandleAndStopAllLeaveDelayedCallsAlone) {
    RoutineHandle a = owner.StartCoroutine(Ticker("a", 0.1f, 5));
    owner.StartCoroutine(Ticker("b", 0.1f, 5));
    int calls = 0;
    owner.Invoke([&] { ++calls; }, 0.25f);
    owner.InvokeRepeating([&] { ++calls; }, 0.1f, 0.1f);
    owner.StopCoroutine(a);
    EXPECT_FALSE(owner.IsRunning(a));
    Frames(1, 0.1);
    EXPECT_EQ(j, (Journal{"b@1"}));
    owner.StopAllCoroutines();
    Frames(4, 0.1);
    EXPECT_EQ(j, (Journal{"b@1"}));
    // The repeating call fires in each of the five frames, from 0.1 s to 0.5 s, and the single one
    // in the third, when 0.3 s passes its 0.25 s. StopAllCoroutines in between affects neither.
    EXPECT_EQ(calls, 1 + 5) << "the single call once, the repeating one every frame";
    owner.CancelInvoke();
    Frames(2, 0.1);
    EXPECT_EQ(calls, 6);
    EXPECT_FALSE(owner.IsInvoking());
}

TEST_F(RoutineTest, DeactivationEndsRoutinesForGoodButDisablingTheComponentDoesNot) {
    owner.StartCoroutine(Ticker("r", 0.1f, 10));
    owner.SetEnabled(false);
    Frames(2, 0.1);
    EXPECT_EQ(j, (Journal{"r@1", "r@2"}));
    // Ends the routine for good, with eight of its ten notes still to come. The three frames after
    // reactivation add none, and the running count of 0 shows it is not merely paused.
    owner.gameObject().SetActive(false);
    Frames(1, 0.1);
    owner.gameObject().SetActive(true);
    Frames(3, 0.1);
    EXPECT_EQ(j, (Journal{"r@1", "r@2"}));
    EXPECT_EQ(world.routines().RunningCount(), 0);
}

TEST_F(RoutineTest, StartingOnAnInactiveObjectIsRefused) {
    LogCapture log(true);
    owner.gameObject().SetActive(false);
    RoutineHandle h = owner.StartCoroutine(Ticker("x", 0.1f, 1));
    // The refusal gives an empty handle and one warning; nothing is queued for a later activation.
    EXPECT_FALSE(h);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(RoutineTest, SubRoutineAndWaitingForAnotherRoutine) {
    auto inner = [this](std::string tag) -> Routine {
        j.push_back(tag + ".in");
        co_await NextFrame();
        j.push_back(tag + ".out");
    };
    // The inner lambda is passed by value, so a copy sits in the outer routine's frame and its
    // captured this stays valid while the sub-routine waits.
    owner.StartCoroutine([](Journal& j, auto inner) -> Routine {
        co_await inner("sub");
        j.push_back("outer.after@" + std::to_string(Time::frameCount()));
    }(j, inner));
    RoutineHandle other = owner.StartCoroutine(Ticker("other", 0.3f, 1));
    owner.StartCoroutine([](Journal& j, RoutineHandle other) -> Routine {
        co_await WaitRoutine(other);
        j.push_back("waiter@" + std::to_string(Time::frameCount()));
    }(j, other));
    Frames(4, 0.1);
    // "sub.in" is noted while starting, before any frame. The outer routine goes on in the same
    // frame in which its sub-routine ends, and a waiter likewise in the frame its target ends, so
    // neither handover costs a frame.
    EXPECT_EQ(j, (Journal{"sub.in", "sub.out", "outer.after@1", "other@3", "waiter@3"}));
}

TEST_F(RoutineTest, StoppingTheOuterRoutineStopsItsSubRoutineAndWakesWaiters) {
    RoutineHandle outer = owner.StartCoroutine([](RoutineTest& t) -> Routine {
        co_await t.Ticker("sub", 0.1f, 10);
    }(*this));
    owner.StartCoroutine([](Journal& j, RoutineHandle h) -> Routine {
        co_await WaitRoutine(h);
        j.push_back("woken");
    }(j, outer));
    Frames(1, 0.1);
    owner.StopCoroutine(outer);
    // Checked without another frame in between: stopping a routine wakes those waiting for it just
    // as a normal end does.
    EXPECT_EQ(j, (Journal{"sub@1", "woken"}));
    Frames(3, 0.1);
    EXPECT_EQ(j, (Journal{"sub@1", "woken"}));
    EXPECT_EQ(world.routines().RunningCount(), 0);
}

TEST_F(RoutineTest, WaitUntilChecksOncePerFrame) {
    int counter = 0;
    int checks = 0;
    owner.StartCoroutine([](Journal& j, int& counter, int& checks) -> Routine {
        // Capturing by reference works here because the routine's parameters live in its frame for
        // as long as the wait does.
        co_await WaitUntil([&] {
            ++checks;
            return counter >= 3;
        });
        j.push_back("met");
    }(j, counter, checks));
    for (int i = 0; i < 5; ++i) {
        ++counter;
        Frames(1);
    }
    EXPECT_EQ(j, (Journal{"met"}));
    // The counter reads 0 at the start, then 1, 2 and 3 in the frames that follow, which makes
    // four checks; frames 4 and 5 add none.
    EXPECT_EQ(checks, 4) << "once when started, then once a frame until met in frame 3";
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsAtItsNextWait) {
    RoutineHandle self;
    self = owner.StartCoroutine([](Journal& j, Owner& o, RoutineHandle& me) -> Routine {
        // This wait is needed: the handle is assigned only after StartCoroutine returns, so before
        // it me would still be empty.
        co_await NextFrame();
        o.StopCoroutine(me);
        j.push_back("still runs to the next wait");
        co_await NextFrame();
        j.push_back("never");
    }(j, owner, self));
    Frames(3);
    EXPECT_EQ(j, (Journal{"still runs to the next wait"}));
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    Time::SetTimeScale(0.0f);
    owner.StartCoroutine([](Journal& j) -> Routine {
        co_await WaitSecondsRealtime(0.25f);
        j.push_back("real");
    }(j));
    owner.StartCoroutine(Ticker("game", 0.1f, 1));
    // 0.3 s of real time passes the 0.25 s wait, while game time stands at 0 and the ticker's 0.1
    // s never goes by.
    Frames(3, 0.1);
    EXPECT_EQ(j, (Journal{"real"}));
}

}  // namespace
}  // namespace verdant::test
