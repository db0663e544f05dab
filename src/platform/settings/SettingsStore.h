// src/platform/settings/SettingsStore.h
// Everything the game keeps between runs (coin balance, inventory and garden JSON, options,
// one-time flags) lives here as keys holding one int, float or string each.
//
// Reads never touch the disk: the whole store is loaded into a hash map at Open, so the coin
// label can read the balance every frame. Writes change the map and mark the key dirty; Flush
// writes every dirty key in one SQLite transaction, so a save is all-or-nothing even if the
// game is killed mid-write. The runtime flushes at the end of each frame that changed
// something, and on pause, background and quit.
//
// The database is <folder>/settings.db in WAL mode with synchronous=NORMAL: a commit reaches
// the OS before Flush returns, so it survives the game being killed at any moment; a power
// cut may roll back the last commits (never tear them) until the next Checkpoint, which the
// runtime runs when the game is paused or idle.
//
// Nothing here throws. Trouble (locked or corrupt file, full disk, a profile that cannot be written)
// is logged and leaves the game running on the in-memory values, with unsaved changes kept for the
// next Flush; SavingFails tells the game to show that progress is not being saved.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace verdant {

class BackgroundCheckpointer;

/// The persistent key-value store of the game, backed by SQLite and served from memory.
class SettingsStore {
public:
    /// How long a save waits for another process that holds the database before giving up.
    static constexpr int kBusyTimeoutMs = 150;
    /// Page size of a database this store creates. Each page is one write to the log, and the
    /// garden (about 1 MB, rewritten after every harvest) spans 15 of these instead of 230 of
    /// SQLite's default 4 KB; a one-int change then logs 64 KB, which costs well under 0.1 ms.
    /// A database made with another page size keeps it.
    static constexpr int kPageSize = 65536;
    /// Size of the write-ahead log past which Flush asks for it to be folded in beside the game
    /// (a thread and connection of the store's own; the game's commits never wait for it).
    static constexpr int64_t kBackgroundCheckpointBytes = int64_t{4} << 20;
    /// Size of the write-ahead log past which Flush checkpoints by itself, at once: a last resort
    /// should the background folding not keep up.
    static constexpr int64_t kForcedCheckpointBytes = int64_t{64} << 20;
    /// A log file kept for reuse (Checkpoint(true)) is cut back to this size when it restarts.
    static constexpr int64_t kKeptLogBytes = int64_t{16} << 20;
    /// While the profile cannot be written, every this many Flush calls with changes try to open it again.
    static constexpr int kFlushesPerRetry = 120;

    SettingsStore();
    /// Closes the store, flushing first.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// Opens or creates <folder>/settings.db (and the folder) and loads every key into memory.
    /// A corrupt file is moved aside and replaced by a fresh one. Returns false when the database
    /// cannot be opened for writing; the store then serves what it could still read of it (a
    /// read-only profile), keeps changes in memory and tries to open it again from Flush.
    bool Open(const std::string& folder);
    /// Flushes, then closes the database and forgets every key.
    void Close();
    /// True while a database is open.
    bool IsOpen() const { return db != nullptr; }

    /// The int stored at key, or defaultValue if the key is missing or holds another type.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    /// The float stored at key, or defaultValue if the key is missing or holds another type.
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    /// The string stored at key, or defaultValue if the key is missing or holds another type.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    /// Stores an int at key, replacing whatever it held.
    void SetInt(std::string_view key, int value);
    /// Stores a float at key, replacing whatever it held; it reads back bit for bit.
    void SetFloat(std::string_view key, float value);
    /// Stores a string (any bytes, usually UTF-8) at key, replacing whatever it held.
    void SetString(std::string_view key, std::string_view value);
    /// True when key holds a value of any type.
    bool HasKey(std::string_view key) const;
    /// Removes key.
    void DeleteKey(std::string_view key);
    /// Removes every key.
    void DeleteAll();

    /// Writes every change since the last successful Flush in one transaction. Costs nothing
    /// when there is nothing to write. On failure logs (once per distinct failure), keeps the
    /// changes for the next try and returns false.
    bool Flush();
    /// True when some change has not reached the database yet.
    bool HasPendingChanges() const { return clearAll || !dirty.empty(); }
    /// True while progress cannot be saved: the last save failed, or the profile's database could
    /// not be opened for writing (the store then serves what it could read and keeps trying).
    bool SavingFails() const { return !lastFailure.empty() || !retryPath.empty(); }
    /// Copies the write-ahead log into the database file and empties it. Takes milliseconds:
    /// call it when the game is paused or idle, never on a frame the player is waiting for.
    /// keepLogFile: the log file keeps its size and the next commits overwrite it from the
    /// start, which spares them growing a fresh file (block by block, at the filesystem); else
    /// the file is cut to nothing, the smallest footprint for a game going to the background.
    void Checkpoint(bool keepLogFile = false);
    /// Folds the log in beside the game, soon; returns at once (see kBackgroundCheckpointBytes).
    void RequestCheckpoint();
    /// Blocks until no background folding is asked for or under way (tests).
    void WaitForCheckpoint();
    /// Pages in the write-ahead log since the last checkpoint (what a Checkpoint would fold in).
    int WalPages() const { return walPages; }
    /// Bytes of pages in the write-ahead log since the last checkpoint.
    int64_t WalBytes() const { return static_cast<int64_t>(walPages) * pageSize; }

    /// A fingerprint of every readable key and value, the same for the same contents whatever their
    /// order: the store in memory just before a commit has the fingerprint the file has after it.
    uint64_t Digest() const;
    /// Called inside every save's transaction just before it commits (null: none). For tracing what
    /// reaches the disk: what it sees is what the file holds once the commit is through.
    void SetCommitObserver(std::function<void(const SettingsStore&)> observer) { commitObserver = std::move(observer); }

private:
    using Value = std::variant<int32_t, float, std::string>;

    // Heterogeneous look-up, so a read by string_view does not build a std::string.
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
    };
    using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

    enum class OpenResult { Ok, Corrupt, Unavailable };

    void MarkDirty(std::string_view key);
    static OpenResult Inspect(const std::string& path, std::string& problem);
    OpenResult OpenDatabase(const std::string& path, std::string& problem);
    OpenResult LoadAll(std::string& problem);
    bool LoadReadOnly(const std::string& path);
    bool Reopen();
    std::string MoveAside(const std::string& path);
    bool RunStatement(sqlite3_stmt* statement);
    bool WriteChanges();
    void ReportFailure(const std::string& what, int code);
    void CloseDatabase();
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);

    std::unordered_map<std::string, Value, KeyHash, std::equal_to<>> values;
    KeySet dirty;            // keys whose stored row differs from values: upsert if present, else delete
    KeySet unreadableKeys;   // rows skipped at load (bad or unknown data), kept in the file untouched
    bool clearAll = false;   // DeleteAll is pending: the table is emptied before the dirty keys are written

    sqlite3* db = nullptr;
    sqlite3_stmt* beginStatement = nullptr;
    sqlite3_stmt* commitStatement = nullptr;
    sqlite3_stmt* rollbackStatement = nullptr;
    sqlite3_stmt* upsertStatement = nullptr;
    sqlite3_stmt* deleteStatement = nullptr;
    sqlite3_stmt* deleteAllStatement = nullptr;
    int walPages = 0;
    int pageSize = 4096;      // of the open database
    std::string lastFailure;  // the failure last logged, so a failing save each frame logs once
    std::function<void(const SettingsStore&)> commitObserver;
    std::unique_ptr<BackgroundCheckpointer> checkpointer;  // made on the first request, per open database
    std::string retryPath;    // the database that could not be opened for writing; tried again from Flush
    int flushesSinceRetry = 0;
};

}  // namespace verdant
