// The database's page size and the write-ahead log between checkpoints: new stores use large pages
// (a garden save is then a few big writes), older files keep theirs, and a checkpoint that keeps
// the log file lets the next saves overwrite it instead of growing it again.
#include "platform/settings/SettingsStore.h"
#include "SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace verdant::testing {
namespace {

std::string DbPath(const TempFolder& dir) { return dir / "settings.db"; }

// A megabyte that differs from every other seed's at every position.
std::string Garden(int seed) {
    std::string text(1 << 20, 'a');
    for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + (i * 7 + static_cast<size_t>(seed)) % 26);
    return text;
}

TEST(SettingsStorePages, ANewStoreUsesLargePagesAndAnOlderFileKeepsItsOwn) {
    TempFolder fresh;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(fresh.path));
        store.SetString("garden", Garden(1));
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.WalBytes(), static_cast<int64_t>(store.WalPages()) * SettingsStore::kPageSize);
        EXPECT_LE(store.WalPages(), 32) << "a megabyte is a few large pages (of 4 KB it would be 256)";
    }
    EXPECT_EQ(QueryFile(DbPath(fresh), "PRAGMA page_size"), std::to_string(SettingsStore::kPageSize));

    TempFolder older;
    WriteFile(DbPath(older), "");  // an empty file is an empty database
    ASSERT_EQ(QueryFile(DbPath(older), "PRAGMA page_size=4096"), "");
    ASSERT_EQ(QueryFile(DbPath(older), "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
                                       "ival INTEGER, sval TEXT)"),
              "");
    ASSERT_EQ(QueryFile(DbPath(older), "INSERT INTO kv VALUES('Coins', 1, 250, NULL)"), "");
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(older.path));
        EXPECT_EQ(store.GetInt("Coins"), 250);
        store.SetString("garden", Garden(2));
        ASSERT_TRUE(store.Flush());
        EXPECT_EQ(store.WalBytes(), static_cast<int64_t>(store.WalPages()) * 4096);
    }
    EXPECT_EQ(QueryFile(DbPath(older), "PRAGMA page_size"), "4096");
    EXPECT_EQ(QueryFile(DbPath(older), "SELECT length(sval) FROM kv WHERE key = 'garden'"), std::to_string(1 << 20));
}

TEST(SettingsStoreLog, ACheckpointKeepingTheLogFileFoldsItInAndTheNextSavesReuseIt) {
    TempFolder dir;
    const std::string wal = dir / "settings.db-wal";
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    for (int seed = 1; seed <= 4; ++seed) {
        store.SetString("garden", Garden(seed));
        ASSERT_TRUE(store.Flush());
    }
    const long long grown = FileSize(wal);
    ASSERT_GT(grown, 4 << 20);

    store.Checkpoint(true);
    EXPECT_EQ(store.WalPages(), 0);
    EXPECT_EQ(store.WalBytes(), 0);
    EXPECT_EQ(FileSize(wal), grown) << "the file is kept for the next saves";
    for (int seed = 5; seed <= 8; ++seed) {
        store.SetString("garden", Garden(seed));
        ASSERT_TRUE(store.Flush());
    }
    EXPECT_EQ(FileSize(wal), grown) << "the next saves overwrite the log from its start";
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT substr(sval, 1, 16) FROM kv WHERE key = 'garden'"),
              Garden(8).substr(0, 16));

    store.Checkpoint();
    EXPECT_EQ(FileSize(wal), 0);
    store.Close();
    EXPECT_EQ(FileSize(wal), -1);
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT substr(sval, 1, 16) FROM kv WHERE key = 'garden'"),
              Garden(8).substr(0, 16));
}

}  // namespace
}  // namespace verdant::testing
