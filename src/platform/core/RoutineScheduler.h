// src/platform/core/RoutineScheduler.h
// Runs the timed routines and delayed calls of one world. Game code uses Component's StartCoroutine,
// StopCoroutine, Invoke and CancelInvoke; the world drives Run once per frame.
#pragma once

#include "platform/core/Routine.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace verdant {

class Component;
class RoutineScheduler;

/// What a suspended routine waits for.
enum class RoutineWait { None, Frame, GameTime, RealTime, Condition, Routine };

/// Book-keeping of one started routine.
struct RoutineRecord {
    uint64_t id = 0;
    Routine::Handle handle;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    RoutineWait wait = RoutineWait::None;
    double wakeAt = 0.0;
    uint64_t waitFrame = 0;               // frame in which the wait began: never resumed in the same frame
    uint64_t waitingFor = 0;              // routine id for RoutineWait::Routine
    std::function<bool()> condition;
    uint64_t child = 0;                   // sub-routine run by co_await, stopped with this one
    std::vector<uint64_t> waiters;        // routines to wake when this one ends
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
    bool dead = false;
};

/// Id of a delayed call started with Invoke or InvokeRepeating.
struct InvokeHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// The routines and delayed calls of a world.
class RoutineScheduler {
public:
    /// Clocks the scheduler reads: game time, real time and the frame number.
    struct Clock {
        std::function<double()> gameTime;
        std::function<double()> realTime;
        std::function<uint64_t()> frame;
    };

    explicit RoutineScheduler(Clock clock) : clock(std::move(clock)) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine owned by owner and runs it up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    /// Stops one routine; a routine stopping itself ends at its next wait.
    void Stop(RoutineHandle handle);
    /// Stops every routine owned by owner.
    void StopAll(Component* owner);
    /// True while the routine has neither ended nor been stopped.
    bool IsRunning(RoutineHandle handle) const;
    /// Number of live routines.
    int RunningCount() const { return liveCount; }

    /// Calls fn after delay seconds of game time, then every period seconds when repeating (period > 0).
    InvokeHandle Invoke(Component* owner, std::function<void()> fn, float delay, float period, bool repeat);
    /// Cancels one delayed call.
    void CancelInvoke(InvokeHandle handle);
    /// Cancels every delayed call of owner.
    void CancelInvokes(Component* owner);
    /// True when owner has delayed calls pending.
    bool IsInvoking(Component* owner) const;

    /// The routine phase of a frame: delayed calls that are due, then routines whose wait is over.
    void Run();
    /// Ends everything at once (world shutdown).
    void Clear();

    // Used by the awaitables.
    double GameTime() const { return clock.gameTime(); }
    double RealTime() const { return clock.realTime(); }
    uint64_t Frame() const { return clock.frame(); }
    RoutineRecord* Find(uint64_t id) const;
    /// Starts child as the sub-routine of parent; returns false when the child ended at once.
    bool StartChild(RoutineRecord* parent, Routine::Handle child);

private:
    friend struct Routine::promise_type::FinalAwaiter;
    RoutineRecord* Adopt(Component* owner, Routine::Handle h);
    void Resume(RoutineRecord* r);
    void Kill(RoutineRecord* r);
    void WakeWaiters(RoutineRecord* r);
    bool IsDue(const RoutineRecord& r, double game, double real, uint64_t frame) const;
    void Compact();

    struct DelayedCall {
        uint64_t id = 0;
        Component* owner = nullptr;
        std::function<void()> fn;
        double at = 0.0;
        float period = 0.0f;
        bool repeat = false;
        uint64_t frameSet = 0;
        bool dead = false;
    };

    Clock clock;
    std::vector<RoutineRecord*> order;  // start order; dead entries removed by Compact
    std::unordered_map<uint64_t, std::unique_ptr<RoutineRecord>> byId;
    std::vector<DelayedCall> calls;
    uint64_t nextId = 1;
    int liveCount = 0;
    bool deadRecords = false;
    bool clearing = false;
    int runDepth = 0;
};

}  // namespace verdant
