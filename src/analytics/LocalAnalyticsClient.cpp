#include "analytics/LocalAnalyticsClient.h"

#include "platform/core/EngineService.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Profile.h"
#include "platform/log/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <type_traits>

namespace verdant {

namespace {

constexpr const char* kTag = "[LocalAnalyticsClient] ";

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

// Writes the queue of the installed local client at the end of each frame, and before the game
// is sent to the background or quits, so a frame's events cost one transaction.
class AnalyticsFrameFlush final : public EngineService {
public:
    explicit AnalyticsFrameFlush(World& world) { (void)world; }
    void OnFrameEnd() override { FlushInstalled(); }
    void OnPause(bool paused) override {
        if (paused) FlushInstalled();
    }
    void OnQuit() override { FlushInstalled(); }

private:
    static void FlushInstalled() {
        auto* local = dynamic_cast<LocalAnalyticsClient*>(&Analytics::client());
        if (local && local->queuedCount() > 0) local->Flush();
    }
};

bool IsDamagedFile(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

LocalAnalyticsClient::~LocalAnalyticsClient() { Close(); }

bool LocalAnalyticsClient::Open(const std::string& folder) {
    Close();
    filePath = folder + "/" + kFileName;
    unavailableLogged = false;
    writeFailureLogged = false;
    if (!EnsureFolder(folder)) {
        Log::Error(std::string(kTag) + "Cannot create the folder " + folder + "; events are not recorded.");
        return false;
    }
    std::string problem;
    int code = SQLITE_OK;
    if (OpenFile(problem, code)) return true;
    if (IsDamagedFile(code)) {
        // Only the game's own record is lost; the player's data lives elsewhere.
        std::string aside = filePath + ".bad";
        std::remove((filePath + "-wal").c_str());
        std::remove((filePath + "-shm").c_str());
        if (std::rename(filePath.c_str(), aside.c_str()) == 0) {
            Log::Warning(std::string(kTag) + filePath + " is not a readable database (" + problem +
                         "); moved aside to " + aside + ", starting a new one.");
            if (OpenFile(problem, code)) return true;
        }
    }
    Log::Error(std::string(kTag) + "Cannot open " + filePath + " (" + problem + "); events are not recorded.");
    return false;
}

bool LocalAnalyticsClient::OpenFile(std::string& problem, int& code) {
    code = sqlite3_open_v2(filePath.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
    if (code == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 0);  // a held lock fails the write at once instead of stalling a frame
        code = sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    }
    if (code == SQLITE_OK) code = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && Prepare(problem, code)) {
        Trim();
        return true;
    }
    if (problem.empty()) problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    CloseDatabase();
    return false;
}

bool LocalAnalyticsClient::Prepare(std::string& problem, int& code) {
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
        code = sqlite3_prepare_v3(db, e.sql, -1, SQLITE_PREPARE_PERSISTENT, e.statement, nullptr);
        if (code != SQLITE_OK) {
            problem = sqlite3_errmsg(db);
            return false;
        }
    }
    return true;
}

void LocalAnalyticsClient::Trim() {
    // The file keeps the newest events only, so years of play cannot fill the phone.
    sqlite3_stmt* trim = nullptr;
    const char* sql =
        "DELETE FROM event_parameters WHERE event_id <= (SELECT MAX(id) FROM events) - ?1;"
        "DELETE FROM events WHERE id <= (SELECT MAX(id) FROM events) - ?1;";
    const char* next = sql;
    while (next && *next) {
        if (sqlite3_prepare_v2(db, next, -1, &trim, &next) != SQLITE_OK || !trim) break;
        sqlite3_bind_int64(trim, 1, kMaxStoredEvents);
        if (sqlite3_step(trim) != SQLITE_DONE) {
            Log::Warning(std::string(kTag) + "Could not trim old events: " + sqlite3_errmsg(db));
            sqlite3_finalize(trim);
            return;
        }
        sqlite3_finalize(trim);
        trim = nullptr;
    }
}

void LocalAnalyticsClient::Close() {
    if (db && !queue.empty()) Flush();
    queue.clear();
    CloseDatabase();
}

void LocalAnalyticsClient::CloseDatabase() {
    for (sqlite3_stmt** s : {&beginStatement, &commitStatement, &rollbackStatement, &eventStatement, &parameterStatement}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

void LocalAnalyticsClient::Send(std::string_view name, const AnalyticsParameters& parameters) {
    Log::Debug("Logged event: " + std::string(name));
    if (!db) {
        if (!unavailableLogged) {
            Log::Warning(std::string(kTag) + "No analytics database is open; events are not recorded.");
            unavailableLogged = true;
        }
        return;
    }
    QueuedEvent e;
    e.name = std::string(name);
    e.parameters = parameters;
    e.utcMilliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(Device::UtcNow().time_since_epoch()).count();
    if (World::HasCurrent()) {
        World& world = World::Current();
        e.runTime = world.clock().unscaledTime;
        e.frame = world.clock().frameCount;
        // The first event of a batch makes sure someone writes it at the frame's end.
        if (queue.empty()) world.GetOrAddService<AnalyticsFrameFlush>();
    }
    queue.push_back(std::move(e));
    if (queue.size() >= kMaxQueuedEvents) Flush();
}

bool LocalAnalyticsClient::Flush() {
    if (queue.empty()) return true;
    if (!db) {
        queue.clear();
        return false;
    }
    bool written = WriteQueue();
    queue.clear();  // written or dropped: a failed batch is never retried into the next frame
    if (written) writeFailureLogged = false;
    return written;
}

bool LocalAnalyticsClient::WriteQueue() {
    auto step = [this](sqlite3_stmt* s, std::string& problem) {
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) problem = sqlite3_errmsg(db);
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE;
    };
    std::string problem;
    if (!step(beginStatement, problem)) {
        ReportWriteFailure(problem);
        return false;
    }
    for (const QueuedEvent& e : queue) {
        sqlite3_bind_int64(eventStatement, 1, e.utcMilliseconds);
        sqlite3_bind_double(eventStatement, 2, e.runTime);
        sqlite3_bind_int64(eventStatement, 3, static_cast<sqlite3_int64>(e.frame));
        sqlite3_bind_text(eventStatement, 4, e.name.data(), static_cast<int>(e.name.size()), SQLITE_STATIC);
        bool ok = step(eventStatement, problem);
        sqlite3_int64 id = sqlite3_last_insert_rowid(db);
        for (size_t i = 0; ok && i < e.parameters.size(); ++i) {
            const AnalyticsParameter& p = e.parameters[i];
            sqlite3_bind_int64(parameterStatement, 1, id);
            sqlite3_bind_int64(parameterStatement, 2, static_cast<sqlite3_int64>(i));
            sqlite3_bind_text(parameterStatement, 3, p.name.data(), static_cast<int>(p.name.size()), SQLITE_STATIC);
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
        if (!ok) {
            std::string ignored;
            step(rollbackStatement, ignored);
            ReportWriteFailure(problem);
            return false;
        }
    }
    if (!step(commitStatement, problem)) {
        std::string ignored;
        step(rollbackStatement, ignored);
        ReportWriteFailure(problem);
        return false;
    }
    return true;
}

void LocalAnalyticsClient::ReportWriteFailure(const std::string& what) {
    if (writeFailureLogged) return;
    writeFailureLogged = true;
    Log::Error(std::string(kTag) + "Could not write " + std::to_string(queue.size()) + " events to " + filePath + " (" +
               what + "); they are dropped.");
}

}  // namespace verdant
