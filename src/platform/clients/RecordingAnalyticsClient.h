// src/platform/clients/RecordingAnalyticsClient.h
// An analytics client that keeps every event it gets, with when it came, so that tests can check
// what the game reported and in which order.
#pragma once

#include "platform/clients/AnalyticsClient.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// One event as it was reported.
struct RecordedEvent {
    std::string name;                ///< event name
    AnalyticsParameters parameters;  ///< its parameters in order
    double time = 0.0;               ///< real seconds the current world had run (0 without a world)
    uint64_t frame = 0;              ///< frame of the current world (0 without a world)

    /// The value of a parameter, or null when the event has none of that name.
    const AnalyticsValue* Find(std::string_view parameter) const;
};

/// Keeps every event for inspection.
class RecordingAnalyticsClient final : public AnalyticsClient {
public:
    /// Every event so far, in order.
    const std::vector<RecordedEvent>& events() const { return recorded; }
    /// Names of the events so far, in order.
    std::vector<std::string> Names() const;
    /// Number of events of this name.
    int Count(std::string_view name) const;
    /// Forgets the events so far.
    void Clear() { recorded.clear(); }
    /// Whether the game switched collection on (events are recorded either way).
    bool collectionEnabled() const { return collecting; }

    void SetCollectionEnabled(bool enabled) override { collecting = enabled; }

protected:
    void Send(std::string_view name, const AnalyticsParameters& parameters) override;

private:
    std::vector<RecordedEvent> recorded;
    bool collecting = false;
};

}  // namespace verdant
