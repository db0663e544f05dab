// src/analytics/LocalAnalyticsClient.h
// The game's own analytics service: every reported event (when, its name, its parameters) is kept
// in <profile>/analytics.db, a SQLite database of its own beside the settings, so what the player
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

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace verdant {

/// An analytics client that records events in a SQLite database in the profile folder.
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
    bool IsOpen() const { return db != nullptr; }
    /// The database file, empty before Open.
    const std::string& path() const { return filePath; }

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
    struct QueuedEvent {
        std::string name;
        AnalyticsParameters parameters;
        int64_t utcMilliseconds = 0;
        double runTime = 0.0;
        uint64_t frame = 0;
    };

    bool OpenFile(std::string& problem, int& code);
    bool Prepare(std::string& problem, int& code);
    void Trim();
    bool WriteQueue();
    void ReportWriteFailure(const std::string& what);
    void CloseDatabase();

    std::vector<QueuedEvent> queue;
    std::string filePath;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* commitStatement = nullptr;
    sqlite3_stmt* rollbackStatement = nullptr;
    sqlite3_stmt* eventStatement = nullptr;
    sqlite3_stmt* parameterStatement = nullptr;
    bool collecting = false;
    bool writeFailureLogged = false;  // a failing write logs once until one succeeds again
    bool unavailableLogged = false;   // events dropped for want of a database, logged once
};

}  // namespace verdant
