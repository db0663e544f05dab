// src/platform/core/Routine.h
// Timed routines: behaviour that waits, written top to bottom as a C++20 coroutine.
//
//   Routine PlantSeed::Place(const Template& seed, Vec3 spot) {
//       co_await WaitSeconds(2.3f);
//       Instantiate(seed, spot, Quat::identity, root);
//   }
//   StartCoroutine(Place(def.seed, spot));
//
// Rules:
//  - A routine belongs to the component that started it. Starting runs it at once, up to its first wait.
//  - Waits resume on the main loop, in the routine phase of the frame (after the per-frame updates),
//    never in the frame in which the routine began to wait. WaitSeconds counts game time (time scale
//    applies); WaitSecondsRealtime counts real time.
//  - A routine ends when its body returns, when it is stopped (by handle, or all of its component),
//    or when its object is deactivated or removed; it is not resumed when the object comes back.
//    Disabling only the component does not stop it.
//  - co_await on another Routine runs it as a sub-routine and continues when it ends; stopping the
//    outer routine stops the sub-routine too. WaitRoutine waits for a routine started elsewhere; a
//    stopped routine counts as ended.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace verdant {

class Component;
struct RoutineRecord;

/// Names a started routine; empty when nothing was started.
struct RoutineHandle {
    uint64_t id = 0;
    /// True when the handle names a routine (which may have ended since).
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id == b.id; }
};

/// The return type of a timed routine; hand it to StartCoroutine or co_await it from another routine.
class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        RoutineRecord* record = nullptr;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& other) noexcept : handle(other.handle) { other.handle = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Waits in the calling routine for this one, run as its sub-routine.
    struct SubRoutineAwaiter {
        Handle child;
        bool finishedAtOnce = false;
        bool await_ready() noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() noexcept {}
    };
    SubRoutineAwaiter operator co_await() && { return SubRoutineAwaiter{Release()}; }

    /// Hands the coroutine over to the scheduler.
    Handle Release() {
        Handle h = handle;
        handle = {};
        return h;
    }

private:
    explicit Routine(Handle h) : handle(h) {}
    Handle handle;
};

/// Waits the given seconds of game time (time scale applies); at least until the next frame.
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits the given seconds of real time, whatever the time scale; at least until the next frame.
struct WaitSecondsRealtime {
    float seconds;
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits one frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the condition holds; checked once per frame in the routine phase (not at all when it already holds).
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

/// Waits until another routine ends (or is stopped); no wait when it has already ended.
struct WaitRoutine {
    RoutineHandle routine;
    explicit WaitRoutine(RoutineHandle r) : routine(r) {}
    bool await_ready() const noexcept { return !routine; }
    bool await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

}  // namespace verdant
