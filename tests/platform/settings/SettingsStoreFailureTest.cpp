// A damaged or busy save file must never crash or stall the game, and must never cost the
// player data: a corrupt file is kept aside byte for byte, a locked one is retried later.
#include "platform/settings/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <regex>
#include <vector>

namespace verdant {
namespace {

using testing::FileSize;
using testing::QueryFile;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// Sorted because directory iteration has no fixed order, and callers compare the result with a
// literal list. Only bare names are kept, so the random folder path never enters the comparison.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Turns a stamp such as 19700102-000000 into seconds since the epoch, here 86400. The tm starts
// zeroed because strptime fills only the fields its format names, and timegm reads them as UTC
// where mktime would apply the local zone. The caller has already matched the digits with a regex,
// so the parse result is not checked.
std::time_t ParseUtcStamp(const std::string& stamp) {
    std::tm tm{};
    strptime(stamp.c_str(), "%Y%m%d-%H%M%S", &tm);
    return timegm(&tm);
}

// A linear congruential generator modulo 2^32: the same seed gives the same bytes on every run, so
// a failure can be repeated. Each byte comes from the top eight bits because the low ones repeat
// quickly; with an odd multiplier and an odd increment the lowest bit merely alternates.
std::string PseudoRandomBytes(size_t count, uint32_t seed) {
    std::string bytes(count, '\0');
    for (char& c : bytes) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

// A real save of several pages, cut to the given length.
std::string TruncatedSave(size_t length) {
    // The inner block destroys the store before the file is read, which is what gets the values
    // into settings.db without an explicit Flush. The 200,000-byte text makes the file far longer
    // than the lengths the cases cut it to, so the cut loses real content.
    TempFolder scratch;
    {
        SettingsStore store;
        store.Open(scratch.path);
        store.SetString("garden", std::string(200000, 'g'));
        store.SetInt("coins", 5);
    }
    return ReadFile(scratch / "settings.db").substr(0, length);
}

// A sound SQLite file whose kv table is not ours.
std::string ForeignSchemaSave() {
    // SQLite opens this file without complaint, and even the table name matches. Only the columns
    // differ, so the store has to notice a wrong layout as well as broken bytes.
    TempFolder scratch;
    sqlite3* db = nullptr;
    sqlite3_open((scratch / "settings.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv(name TEXT, data BLOB); INSERT INTO kv VALUES('x', 'y');", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
    return ReadFile(scratch / "settings.db");
}

struct CorruptCase {
    const char* name;
    std::string bytes;
};

// Each case goes through the whole recovery: open over the damaged file, find it set aside
// unchanged, then save to the new store and read it back. The second half shows that the
// replacement is a lasting database and that opening it does not trigger another move.
TEST(SettingsStoreCorruption, FileIsMovedAsideAndAFreshStoreIsUsed) {
    // The header case passes its length because the literal holds a NUL: 15 characters, the NUL
    // and 10 letters make 26. Without the length the string would end at the NUL.
    const CorruptCase cases[] = {
        {"garbage bytes", PseudoRandomBytes(8192, 7)},
        {"truncated header", std::string("SQLite format 3\0abcdefghij", 26)},
        {"save cut mid-page", TruncatedSave(6000)},
        {"save cut to its first page", TruncatedSave(4096)},
        {"foreign table", ForeignSchemaSave()},
    };
    // regex_match needs the whole name to fit, so the moved -wal and -shm companions do not count
    // as the moved database. The group captures the stamp for ParseUtcStamp.
    const std::regex movedName(R"(settings\.db\.corrupt-(\d{8}-\d{6}))");
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteFile(dir / "settings.db", c.bytes);
        // Companions left beside a damaged database must move with it: a log that stayed behind
        // under the old name would sit next to the fresh database.
        WriteFile(dir / "settings.db-wal", "stale log");
        WriteFile(dir / "settings.db-shm", "stale index");

        SettingsStore store;
        LogCapture log(true);
        // The two clock readings bracket Open. The stamp has whole seconds, as these readings do,
        // so the comparisons below include equality.
        const std::time_t before = std::time(nullptr);
        EXPECT_TRUE(store.Open(dir.path));
        const std::time_t after = std::time(nullptr);
        EXPECT_TRUE(store.IsOpen());
        ASSERT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "is unreadable"));
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "settings.db.corrupt-"));
        EXPECT_FALSE(store.HasKey("coins"));

        // The damaged file and its companions, kept as found under one timestamped name.
        std::string moved;
        for (const std::string& name : FilesIn(dir.path)) {
            std::smatch match;
            if (std::regex_match(name, match, movedName)) {
                moved = name;
                const std::time_t stamp = ParseUtcStamp(match[1]);
                EXPECT_GE(stamp, before);
                EXPECT_LE(stamp, after);
            }
        }
        ASSERT_FALSE(moved.empty());
        EXPECT_TRUE(ReadFile(dir / moved) == c.bytes);
        EXPECT_EQ(ReadFile(dir / (moved + "-wal")), "stale log");
        EXPECT_GE(FileSize(dir / (moved + "-shm")), 0);  // only an index of the log: SQLite may rebuild it

        store.SetInt("coins", 11);
        store.SetString("name", "Ёжик");
        ASSERT_TRUE(store.Flush());
        // Closing first makes the reopen read from disk, and clearing the log leaves out the error
        // already counted for the damaged file.
        store.Close();
        log.Clear();
        ASSERT_TRUE(store.Open(dir.path));
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_EQ(store.GetInt("coins"), 11);
        EXPECT_EQ(store.GetString("name"), "Ёжик");
        store.Close();
        // The order is that of the sorted names: settings.db is a prefix of the others, and -shm
        // sorts before -wal. The fresh store's own log and index must be gone after Close.
        EXPECT_EQ(FilesIn(dir.path), (std::vector<std::string>{"settings.db", moved, moved + "-shm", moved + "-wal"}));
    }
}

// A second connection, as another process would hold it.
class RawConnection {
public:
    explicit RawConnection(const std::string& path) { sqlite3_open(path.c_str(), &db); }
    ~RawConnection() { sqlite3_close(db); }
    // Copying is off because two objects would close the same handle.
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    // Runs the statements in order and stops at the first error, whose code it returns. A BEGIN
    // without a COMMIT keeps its lock after the call, which is how the tests hold the file busy.
    int Exec(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db = nullptr;
};

// Uses the steady clock so that an adjustment of the system time cannot distort the measured wait.
double SecondsOf(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(SettingsStoreLocking, LockedFlushFailsSoonKeepsChangesAndSucceedsLater) {
    TempFolder dir;
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    store.SetInt("coins", 1);
    ASSERT_TRUE(store.Flush());

    RawConnection other(dir / "settings.db");
    // The transaction stays open until the COMMIT further down, so the store cannot begin a write
    // meanwhile. The added row is there to show later what the delayed DeleteAll removes.
    ASSERT_EQ(other.Exec("BEGIN EXCLUSIVE; INSERT INTO kv VALUES('other', 1, 1, NULL);"), SQLITE_OK);

    LogCapture log(true);
    EXPECT_TRUE(store.Flush()) << "nothing pending needs no database";
    EXPECT_EQ(log.Lines().size(), 0u);

    // The order matters: DeleteAll drops the pending coins value too, and only the write after it
    // remains. That queue must survive the failed flushes intact.
    store.SetInt("coins", 2);
    store.DeleteAll();
    store.SetString("after", "x");
    // Starts as true so that the check below can pass only if Flush really returned false.
    bool flushed = true;
    // The wait is bounded by the busy timeout, far below what a hang would take.
    EXPECT_LT(SecondsOf([&] { flushed = store.Flush(); }), 2.0);
    EXPECT_FALSE(flushed);
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a failure repeated every frame is logged once";
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "[SettingsStore] cannot start saving"));
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(store.GetString("after"), "x");
    EXPECT_FALSE(store.HasKey("coins"));

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    EXPECT_TRUE(store.Flush());
    EXPECT_FALSE(store.HasPendingChanges());
    store.Close();
    EXPECT_EQ(QueryFile(dir / "settings.db", "SELECT group_concat(key, ',') FROM kv"), "after")
        << "DeleteAll reached the row the other connection added, as it ran after it";
}

TEST(SettingsStoreLocking, ABusyFileAtOpenIsLeftAloneNotTakenForCorrupt) {
    TempFolder dir;
    const std::string path = dir / "settings.db";
    // A valid save in rollback-journal mode, held exclusively by another process.
    RawConnection other(path);
    // In rollback-journal mode an exclusive lock keeps out readers as well as writers, so the
    // store cannot even read the rows. The value goes from 77 to 78 inside the open transaction,
    // and the final read tells which one the store got.
    ASSERT_EQ(other.Exec("PRAGMA journal_mode=DELETE; CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, "
                         "type INTEGER NOT NULL, ival INTEGER, sval TEXT); "
                         "INSERT INTO kv VALUES('coins', 1, 77, NULL); BEGIN EXCLUSIVE; "
                         "UPDATE kv SET ival = 78;"),
              SQLITE_OK);

    SettingsStore store;
    LogCapture log(true);
    EXPECT_FALSE(store.Open(dir.path));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "kept in memory only"));
    EXPECT_FALSE(log.ContainsFragment(LogLevel::Error, "unreadable"));
    store.SetInt("coins", 5);
    EXPECT_EQ(store.GetInt("coins"), 5);
    EXPECT_FALSE(store.Flush());

    ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
    // No settings.db.corrupt- copy may appear, as the file was only busy. Opening again then takes
    // 78 from the file, not the 5 that was set while there was no database.
    EXPECT_EQ(FilesIn(dir.path), std::vector<std::string>{"settings.db"});
    ASSERT_TRUE(store.Open(dir.path));
    EXPECT_EQ(store.GetInt("coins"), 78);
}

}  // namespace
}  // namespace verdant

namespace verdant {
namespace {

// Read-only for the player's own account (root ignores the mode bits, so as root the check runs in a
// child under the "nobody" account): the store plays on what the file holds, never on a fresh game,
// says saving fails, and saves everything once it can.
int UnwritableProfileCheck(const std::string& folder) {
    // Reports by number because it may run in a child whose only answer is its exit status: 1 to 8
    // are failed expectations of the store, 10 and 11 are chmod calls that failed. The caller uses
    // 20 when the child cannot change account.
    const std::string file = folder + "/settings.db";
    // The folder is made read-only as well because SQLite creates its log and index files there.
    if (chmod(file.c_str(), 0444) != 0 || chmod(folder.c_str(), 0555) != 0) return 10;
    SettingsStore store;
    if (store.Open(folder)) return 1;
    if (store.GetInt("Coins", 100) != 250 || store.GetString("GAME_SAVE") != "{\"seeds\":[]}") return 2;
    if (!store.SavingFails()) return 3;
    store.SetInt("Coins", 300);
    if (store.Flush() || !store.SavingFails()) return 4;
    if (chmod(folder.c_str(), 0755) != 0 || chmod(file.c_str(), 0644) != 0) return 11;
    bool saved = false;
    // A flush after a failure need not try the file again at once, so up to kFlushesPerRetry calls
    // are allowed before the save must have succeeded.
    for (int i = 0; i < SettingsStore::kFlushesPerRetry && !saved; ++i) saved = store.Flush();
    if (!saved) return 5;
    if (store.SavingFails()) return 6;
    store.Close();
    // A second store has nothing in memory, so the values it returns must come from the file.
    SettingsStore reader;
    if (!reader.Open(folder)) return 7;
    if (reader.GetInt("Coins") != 300 || reader.GetString("GAME_SAVE") != "{\"seeds\":[]}") return 8;
    return 0;
}

TEST(SettingsStoreUnwritable, AProfileThatCannotBeWrittenIsPlayedOnAndSavedOnceItCanBe) {
    using testing::TempFolder;
    TempFolder dir;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(dir.path));
        store.SetInt("Coins", 250);
        store.SetString("GAME_SAVE", "{\"seeds\":[]}");
    }
    if (geteuid() != 0) {
        EXPECT_EQ(UnwritableProfileCheck(dir.path), 0);
        return;
    }
    constexpr uid_t kNobody = 65534;
    // The check changes modes with chmod, which only the owner or root may do, so the files and
    // then the folder are handed to the account the child will use.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path)) {
        ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(chown(dir.path.c_str(), kNobody, kNobody), 0);
    const pid_t child = fork();
    if (child == 0) {
        // The group has to change first: once setuid has given up root, the process may no longer
        // switch groups. _exit ends the child without running the parent's destructors, which
        // would include the cleanup of the shared folder.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(20);
        _exit(UnwritableProfileCheck(dir.path));
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child killed by a signal has no meaningful exit status, so a normal exit is required
    // before the step number is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the step of UnwritableProfileCheck that failed";
}

}  // namespace
}  // namespace verdant
