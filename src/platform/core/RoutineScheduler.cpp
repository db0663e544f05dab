/*
 * Carries out the waits of coroutines and drives them, with one record for each. Start and
 * StartChild put a coroutine into a record and run it to its first suspension, where an awaiter
 * writes into the record what it waits for. Run resumes the routines that are due, while a routine
 * waiting for another is resumed from Kill when that one ends. Kill destroys a suspended frame but
 * leaves the record marked dead; Compact frees it later, when no Run or Resume further up the
 * stack can still be using it.
 */
#include "platform/core/RoutineScheduler.h"

#include "platform/core/Component.h"
#include "platform/log/Log.h"

#include <algorithm>
#include <exception>

namespace verdant {

// ---- Routine ----------------------------------------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = other.handle;
        other.handle = {};
    }
    return *this;
}

Routine::~Routine() {
    // A routine that was made but never started owns its frame.
    if (handle) handle.destroy();
}

// Only sets a flag, and the frame stays suspended at its end. Resume sees the flag once control is
// back and lets Kill destroy the frame and wake the waiters.
void Routine::promise_type::FinalAwaiter::await_suspend(Handle h) noexcept {
    if (RoutineRecord* r = h.promise().record) r->finished = true;
}

// Rethrows to reach the message, logs it and swallows the exception. The coroutine then goes on to
// its final suspension, so a failed routine ends like one that returned, waking of waiters
// included.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] A routine ended with an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] A routine ended with an exception.");
    }
}

bool Routine::SubRoutineAwaiter::await_suspend(Handle parent) {
    RoutineRecord* r = parent.promise().record;
    if (!r) {
        // The awaiter took the handle out of its Routine, so nothing else would free this frame.
        // Returning false lets the parent go on at once.
        child.destroy();
        return false;
    }
    return r->scheduler->StartChild(r, child);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = h.promise().record;
    r->wait = RoutineWait::GameTime;
    // The wake time is absolute: a 2.5 s wait begun at game time 10 is due at 12.5. With zero
    // seconds, waitFrame still holds the routine back until a later frame.
    r->wakeAt = r->scheduler->GameTime() + seconds;
    r->waitFrame = r->scheduler->Frame();
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = h.promise().record;
    r->wait = RoutineWait::RealTime;
    r->wakeAt = r->scheduler->RealTime() + seconds;
    r->waitFrame = r->scheduler->Frame();
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = h.promise().record;
    r->wait = RoutineWait::Frame;
    r->waitFrame = r->scheduler->Frame();
}

void WaitUntil::await_suspend(Routine::Handle h) {
    RoutineRecord* r = h.promise().record;
    r->wait = RoutineWait::Condition;
    // await_ready has already found the condition false. It moves into the record because IsDue
    // tests it there in later frames, and Resume drops it.
    r->condition = std::move(condition);
    r->waitFrame = r->scheduler->Frame();
}

bool WaitRoutine::await_suspend(Routine::Handle h) const {
    RoutineRecord* r = h.promise().record;
    RoutineRecord* target = r->scheduler->Find(routine.id);
    // A target that is gone, has ended or is the caller itself would never wake this routine, so
    // false makes the coroutine continue without suspending.
    if (!target || target->dead || target == r) return false;
    r->wait = RoutineWait::Routine;
    r->waitingFor = target->id;
    r->waitFrame = r->scheduler->Frame();
    // The link is noted on both sides, and WakeWaiters checks that they agree. The child field is
    // left alone, so stopping this routine does not stop the target.
    target->waiters.push_back(r->id);
    return true;
}

// ---- RoutineScheduler -------------------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() { Clear(); }

// byId owns the record, so the raw pointers in order and in the promise stay good when the map
// grows. The promise must know its record before the first resume, because the awaiters read it.
// The two counts raised here are lowered in Kill.
RoutineRecord* RoutineScheduler::Adopt(Component* owner, Routine::Handle h) {
    auto rec = std::make_unique<RoutineRecord>();
    rec->id = nextId++;
    rec->handle = h;
    rec->owner = owner;
    rec->scheduler = this;
    h.promise().record = rec.get();
    RoutineRecord* r = rec.get();
    order.push_back(r);
    byId.emplace(r->id, std::move(rec));
    ++liveCount;
    if (owner) ++owner->routineCount;
    return r;
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    RoutineRecord* r = Adopt(owner, h);
    uint64_t id = r->id;
    ++runDepth;
    Resume(r);
    --runDepth;
    // The routine may have ended already; the handle then names a dead record and IsRunning
    // answers false.
    return RoutineHandle{id};
}

bool RoutineScheduler::StartChild(RoutineRecord* parent, Routine::Handle child) {
    RoutineRecord* c = Adopt(parent->owner, child);
    uint64_t childId = c->id;
    parent->child = childId;
    // The child runs before the parent is listed as a waiter, so one that ends in this first run
    // finds nobody to wake and the parent, still inside its co_await, simply carries on.
    Resume(c);
    c = Find(childId);
    if (!c || c->dead) {
        parent->child = 0;
        return false;  // the sub-routine ended at once: the caller goes on without waiting
    }
    parent->wait = RoutineWait::Routine;
    parent->waitingFor = childId;
    parent->waitFrame = Frame();
    c->waiters.push_back(parent->id);
    return true;
}

// Runs the coroutine to its next suspension. While running is set, Kill leaves the frame alone,
// since its code is still on the stack. The flag must be cleared before the finished path calls
// Kill, or the frame would not be destroyed there.
void RoutineScheduler::Resume(RoutineRecord* r) {
    r->running = true;
    r->wait = RoutineWait::None;
    r->condition = nullptr;
    r->handle.resume();
    r->running = false;
    if (r->finished && !r->dead) {
        Kill(r);
    } else if (r->dead && r->handle) {
        // Stopped while it ran: its frame could only go once it had suspended again.
        r->handle.destroy();
        r->handle = {};
    }
}

void RoutineScheduler::Kill(RoutineRecord* r) {
    if (r->dead) return;
    // Set before anything else, so that a second call returns at once and the child killed below
    // does not resume this routine when it wakes its waiters.
    r->dead = true;
    deadRecords = true;
    --liveCount;
    if (r->owner) --r->owner->routineCount;
    r->condition = nullptr;
    if (r->child) {
        if (RoutineRecord* c = Find(r->child)) Kill(c);
        r->child = 0;
    }
    if (!r->running && r->handle) {
        r->handle.destroy();
        r->handle = {};
    }
    WakeWaiters(r);
}

void RoutineScheduler::WakeWaiters(RoutineRecord* r) {
    if (clearing) return;  // a world shutting down resumes nothing
    std::vector<uint64_t> waiters;
    waiters.swap(r->waiters);
    for (uint64_t id : waiters) {
        RoutineRecord* w = Find(id);
        // A waiter may have been stopped since it signed up, perhaps by one resumed earlier in
        // this loop, so each id is looked up and its wait checked again.
        if (!w || w->dead || w->running) continue;
        if (w->wait != RoutineWait::Routine || w->waitingFor != r->id) continue;
        if (w->child == r->id) w->child = 0;
        ++runDepth;
        Resume(w);
        --runDepth;
    }
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (RoutineRecord* r = Find(handle.id)) Kill(r);
}

void RoutineScheduler::StopAll(Component* owner) {
    // Sub-routines count too, as they share their parent's owner. The count also ends the scan
    // early once the last of them is dead.
    if (!owner || owner->routineCount == 0) return;
    // Kill can wake waiters that start new routines; indices stay valid, new entries are not this owner's concern.
    for (size_t i = 0; i < order.size() && owner->routineCount > 0; ++i) {
        RoutineRecord* r = order[i];
        if (!r->dead && r->owner == owner) Kill(r);
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    RoutineRecord* r = Find(handle.id);
    return r && !r->dead;
}

RoutineRecord* RoutineScheduler::Find(uint64_t id) const {
    if (id == 0) return nullptr;
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second.get();
}

// Frame times are sums of floats: a 0.3 s wait after three 0.1 s frames must end in the third frame
// although the float sum falls a hair short. No frame is shorter than this tolerance.
constexpr double kTimeTolerance = 1e-6;

bool RoutineScheduler::IsDue(const RoutineRecord& r, double game, double real, uint64_t frame) const {
    // A wait begun in frame 10 is first looked at in frame 11, even when its time is already up.
    if (frame <= r.waitFrame) return false;
    switch (r.wait) {
        case RoutineWait::Frame: return true;
        case RoutineWait::GameTime: return game >= r.wakeAt - kTimeTolerance;
        case RoutineWait::RealTime: return real >= r.wakeAt - kTimeTolerance;
        case RoutineWait::Condition: return !r.condition || r.condition();
        case RoutineWait::Routine: return false;  // woken by the routine it waits for
        case RoutineWait::None: return false;
    }
    return false;
}

InvokeHandle RoutineScheduler::Invoke(Component* owner, std::function<void()> fn, float delay, float period,
                                      bool repeat) {
    DelayedCall c;
    c.id = nextId++;
    c.owner = owner;
    c.fn = std::move(fn);
    c.at = GameTime() + delay;
    c.period = period;
    c.repeat = repeat;
    c.frameSet = Frame();
    calls.push_back(std::move(c));
    return InvokeHandle{calls.back().id};
}

void RoutineScheduler::CancelInvoke(InvokeHandle handle) {
    // Calls are only marked here and erased by Run after its loop, so cancelling from inside a
    // delayed call does not shift the entries being walked.
    for (DelayedCall& c : calls) {
        if (c.id == handle.id) c.dead = true;
    }
}

void RoutineScheduler::CancelInvokes(Component* owner) {
    for (DelayedCall& c : calls) {
        if (c.owner == owner) c.dead = true;
    }
}

bool RoutineScheduler::IsInvoking(Component* owner) const {
    return std::any_of(calls.begin(), calls.end(), [&](const DelayedCall& c) { return !c.dead && c.owner == owner; });
}

void RoutineScheduler::Run() {
    ++runDepth;
    double game = GameTime();
    double real = RealTime();
    uint64_t frame = Frame();

    for (size_t i = 0, n = calls.size(); i < n; ++i) {
        DelayedCall& c = calls[i];
        if (c.dead || c.frameSet >= frame || game < c.at - kTimeTolerance) continue;
        // With at 1.0, period 0.5 and game time 2.2, at moves through 1.5 and 2.0 to 2.5, and fn
        // runs once.
        if (c.repeat && c.period > 0.0f) {
            // At most one call per frame: a long frame skips the missed repeats instead of bursting.
            while (c.at <= game + kTimeTolerance) c.at += c.period;
        } else if (c.repeat) {
            // Without a positive period the call repeats once per frame; frameSet keeps it from
            // running again in this one.
            c.at = game;
            c.frameSet = frame;
        } else {
            c.dead = true;
        }
        std::function<void()> fn = c.fn;  // the call may add delayed calls and move the list
        fn();
    }
    calls.erase(std::remove_if(calls.begin(), calls.end(), [](const DelayedCall& c) { return c.dead; }), calls.end());

    // Routines started during this loop lie beyond n and have already run to their first wait.
    // Indices are used because order may grow meanwhile.
    for (size_t i = 0, n = order.size(); i < n; ++i) {
        RoutineRecord* r = order[i];
        if (r->dead || r->running || r->wait == RoutineWait::None) continue;
        if (IsDue(*r, game, real, frame)) Resume(r);
    }
    --runDepth;
    // A nested Run must not free records: the outer loop still walks order, and Resume still holds
    // pointers to them.
    if (runDepth == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (!deadRecords) return;
    deadRecords = false;
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](RoutineRecord* r) {
                                   if (!r->dead || r->running) return false;
                                   byId.erase(r->id);
                                   return true;
                               }),
                order.end());
}

// Ends all routines without waking waiters. When called from inside a routine, runDepth is above
// zero and that frame is still executing, so the dead records stay until a Run compacts them.
void RoutineScheduler::Clear() {
    clearing = true;
    ++runDepth;
    for (size_t i = 0; i < order.size(); ++i) Kill(order[i]);
    --runDepth;
    calls.clear();
    if (runDepth == 0) {
        for (RoutineRecord* r : order) {
            if (r->handle) r->handle.destroy();
        }
        order.clear();
        byId.clear();
        deadRecords = false;
    }
    clearing = false;
}

}  // namespace verdant
