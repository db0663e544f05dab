// src/platform/clients/EventLogStore.h
// A file of reported events: each with when it came (wall clock, run time, frame), its name and its
// typed parameters in order, kept in a SQLite database so any SQLite tool can read it back:
//
//   SELECT e.name, p.name, p.value FROM events e LEFT JOIN event_parameters p ON p.event_id = e.id;
//
// The engine's one door to that file: game code hands batches of entries to Append and never sees
// the database. A batch is one transaction, written whole or not at all. The file never waits for a
// lock (a held lock fails the write at once instead of stalling a frame); a failing write is logged
// once until writing works again. A file that is not a database is moved aside to <path>.bad and a
// new one started, since only this record is lost and the player's data lives elsewhere. Opening
// trims the file to its newest events, so years of play cannot fill a phone.
#pragma once

#include "platform/clients/AnalyticsClient.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace verdant {

/// One event as it is stored.
struct EventLogEntry {
    std::string name;                ///< event name
    AnalyticsParameters parameters;  ///< its parameters, in the order given
    int64_t utcMilliseconds = 0;     ///< wall-clock time of the report, milliseconds since 1970 UTC
    double runTime = 0.0;            ///< real seconds the game's world had run
    uint64_t frame = 0;              ///< the world's frame
};

/// The events file (see the top of this file).
class EventLogStore {
public:
    /// Newest events kept by default when the file is opened.
    static constexpr int64_t kDefaultMaxEvents = 200000;

    /// logTag starts every log line ("[LocalAnalyticsClient] ": the owner's name).
    explicit EventLogStore(std::string logTag = "[EventLogStore] ");
    /// Closes the file.
    ~EventLogStore();
    EventLogStore(const EventLogStore&) = delete;
    EventLogStore& operator=(const EventLogStore&) = delete;

    /// Opens or creates the file at path, keeping its newest maxEvents events. False (logged) when no
    /// database could be had.
    bool Open(const std::string& path, int64_t maxEvents = kDefaultMaxEvents);
    /// Closes the file.
    void Close();
    /// True while a file is open.
    bool IsOpen() const { return db != nullptr; }
    /// The file, empty before Open.
    const std::string& path() const { return filePath; }

    /// Writes the batch in one transaction; false when it failed (logged once until a write works).
    bool Append(const std::vector<EventLogEntry>& batch);
    /// Every stored event, oldest first (for tools and tests; reads the whole file).
    std::vector<EventLogEntry> ReadAll() const;

private:
    bool OpenFile(std::string& problem, int& code);
    bool Prepare(std::string& problem, int& code);
    void Trim(int64_t maxEvents);
    bool Write(const std::vector<EventLogEntry>& batch, std::string& problem);
    void CloseDatabase();

    std::string tag;
    std::string filePath;
    sqlite3* db = nullptr;
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* commitStatement = nullptr;
    sqlite3_stmt* rollbackStatement = nullptr;
    sqlite3_stmt* eventStatement = nullptr;
    sqlite3_stmt* parameterStatement = nullptr;
    bool writeFailureLogged = false;  // a failing write logs once until one succeeds again
};

}  // namespace verdant
