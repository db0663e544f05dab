// src/platform/core/Event.h
// A list of listeners for one event (the coin balance changed, an item was selected, an ad was
// hidden). Events often outlive the components listening to them, so a listener can be tied to an
// owner: once the owner is removed the listener is dropped and never called, even when the owner
// went without an OnDisable (objects freed at world shutdown).
//
//   Money::OnCoinsChanged.AddListener(*this, [this](int coins) { Refresh(coins); });
//
// Listeners run in the order they were added. One added during a call waits for the next call; one
// removed during a call is not called any more, also in that same call.
#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace verdant {

/// Names a listener for removal; 0 names none.
using ListenerId = uint64_t;

/// Listeners of one event with arguments Args.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    /// Adds a listener; returns its id (0 for an empty function, which is not added).
    ListenerId AddListener(Listener fn) { return Append(std::move(fn), nullptr); }
    /// Adds a listener that lives only as long as owner (a component or object).
    ListenerId AddListener(Object& owner, Listener fn) { return Append(std::move(fn), &owner); }
    /// Removes one listener; false when the id is not (or no longer) listening.
    bool RemoveListener(ListenerId id) {
        bool removed = false;
        for (Entry& e : entries) {
            if (e.id == id && id != 0 && Live(e)) {
                e.id = 0;
                removed = true;
            }
        }
        Compact();
        return removed;
    }
    /// Removes every listener.
    void RemoveAllListeners() {
        for (Entry& e : entries) e.id = 0;
        Compact();
    }
    /// Number of listeners that would be called now.
    int listenerCount() const {
        int n = 0;
        for (const Entry& e : entries) n += Live(e) ? 1 : 0;
        return n;
    }
    /// Calls every listener with args.
    void Invoke(Args... args) {
        ++depth;
        size_t n = entries.size();  // listeners added from here on wait for the next call
        for (size_t i = 0; i < n; ++i) {
            if (!Live(entries[i])) {
                entries[i].id = 0;
                continue;
            }
            // Keep the function alive on its own: the call may add listeners and move the list.
            std::shared_ptr<Listener> fn = entries[i].fn;
            (*fn)(args...);
        }
        --depth;
        Compact();
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Listener> fn;
        Ref<Object> owner;
        bool owned;
    };

    ListenerId Append(Listener fn, Object* owner) {
        if (!fn) return 0;
        if (owner && owner->IsDestroyed()) return 0;
        ListenerId id = nextId++;
        entries.push_back(Entry{id, std::make_shared<Listener>(std::move(fn)), Ref<Object>(owner), owner != nullptr});
        return id;
    }
    static bool Live(const Entry& e) { return e.id != 0 && (!e.owned || e.owner.Get() != nullptr); }
    void Compact() {
        if (depth > 0) return;  // never move entries under a running call
        std::erase_if(entries, [](const Entry& e) { return !Live(e); });
    }

    std::vector<Entry> entries;
    ListenerId nextId = 1;
    int depth = 0;
};

}  // namespace verdant
