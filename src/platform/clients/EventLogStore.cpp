/*
 * Stores analytics events in an SQLite file, one row per event and one per parameter, and reads
 * them back in order. Opening the file sets up the tables, prepares the statements that writing
 * reuses, and trims old events. Each batch is written as one transaction, so it is stored whole or
 * not at all. The connection and its statements live and end together, and without a connection
 * appends fail and reads come back empty.
 */
#include "platform/clients/EventLogStore.h"

#include "platform/log/Log.h"

#include <sqlite3.h>

#include <cstdio>
#include <type_traits>
#include <utility>

namespace verdant {

namespace {

// The integer primary key is the row id itself, which is how Write learns the id of the event it
// just inserted. The value column has no declared type, so SQLite keeps each value as it was bound
// instead of converting it.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS events("
    " id INTEGER PRIMARY KEY,"
    " utc_ms INTEGER NOT NULL,"   // wall-clock time of the report, milliseconds since 1970 UTC
    " run_time REAL NOT NULL,"    // real seconds the game's world had run
    " frame INTEGER NOT NULL,"    // the world's frame
    " name TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS event_parameters("
    " event_id INTEGER NOT NULL,"
    " position INTEGER NOT NULL,"  // order in which the parameters were given
    " name TEXT NOT NULL,"
    " value,"                      // TEXT, INTEGER or REAL, as reported
    " PRIMARY KEY(event_id, position)) WITHOUT ROWID;";

bool IsDamagedFile(int code) {
    // Extended result codes carry the primary code in their low 8 bits: 267, a special case of
    // SQLITE_CORRUPT, gives 267 & 255 = 11, which is SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string ColumnText(sqlite3_stmt* s, int column) {
    const unsigned char* text = sqlite3_column_text(s, column);
    // The length comes from SQLite, not from a terminator, so text with zero bytes inside is kept
    // whole. NULL becomes an empty string.
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

}  // namespace

EventLogStore::EventLogStore(std::string logTag) : tag(std::move(logTag)) {}

EventLogStore::~EventLogStore() { Close(); }

bool EventLogStore::Open(const std::string& path, int64_t maxEvents) {
    Close();
    filePath = path;
    writeFailureLogged = false;
    std::string problem;
    int code = SQLITE_OK;
    bool opened = OpenFile(problem, code);
    // Only a damaged file is set aside. Other failures, such as a lock or a missing folder, leave
    // the existing file in place.
    if (!opened && IsDamagedFile(code)) {
        std::string aside = filePath + ".bad";
        // The side files belong to the old database and are found by name, so they must not remain
        // beside the new file that takes over the path.
        std::remove((filePath + "-wal").c_str());
        std::remove((filePath + "-shm").c_str());
        if (std::rename(filePath.c_str(), aside.c_str()) == 0) {
            Log::Warning(tag + filePath + " is not a readable database (" + problem + "); moved aside to " + aside +
                         ", starting a new one.");
            opened = OpenFile(problem, code);
        }
    }
    if (!opened) {
        Log::Error(tag + "Cannot open " + filePath + " (" + problem + "); events are not recorded.");
        return false;
    }
    Trim(maxEvents);
    return true;
}

bool EventLogStore::OpenFile(std::string& problem, int& code) {
    // NOMUTEX leaves out the connection's own locking, so one store must not be used by two
    // threads at once.
    code = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        // With no waiting time, a lock held by another connection fails the call at once instead
        // of stalling the caller.
        sqlite3_busy_timeout(db, 0);
        // SQLite opens files lazily, so this is where unreadable content first shows up. WAL with
        // NORMAL does not sync at every commit: a power cut can lose the latest batches but does
        // not corrupt the file.
        code = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    // The tables must exist by now, because preparing the inserts looks them up.
    if (code == SQLITE_OK && Prepare(problem, code)) return true;
    // The message is taken before the close, which frees the handle it comes from. A failed open
    // can still leave a handle, so the close is needed here too.
    if (problem.empty()) problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    CloseDatabase();
    return false;
}

bool EventLogStore::Prepare(std::string& problem, int& code) {
    struct Entry {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Entry entries[] = {
        {&beginStatement, "BEGIN IMMEDIATE"},
        {&commitStatement, "COMMIT"},
        {&rollbackStatement, "ROLLBACK"},
        {&eventStatement, "INSERT INTO events(utc_ms, run_time, frame, name) VALUES(?1, ?2, ?3, ?4)"},
        {&parameterStatement, "INSERT INTO event_parameters(event_id, position, name, value) VALUES(?1, ?2, ?3, ?4)"},
    };
    for (const Entry& e : entries) {
        // A failure part way leaves the earlier statements prepared; OpenFile then releases them
        // through CloseDatabase.
        code = sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr);
        if (code != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

// Keeps the newest ids: with a highest id of 1200 and maxEvents 1000, ids up to 200 go and 201 to
// 1200 stay. In an empty table MAX is NULL, the comparison is never true and nothing is deleted.
// Parameters go first, while the events that give the highest id are still there.
void EventLogStore::Trim(int64_t maxEvents) {
    sqlite3_stmt* trim = nullptr;
    const char* sql =
        "DELETE FROM event_parameters WHERE event_id <= (SELECT MAX(id) FROM events) - ?1;"
        "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?1;";
    const char* next = sql;
    while (next && *next) {
        // Each prepare compiles one statement and moves next to the one after it, so the loop ends
        // at the end of the string. Both statements need their own binding of maxEvents.
        if (sqlite3_prepare_v2(db, next, -1, &trim, &next) != SQLITE_OK || !trim) break;
        sqlite3_bind_int64(trim, 1, maxEvents);
        if (sqlite3_step(trim) != SQLITE_DONE) {
            Log::Warning(tag + "Could not trim old events: " + sqlite3_errmsg(db));
            sqlite3_finalize(trim);
            return;
        }
        sqlite3_finalize(trim);
        trim = nullptr;
    }
}

void EventLogStore::Close() { CloseDatabase(); }

void EventLogStore::CloseDatabase() {
    // Statements are finalised before their connection closes. Finalising null does nothing, so
    // this also handles a half-prepared set and repeated calls.
    for (sqlite3_stmt** s : {&beginStatement, &commitStatement, &rollbackStatement, &eventStatement, &parameterStatement}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

bool EventLogStore::Append(const std::vector<EventLogEntry>& batch) {
    if (batch.empty()) return true;
    if (!db) return false;
    std::string problem;
    if (!Write(batch, problem)) {
        // Only the first failure in a row is logged; a batch that succeeds, or a new Open, lets
        // the next failure be logged again.
        if (!writeFailureLogged) {
            writeFailureLogged = true;
            Log::Error(tag + "Could not write " + std::to_string(batch.size()) + " events to " + filePath + " (" +
                       problem + "); they are dropped.");
        }
        return false;
    }
    writeFailureLogged = false;
    return true;
}

bool EventLogStore::Write(const std::vector<EventLogEntry>& batch, std::string& problem) {
    auto step = [this](sqlite3_stmt* s, std::string& why) {
        int rc = sqlite3_step(s);
        // The message is read before the reset and clear below, which are further calls on the
        // same connection. Those two make the statement ready for its next use and drop its
        // pointers to the caller's text.
        if (rc != SQLITE_DONE) why = sqlite3_errmsg(db);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    };
    auto rollback = [&] {
        // A separate string keeps the rollback from overwriting the error that caused it.
        std::string ignored;
        step(rollbackStatement, ignored);
        return false;
    };
    // IMMEDIATE takes the write lock here, so a busy database fails before any row is inserted.
    if (!step(beginStatement, problem)) return false;
    for (const EventLogEntry& e : batch) {
        sqlite3_bind_int64(eventStatement, 1, e.utcMilliseconds);
        sqlite3_bind_double(eventStatement, 2, e.runTime);
        sqlite3_bind_int64(eventStatement, 3, static_cast<sqlite3_int64>(e.frame));
        // SQLITE_STATIC means SQLite does not copy the text; the batch outlives the step that uses
        // it.
        sqlite3_bind_text(eventStatement, 4, e.name.data(), static_cast<int>(e.name.size()), SQLITE_STATIC);
        bool ok = step(eventStatement, problem);
        // After a failed insert this id is stale, but ok is then false and the loop that uses it
        // does not run.
        sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (size_t i = 0; ok && i < e.parameters.size(); ++i) {
            const AnalyticsParameter& p = e.parameters[i];
            sqlite3_bind_int64(parameterStatement, 1, id);
            sqlite3_bind_int64(parameterStatement, 2, static_cast<sqlite3_int64>(i));
            sqlite3_bind_text(parameterStatement, 3, p.name.data(), static_cast<int>(p.name.size()), SQLITE_STATIC);
            // Binding by the variant's held type sets the storage type, which ReadAll later uses
            // to choose the type again.
            std::visit(
                [&](const auto& v) {
                    using V = std::decay_t<decltype(v)>;
                    if constexpr (std::is_same_v<V, std::string>) {
                        sqlite3_bind_text(parameterStatement, 4, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
                    } else if constexpr (std::is_same_v<V, int64_t>) {
                        sqlite3_bind_int64(parameterStatement, 4, v);
                    } else {
                        sqlite3_bind_double(parameterStatement, 4, v);
                    }
                },
                p.value);
            ok = step(parameterStatement, problem);
        }
        if (!ok) return rollback();
    }
    // A failed commit can leave the transaction open, which would make the next BEGIN fail, so it
    // is rolled back.
    if (!step(commitStatement, problem)) return rollback();
    return true;
}

std::vector<EventLogEntry> EventLogStore::ReadAll() const {
    std::vector<EventLogEntry> out;
    if (!db) return out;
    sqlite3_stmt* events = nullptr;
    sqlite3_stmt* parameters = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT id, utc_ms, run_time, frame, name FROM events ORDER BY id", -1, &events,
                           nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, "SELECT name, value FROM event_parameters WHERE event_id = ?1 ORDER BY position", -1,
                           &parameters, nullptr) != SQLITE_OK) {
        Log::Warning(tag + "Could not read the events: " + sqlite3_errmsg(db));
        sqlite3_finalize(events);
        sqlite3_finalize(parameters);
        return out;
    }
    while (sqlite3_step(events) == SQLITE_ROW) {
        EventLogEntry e;
        e.utcMilliseconds = sqlite3_column_int64(events, 1);
        e.runTime = sqlite3_column_double(events, 2);
        e.frame = static_cast<uint64_t>(sqlite3_column_int64(events, 3));
        e.name = ColumnText(events, 4);
        sqlite3_bind_int64(parameters, 1, sqlite3_column_int64(events, 0));
        while (sqlite3_step(parameters) == SQLITE_ROW) {
            std::string name = ColumnText(parameters, 0);
            // A real 3.0 comes back as a double, not an integer, because the column does not
            // convert. NaN is stored by SQLite as NULL and so returns as empty text.
            switch (sqlite3_column_type(parameters, 1)) {
                case SQLITE_INTEGER: e.parameters.emplace_back(std::move(name), static_cast<int64_t>(sqlite3_column_int64(parameters, 1))); break;
                case SQLITE_FLOAT: e.parameters.emplace_back(std::move(name), sqlite3_column_double(parameters, 1)); break;
                default: e.parameters.emplace_back(std::move(name), ColumnText(parameters, 1)); break;
            }
        }
        // The statement must be reset before the next event's id can be bound to it.
        sqlite3_reset(parameters);
        out.push_back(std::move(e));
    }
    sqlite3_finalize(events);
    sqlite3_finalize(parameters);
    return out;
}

}  // namespace verdant
