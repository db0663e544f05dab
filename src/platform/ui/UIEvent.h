// src/platform/ui/UIEvent.h
// A list of listeners a control calls when something happens to it (a button's click, a slider's
// new value):  int id = button->onClick.AddListener([this] { Buy(); });
// Listeners added or removed while the event runs take effect from its next run; a listener may
// remove the control (and so this event) without harm.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace verdant {

/// Identifies one listener of a UIEvent, for RemoveListener.
using ListenerId = uint64_t;

/// Listeners called with Args when the owning control fires.
template <class... Args>
class UIEvent {
public:
    /// Adds a listener and returns its id (never 0).
    ListenerId AddListener(std::function<void(Args...)> fn) {
        ListenerId id = ++lastId;
        if (fn) listeners.push_back({id, std::move(fn)});
        return id;
    }
    /// Removes one listener; false when the id is not (or no longer) listening.
    bool RemoveListener(ListenerId id) {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (it->id == id) {
                listeners.erase(it);
                return true;
            }
        }
        return false;
    }
    /// Removes every listener.
    void RemoveAllListeners() { listeners.clear(); }
    /// Number of listeners.
    int ListenerCount() const { return static_cast<int>(listeners.size()); }
    /// Calls every listener in the order they were added.
    void Invoke(Args... args) const {
        // A copy, so that listeners may change the list or remove the control that owns it.
        std::vector<Entry> now = listeners;
        for (const Entry& e : now) e.fn(args...);
    }

private:
    struct Entry {
        ListenerId id;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> listeners;
    ListenerId lastId = 0;
};

}  // namespace verdant
