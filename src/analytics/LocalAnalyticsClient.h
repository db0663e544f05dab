// src/analytics/LocalAnalyticsClient.h
// The game's own analytics service: every reported event (when, its name, its parameters) is kept
// in <profile>/analytics.db, an events file of its own (EventLogStore) beside the settings, so what the player
// did can be read back with any SQLite tool:
//
//   SELECT e.name, p.name, p.value FROM events e LEFT JOIN event_parameters p ON p.event_id = e.id;
//
// Reporting never blocks or fails the game. Events are queued in memory and written in one
// transaction at the end of the frame (and when the game is paused or quits, and when the client
// closes), so a frame with several events costs one commit. The database never waits for a lock;
// a write that fails drops its batch and is logged once until writing works again, and a database
// that cannot be opened leaves the client dropping events after one error line.
//
// Install it like any analytics client (Analytics::ScopedClient or Analytics::SetClient); the
// end-of-frame write joins the current world's frame loop by itself with the first queued event.
#pragma once

#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/EventLogStore.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// An analytics client that records events in the profile folder's events file (EventLogStore).
class LocalAnalyticsClient final : public AnalyticsClient {
public:
    /// File name of the database inside the profile folder.
    static constexpr const char* kFileName = "analytics.db";
    /// Events kept in memory before they are written without waiting for the frame's end.
    static constexpr size_t kMaxQueuedEvents = 512;
    /// Newest events kept in the file; older ones are removed when it is opened.
    static constexpr int64_t kMaxStoredEvents = 200000;

    LocalAnalyticsClient() = default;
    /// Writes what is queued and closes the database.
    ~LocalAnalyticsClient() override;
    LocalAnalyticsClient(const LocalAnalyticsClient&) = delete;
    LocalAnalyticsClient& operator=(const LocalAnalyticsClient&) = delete;

    /// Opens or creates <folder>/analytics.db. A file that is not a database is moved aside and
    /// replaced. False (logged) when no database could be had; events are then dropped.
    bool Open(const std::string& folder);
    /// Writes what is queued, then closes the database.
    void Close();
    /// True while a database is open.
    bool IsOpen() const { return store.IsOpen(); }
    /// The database file, empty before Open.
    const std::string& path() const { return store.path(); }
    /// Every event written so far, oldest first (for tools and tests).
    std::vector<EventLogEntry> ReadAll() const { return store.ReadAll(); }

    /// Writes every queued event in one transaction; false when that failed (the events are dropped).
    bool Flush();
    /// Events reported and not yet written.
    size_t queuedCount() const { return queue.size(); }
    /// Whether the game switched collection on (events are recorded either way).
    bool collectionEnabled() const { return collecting; }

    void SetCollectionEnabled(bool enabled) override { collecting = enabled; }

protected:
    void Send(std::string_view name, const AnalyticsParameters& parameters) override;

private:
    std::vector<EventLogEntry> queue;
    EventLogStore store{"[LocalAnalyticsClient] "};
    bool collecting = false;
    bool unavailableLogged = false;   // events dropped for want of a database, logged once
};

}  // namespace verdant
