#include "platform/settings/SettingsStore.h"

#include "platform/settings/BackgroundCheckpointer.h"
#include "platform/log/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

namespace verdant {

namespace {

namespace fs = std::filesystem;

// Row type tags in the table; a key holds exactly one of them.
constexpr int64_t kTypeInt = 1;
constexpr int64_t kTypeFloat = 2;
constexpr int64_t kTypeString = 3;

// Floats are stored as their 32-bit pattern in ival, not as REAL: SQLite turns a NaN into NULL
// and may store -0.0 as the integer 0, and the game must read back exactly what it wrote.
constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv("
    "key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER, sval TEXT)";
constexpr const char* kSelectAll = "SELECT key, type, ival, sval FROM kv";
constexpr const char* kUpsert =
    "INSERT INTO kv(key, type, ival, sval) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, ival = excluded.ival, sval = excluded.sval";

bool IsCorruption(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

std::string Describe(sqlite3* db, int code) {
    const char* message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return std::string(message) + " (code " + std::to_string(code) + ")";
}

// Keys are player-invisible but may be long or binary; keep log lines readable.
std::string Printable(std::string_view key) {
    constexpr size_t kMax = 64;
    if (key.size() <= kMax) return std::string(key);
    return std::string(key.substr(0, kMax)) + "...";
}

std::string UtcStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    return stamp;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Runs a statement without parameters to the end; firstText receives column 0 of the first row.
int RunSql(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (first && firstText) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            *firstText = text ? reinterpret_cast<const char*>(text) : "";
        }
        first = false;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { Close(); }

bool SettingsStore::Open(const std::string& folder) {
    Close();
    lastFailure.clear();

    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    if (ec) {
        Log::Error("[SettingsStore] cannot create folder '" + folder + "': " + ec.message() +
                   "; settings are kept in memory only");
        return false;
    }
    const std::string path = (fs::path(folder) / "settings.db").string();

    std::string problem;
    OpenResult result = OpenDatabase(path, problem);
    if (result == OpenResult::Corrupt) {
        CloseDatabase();
        const std::string movedTo = MoveAside(path);
        if (movedTo.empty()) {
            Log::Error("[SettingsStore] " + path + " is unreadable (" + problem +
                       ") and could not be moved aside; settings are kept in memory only");
            return false;
        }
        Log::Error("[SettingsStore] " + path + " is unreadable (" + problem + "); moved it to " + movedTo +
                   " and started a fresh store");
        result = OpenDatabase(path, problem);
    }
    if (result != OpenResult::Ok) {
        CloseDatabase();
        values.clear();
        unreadableKeys.clear();
        // A profile that cannot be written (read-only, no room for the log) may still be read: the
        // game plays on the player's own state, never on a fresh one that a later save would put in
        // its place. Saving is tried again now and then (Flush).
        const bool readable = LoadReadOnly(path);
        retryPath = path;
        flushesSinceRetry = 0;
        Log::Error("[SettingsStore] cannot write " + path + ": " + problem + (readable ? "; playing on what it holds" : "") +
                   "; changes are kept in memory only and saving is tried again");
        return false;
    }
    return true;
}

bool SettingsStore::LoadReadOnly(const std::string& path) {
    // First as any reader would (sees a log left by a killed run); then as a file nothing may
    // change, for a folder where not even the reader's shared-memory file can be made.
    const std::string immutable = "file:" + path + "?immutable=1";
    const std::pair<const char*, int> attempts[] = {
        {path.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX},
        {immutable.c_str(), SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI},
    };
    for (const auto& [name, flags] : attempts) {
        if (sqlite3_open_v2(name, &db, flags, nullptr) == SQLITE_OK) {
            sqlite3_busy_timeout(db, kBusyTimeoutMs);
            std::string problem;
            if (LoadAll(problem) == OpenResult::Ok) {
                sqlite3_close(db);
                db = nullptr;
                return true;
            }
        }
        sqlite3_close(db);
        db = nullptr;
    }
    values.clear();
    unreadableKeys.clear();
    return false;
}

bool SettingsStore::Reopen() {
    // What the game has in memory is the truth; the file's rows are read back only to learn what
    // is in it, then every change made meanwhile is written over them.
    auto memory = std::move(values);
    KeySet changed = std::move(dirty);
    const bool wasCleared = clearAll;
    std::string problem;
    if (OpenDatabase(retryPath, problem) != OpenResult::Ok) {
        CloseDatabase();
        values = std::move(memory);
        dirty = std::move(changed);
        return false;
    }
    if (wasCleared) {
        for (const auto& entry : values) changed.insert(entry.first);
    }
    values = std::move(memory);
    dirty = std::move(changed);
    clearAll = wasCleared;
    retryPath.clear();
    Log::Debug("[SettingsStore] the profile can be written again");
    return true;
}

SettingsStore::OpenResult SettingsStore::Inspect(const std::string& path, std::string& problem) {
    // Read-only, so a corrupt file is moved aside exactly as found: a read-write connection
    // would adopt any -wal beside the file and delete it on close.
    sqlite3* probe = nullptr;
    const int opened = sqlite3_open_v2(path.c_str(), &probe, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    auto check = [&]() {
        auto fail = [&](int code, const char* stage) {
            // A hot journal or an unrecovered log needs a writer: the read-write open handles it.
            if ((code & 0xff) == SQLITE_READONLY) return OpenResult::Ok;
            problem = std::string(stage) + ": " + Describe(probe, code);
            return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
        };
        if (opened != SQLITE_OK) return fail(opened, "cannot open");
        sqlite3_busy_timeout(probe, kBusyTimeoutMs);
        std::string text;
        int rc = RunSql(probe, "PRAGMA quick_check(1)", &text);
        if (rc != SQLITE_OK) return fail(rc, "integrity check failed");
        if (text != "ok") {
            problem = "integrity check: " + text;
            return OpenResult::Corrupt;
        }
        rc = RunSql(probe, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'kv'", &text);
        if (rc != SQLITE_OK) return fail(rc, "cannot read the schema");
        if (text == "0") return OpenResult::Ok;  // an empty file: the table is created next
        for (const char* sql : {kUpsert, kSelectAll}) {
            sqlite3_stmt* statement = nullptr;
            rc = sqlite3_prepare_v2(probe, sql, -1, &statement, nullptr);
            sqlite3_finalize(statement);
            if (rc == SQLITE_ERROR) {
                // Our statements only fail to compile against a kv table of some other shape.
                problem = "the table has an unexpected shape: " + Describe(probe, rc);
                return OpenResult::Corrupt;
            }
            if (rc != SQLITE_OK) return fail(rc, "cannot read the table");
        }
        return OpenResult::Ok;
    };
    const OpenResult result = check();
    sqlite3_close(probe);
    return result;
}

SettingsStore::OpenResult SettingsStore::OpenDatabase(const std::string& path, std::string& problem) {
    std::error_code ec;
    if (fs::file_size(path, ec) > 0 && !ec) {
        const OpenResult inspected = Inspect(path, problem);
        if (inspected != OpenResult::Ok) return inspected;
    }
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        problem = Describe(db, rc);
        CloseDatabase();
        return OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // Past Inspect, trouble is rarely corruption; a failure that is not (busy, I/O) must leave
    // the file where it is: it holds the player's progress and may be readable next start.
    auto fail = [&](int code, const std::string& stage) {
        problem = stage + ": " + Describe(db, code);
        return IsCorruption(code) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };

    // Only takes effect on a new, empty database: before the first table and before WAL mode.
    rc = RunSql(db, ("PRAGMA page_size=" + std::to_string(kPageSize)).c_str());
    if (rc != SQLITE_OK) return fail(rc, "cannot set the page size");
    std::string mode;
    rc = RunSql(db, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return fail(rc, "cannot switch to WAL");
    if (mode != "wal") Log::Warning("[SettingsStore] WAL is not available here; using journal mode '" + mode + "'");
    // NORMAL: a WAL commit is in the OS before Flush returns, which is what survives the game
    // being killed; FULL would add an fsync per commit only to guard against power loss.
    rc = RunSql(db, "PRAGMA synchronous=NORMAL");
    if (rc == SQLITE_OK) rc = RunSql(db, "PRAGMA wal_autocheckpoint=0");
    if (rc == SQLITE_OK) rc = RunSql(db, ("PRAGMA journal_size_limit=" + std::to_string(kKeptLogBytes)).c_str());
    if (rc != SQLITE_OK) return fail(rc, "cannot configure the database");
    // Replaces the automatic checkpoint (off above), which would land on a frame's save.
    sqlite3_wal_hook(db, &SettingsStore::OnWalCommit, this);

    rc = RunSql(db, kCreateTable);
    if (rc != SQLITE_OK) return fail(rc, "cannot create the table");
    std::string size;
    rc = RunSql(db, "PRAGMA page_size", &size);
    if (rc != SQLITE_OK) return fail(rc, "cannot read the page size");
    pageSize = std::max(std::atoi(size.c_str()), 512);

    struct Prepared {
        sqlite3_stmt** statement;
        const char* sql;
    };
    const Prepared statements[] = {
        {&beginStatement, "BEGIN IMMEDIATE"},
        {&commitStatement, "COMMIT"},
        {&rollbackStatement, "ROLLBACK"},
        {&upsertStatement, kUpsert},
        {&deleteStatement, "DELETE FROM kv WHERE key = ?1"},
        {&deleteAllStatement, "DELETE FROM kv"},
    };
    for (const Prepared& p : statements) {
        rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr);
        if (rc == SQLITE_ERROR) {
            // Our own SQL only fails to compile against a kv table of some other shape.
            problem = "the table has an unexpected shape: " + Describe(db, rc);
            return OpenResult::Corrupt;
        }
        if (rc != SQLITE_OK) return fail(rc, "cannot prepare statements");
    }
    return LoadAll(problem);
}

SettingsStore::OpenResult SettingsStore::LoadAll(std::string& problem) {
    values.clear();
    unreadableKeys.clear();
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &select, nullptr);
    while (select && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
        const int64_t type = sqlite3_column_int64(select, 1);
        const bool hasInt = sqlite3_column_type(select, 2) == SQLITE_INTEGER;
        const int64_t ival = sqlite3_column_int64(select, 2);
        if (type == kTypeInt && hasInt && ival >= INT32_MIN && ival <= INT32_MAX) {
            values.emplace(std::move(key), static_cast<int32_t>(ival));
        } else if (type == kTypeFloat && hasInt && ival >= 0 && ival <= UINT32_MAX) {
            values.emplace(std::move(key), std::bit_cast<float>(static_cast<uint32_t>(ival)));
        } else if (type == kTypeString && sqlite3_column_type(select, 3) == SQLITE_TEXT) {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 3));
            values.emplace(std::move(key), std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 3))));
        } else {
            Log::Warning("[SettingsStore] key '" + Printable(key) + "' holds unreadable data (type " +
                         std::to_string(type) + "); it reads as the default and is left in the file");
            unreadableKeys.insert(std::move(key));
        }
    }
    sqlite3_finalize(select);
    if (rc == SQLITE_DONE) return OpenResult::Ok;
    values.clear();
    unreadableKeys.clear();
    problem = "cannot read the table: " + Describe(db, rc);
    return IsCorruption(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
}

std::string SettingsStore::MoveAside(const std::string& path) {
    std::string target = path + ".corrupt-" + UtcStamp();
    for (int n = 2; Exists(target) || Exists(target + "-wal"); ++n) {
        target = path + ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return {};
    // The -wal must go too: SQLite would replay a stale log onto the fresh file.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string from = path + suffix;
        if (!Exists(from)) continue;
        fs::rename(from, target + suffix, ec);
        if (ec) fs::remove(from, ec);
        if (Exists(from)) return {};
    }
    return target;
}

void SettingsStore::Close() {
    retryPath.clear();
    if (db) {
        if (!Flush()) Log::Error("[SettingsStore] closing with unsaved changes; they are lost");
        // Closing the last connection checkpoints and removes the -wal file.
        CloseDatabase();
    }
    values.clear();
    dirty.clear();
    unreadableKeys.clear();
    clearAll = false;
}

void SettingsStore::CloseDatabase() {
    checkpointer.reset();  // its connection goes first; the last one to close folds in the rest
    for (sqlite3_stmt** statement : {&beginStatement, &commitStatement, &rollbackStatement, &upsertStatement,
                                     &deleteStatement, &deleteAllStatement}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db) sqlite3_close(db);
    db = nullptr;
    walPages = 0;
    pageSize = 4096;
}

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const int32_t* value = std::get_if<int32_t>(&it->second);
    return value ? *value : defaultValue;
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    const float* value = std::get_if<float>(&it->second);
    return value ? *value : defaultValue;
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values.find(key);
    if (it != values.end()) {
        if (const std::string* value = std::get_if<std::string>(&it->second)) return *value;
    }
    return std::string(defaultValue);
}

bool SettingsStore::HasKey(std::string_view key) const { return values.find(key) != values.end(); }

void SettingsStore::SetInt(std::string_view key, int value) {
    auto it = values.find(key);
    if (it != values.end()) {
        const int32_t* old = std::get_if<int32_t>(&it->second);
        if (old && *old == value) return;
        it->second = static_cast<int32_t>(value);
    } else {
        values.emplace(std::string(key), static_cast<int32_t>(value));
    }
    MarkDirty(key);
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    auto it = values.find(key);
    if (it != values.end()) {
        // Compared by bits: 0.0 and -0.0 differ, and a NaN equals itself.
        const float* old = std::get_if<float>(&it->second);
        if (old && std::bit_cast<uint32_t>(*old) == std::bit_cast<uint32_t>(value)) return;
        it->second = value;
    } else {
        values.emplace(std::string(key), value);
    }
    MarkDirty(key);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    auto it = values.find(key);
    if (it != values.end()) {
        // The garden is saved whole whenever anything may have changed; an unchanged text costs
        // a compare here instead of a megabyte written to disk.
        if (std::string* old = std::get_if<std::string>(&it->second)) {
            if (*old == value) return;
            old->assign(value);
        } else {
            it->second = std::string(value);
        }
    } else {
        values.emplace(std::string(key), std::string(value));
    }
    MarkDirty(key);
}

void SettingsStore::DeleteKey(std::string_view key) {
    auto it = values.find(key);
    if (it != values.end()) {
        values.erase(it);
        MarkDirty(key);
    } else if (unreadableKeys.find(key) != unreadableKeys.end()) {
        MarkDirty(key);
    }
}

void SettingsStore::DeleteAll() {
    if (values.empty() && unreadableKeys.empty() && dirty.empty()) return;  // the table is already empty
    values.clear();
    unreadableKeys.clear();
    dirty.clear();
    clearAll = true;
}

void SettingsStore::MarkDirty(std::string_view key) {
    if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    if (auto it = unreadableKeys.find(key); it != unreadableKeys.end()) unreadableKeys.erase(it);
}

bool SettingsStore::Flush() {
    if (!HasPendingChanges()) return true;
    if (!db && !retryPath.empty() && ++flushesSinceRetry >= kFlushesPerRetry) {
        flushesSinceRetry = 0;
        Reopen();
    }
    if (!db) {
        ReportFailure("changes are kept in memory only: no database is open", SQLITE_OK);
        return false;
    }
    if (!WriteChanges()) return false;
    dirty.clear();
    clearAll = false;
    if (!lastFailure.empty()) {
        Log::Debug("[SettingsStore] saving works again");
        lastFailure.clear();
    }
    if (WalBytes() >= kForcedCheckpointBytes) {
        Log::Debug("[SettingsStore] the write-ahead log is large; checkpointing now");
        Checkpoint(true);
    } else if (WalBytes() >= kBackgroundCheckpointBytes) {
        RequestCheckpoint();
    }
    return true;
}

void SettingsStore::RequestCheckpoint() {
    if (!db) return;
    if (!checkpointer) {
        const char* file = sqlite3_db_filename(db, "main");
        if (!file || !*file) return;
        checkpointer = std::make_unique<BackgroundCheckpointer>(file);
    }
    if (std::string failure = checkpointer->TakeFailure(); !failure.empty()) {
        Log::Warning("[SettingsStore] folding the log in beside the game failed: " + failure);
    }
    checkpointer->Request();
}

void SettingsStore::WaitForCheckpoint() {
    if (checkpointer) checkpointer->WaitUntilIdle();
}

bool SettingsStore::WriteChanges() {
    if (!RunStatement(beginStatement)) {
        ReportFailure("cannot start saving", sqlite3_extended_errcode(db));
        return false;
    }
    bool ok = !clearAll || RunStatement(deleteAllStatement);
    for (auto key = dirty.begin(); ok && key != dirty.end(); ++key) {
        sqlite3_stmt* statement = deleteStatement;
        auto it = values.find(*key);
        if (it != values.end()) {
            statement = upsertStatement;
            const Value& value = it->second;
            if (const int32_t* i = std::get_if<int32_t>(&value)) {
                sqlite3_bind_int64(statement, 2, kTypeInt);
                sqlite3_bind_int64(statement, 3, *i);
                sqlite3_bind_null(statement, 4);
            } else if (const float* f = std::get_if<float>(&value)) {
                sqlite3_bind_int64(statement, 2, kTypeFloat);
                sqlite3_bind_int64(statement, 3, std::bit_cast<uint32_t>(*f));
                sqlite3_bind_null(statement, 4);
            } else {
                const std::string& s = std::get<std::string>(value);
                sqlite3_bind_int64(statement, 2, kTypeString);
                sqlite3_bind_null(statement, 3);
                // Static: the text stays in values, unchanged, until the statement has run.
                sqlite3_bind_text64(statement, 4, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        sqlite3_bind_text64(statement, 1, key->data(), key->size(), SQLITE_STATIC, SQLITE_UTF8);
        ok = RunStatement(statement);
    }
    if (ok && commitObserver) commitObserver(*this);
    if (ok) ok = RunStatement(commitStatement);
    if (!ok) {
        ReportFailure("cannot save changes", sqlite3_extended_errcode(db));
        if (!sqlite3_get_autocommit(db)) RunStatement(rollbackStatement);
        return false;
    }
    return true;
}

bool SettingsStore::RunStatement(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

void SettingsStore::ReportFailure(const std::string& what, int code) {
    std::string line = "[SettingsStore] " + what;
    if (code != SQLITE_OK) line += ": " + Describe(db, code);
    // One line per distinct failure: a save fails every frame while the disk is full.
    std::string failure = what + "#" + std::to_string(code);
    if (failure == lastFailure) return;
    lastFailure = std::move(failure);
    Log::Error(line);
}

uint64_t SettingsStore::Digest() const {
    std::vector<const std::pair<const std::string, Value>*> entries;
    entries.reserve(values.size());
    for (const auto& entry : values) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
    uint64_t hash = 14695981039346656037ull;  // 64-bit FNV-1a
    auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (const auto* entry : entries) {
        const uint64_t keySize = entry->first.size();
        mix(&keySize, sizeof keySize);
        mix(entry->first.data(), entry->first.size());
        const uint8_t type = static_cast<uint8_t>(entry->second.index());
        mix(&type, 1);
        if (const int32_t* i = std::get_if<int32_t>(&entry->second)) {
            mix(i, sizeof *i);
        } else if (const float* f = std::get_if<float>(&entry->second)) {
            const uint32_t bits = std::bit_cast<uint32_t>(*f);
            mix(&bits, sizeof bits);
        } else {
            const std::string& s = std::get<std::string>(entry->second);
            const uint64_t size = s.size();
            mix(&size, sizeof size);
            mix(s.data(), s.size());
        }
    }
    return hash;
}

void SettingsStore::Checkpoint(bool keepLogFile) {
    if (!db) return;
    WaitForCheckpoint();  // one checkpointer at a time
    // RESTART folds in the whole log like TRUNCATE, so the next commit starts the log over; it
    // only leaves the file as it is (journal_size_limit trims it then).
    const int mode = keepLogFile ? SQLITE_CHECKPOINT_RESTART : SQLITE_CHECKPOINT_TRUNCATE;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, mode, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Warning("[SettingsStore] checkpoint failed: " + Describe(db, rc));
        return;
    }
    walPages = 0;
}

int SettingsStore::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    static_cast<SettingsStore*>(self)->walPages = pages;
    return SQLITE_OK;
}

}  // namespace verdant
