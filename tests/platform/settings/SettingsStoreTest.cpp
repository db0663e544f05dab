// What the game stores must come back exactly as written after a restart, and nothing else:
// values of every type, deletions, and only the changes that were flushed.
#include "platform/settings/SettingsStore.h"

#include "platform/log/Log.h"
#include "platform/settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <limits>

namespace verdant {
namespace {

using testing::FileSize;
using testing::QueryFile;
using testing::TempFolder;

// About a megabyte of garden-like JSON with Cyrillic names, different at every position,
// so a truncated, shifted or re-encoded copy cannot compare equal.
std::string BigText(size_t bytes, int seed = 0) {
    // The seed shifts the id of every entry: with seed 1 the third entry has id 2 * 7 + 1 = 15.
    // Texts of different seeds therefore differ throughout, even at equal length.
    std::string text = "{\"beds\":[";
    for (int i = 0; text.size() < bytes; ++i) {
        text += "{\"id\":" + std::to_string(i * 7 + seed) + ",\"растение\":\"роза №" + std::to_string(i) + "\"},";
    }
    // Cuts to the exact byte count, which can fall inside an entry or a Cyrillic letter and leaves
    // the JSON unclosed. The tests compare it as bytes and do not parse it.
    text.resize(bytes);
    return text;
}

std::string DbPath(const TempFolder& dir) { return dir / "settings.db"; }

TEST(SettingsStorePersistence, EveryTypeAndUtf8SurvivesReopen) {
    TempFolder dir;
    const std::string garden = BigText(1 << 20);
    // Quotes and an SQL statement inside a key: it comes back intact only if the store passes keys
    // as data and does not paste them into its SQL.
    const std::string trickyKey = "имя \"игрока\" 'x'; DROP TABLE kv; --";
    // The lengths are given because the strings contain a NUL: 3 bytes for the key, and 4 + 1 + 5
    // = 10 for the value. Built from the bare literals they would end at "a" and "left".
    const std::string nulKey("a\0b", 3);
    const std::string nulValue("left\0right", 10);
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(dir.path));
        EXPECT_TRUE(store.IsOpen());
        store.SetInt("coins", 123456);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetFloat("volume", 0.75f);
        store.SetString("garden", garden);
        store.SetString(trickyKey, "Вася «Пупкин» O'Neil \"😀\"");
        store.SetString(nulKey, nulValue);
        // An empty value is not a missing one, and an empty key is a key like the others. Both
        // must produce rows, and both are among the nine counted below.
        store.SetString("empty", "");
        store.SetString("", "empty key");
        EXPECT_TRUE(store.HasPendingChanges());
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.HasPendingChanges());
    }
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT count(*) FROM kv"), "9");

    SettingsStore store;
    LogCapture log(true);
    ASSERT_TRUE(store.Open(dir.path));
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(store.GetInt("coins"), 123456);
    EXPECT_EQ(store.GetInt("min"), INT_MIN);
    EXPECT_EQ(store.GetInt("max"), INT_MAX);
    EXPECT_EQ(store.GetFloat("volume"), 0.75f);
    EXPECT_TRUE(store.GetString("garden") == garden);
    EXPECT_EQ(store.GetString(trickyKey), "Вася «Пупкин» O'Neil \"😀\"");
    EXPECT_EQ(store.GetString(nulKey), nulValue);
    // Would be true if the key with the NUL had been cut at it on the way to the file or back.
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_TRUE(store.HasKey("empty"));
    // The default differs from the stored value, so this shows that an empty string is returned as
    // found and not replaced.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_FALSE(store.HasPendingChanges());
}

TEST(SettingsStorePersistence, DeletionsSurviveReopen) {
    TempFolder dir;
    // An ASSERT inside a lambda leaves only the lambda, so after a failed reopen the test goes on
    // to its next checks.
    auto reopen = [&](SettingsStore& store) {
        store.Close();
        ASSERT_TRUE(store.Open(dir.path));
    };
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    for (const char* key : {"a", "b", "c", "d"}) store.SetInt(key, 1);
    ASSERT_TRUE(store.Flush());

    store.DeleteKey("b");
    // Deleting a key that was never set must neither fail nor disturb the deletion queued just
    // before it.
    store.DeleteKey("never-set");
    reopen(store);  // Close flushes
    EXPECT_TRUE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("b"));
    EXPECT_TRUE(store.HasKey("d"));

    // DeleteAll and later writes in the same flush: the later writes win.
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("a"));
    store.SetInt("a", 9);
    store.SetString("after", "x");
    reopen(store);
    EXPECT_EQ(store.GetInt("a"), 9);
    EXPECT_EQ(store.GetString("after"), "x");
    EXPECT_FALSE(store.HasKey("c"));
    EXPECT_FALSE(store.HasKey("d"));
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT count(*) FROM kv"), "2");

    // Delete then set, and set then delete, within one flush.
    store.DeleteKey("a");
    // Only the last call for each key counts: "a" ends as 10 although a deletion came first, and
    // "temp" never reaches the file although it was set.
    store.SetInt("a", 10);
    store.SetInt("temp", 1);
    store.DeleteKey("temp");
    reopen(store);
    EXPECT_EQ(store.GetInt("a"), 10);
    EXPECT_FALSE(store.HasKey("temp"));

    // Here no write follows DeleteAll, so the flush has to empty the table even though it has no
    // value to store.
    store.DeleteAll();
    reopen(store);
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT count(*) FROM kv"), "0");
}

// Reads do not convert between types: the string "7" is not the integer 7, and the integer 5 is
// not 5.0. A key has one value at a time, so each Set replaces the earlier value together with its
// type, as "was-int" shows by going from float to integer to string.
TEST(SettingsStoreTypes, MismatchReadsDefaultAndSetReplacesType) {
    TempFolder dir;
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    store.SetInt("int", 5);
    store.SetFloat("float", 2.5f);
    store.SetString("string", "7");
    store.SetString("was-string", "text");
    store.SetInt("was-string", 42);
    store.SetFloat("was-int", 1.0f);
    store.SetInt("was-int", 3);
    store.SetString("was-int", "now text");

    // The first pass reads the values as just set, then closes and reopens, so the second reads
    // what the file gave back. The defaults differ from the stored values, so a default that was
    // returned cannot pass for a stored value.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after reopen");
        EXPECT_EQ(store.GetInt("int", -77), 5);
        EXPECT_EQ(store.GetFloat("int", -7.5f), -7.5f);
        EXPECT_EQ(store.GetString("int", "dflt"), "dflt");
        EXPECT_EQ(store.GetInt("float", -77), -77);
        EXPECT_EQ(store.GetFloat("float", -7.5f), 2.5f);
        EXPECT_EQ(store.GetString("float", "dflt"), "dflt");
        EXPECT_EQ(store.GetInt("string", -77), -77);
        EXPECT_EQ(store.GetFloat("string", -7.5f), -7.5f);
        EXPECT_EQ(store.GetString("string", "dflt"), "7");
        EXPECT_EQ(store.GetInt("was-string", -77), 42);
        EXPECT_EQ(store.GetString("was-string", "dflt"), "dflt");
        EXPECT_EQ(store.GetString("was-int"), "now text");
        EXPECT_EQ(store.GetInt("was-int", -77), -77);
        EXPECT_EQ(store.GetInt("missing", -77), -77);
        store.Close();
        ASSERT_TRUE(store.Open(dir.path));
    }
}

std::string FloatKey(size_t i) { return "float." + std::to_string(i); }

TEST(SettingsStoreTypes, FloatsRoundTripBitExact) {
    // These are the values where a detour through text or a plain comparison could lose something:
    // the limits of the range, the smallest denormal, both zeros, both infinities, and NaNs with
    // particular bits.
    const float values[] = {
        0.1f, 1e-7f, -3.0f, 3.4e38f, 0.0f, -0.0f, 1.0f / 3.0f,
        std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::bit_cast<float>(0x7fc12345u),  // NaN with a payload
        std::bit_cast<float>(0xffffffffu),  // negative NaN, all bits set
    };
    TempFolder dir;
    {
        // There is no Flush here, so the values reach the file only because the store saves when
        // it is destroyed.
        SettingsStore store;
        ASSERT_TRUE(store.Open(dir.path));
        for (size_t i = 0; i < std::size(values); ++i) store.SetFloat(FloatKey(i), values[i]);
    }
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    for (size_t i = 0; i < std::size(values); ++i) {
        // Compared as bits because == would call 0.0f and -0.0f equal and a NaN unequal to itself.
        // The default 12345.0f is not in the list, so a key that was lost cannot look right.
        const uint32_t expected = std::bit_cast<uint32_t>(values[i]);
        const uint32_t actual = std::bit_cast<uint32_t>(store.GetFloat(FloatKey(i), 12345.0f));
        EXPECT_EQ(actual, expected) << "value #" << i << " = " << values[i];
    }
}

TEST(SettingsStoreFlush, OnlyFlushedChangesSurviveAKill) {
    TempFolder dir;
    SettingsStore game;
    ASSERT_TRUE(game.Open(dir.path));
    game.SetInt("coins", 10);
    game.SetString("note", "saved");
    game.SetInt("doomed", 1);
    ASSERT_TRUE(game.Flush());
    // One change of each kind stays pending here, an overwrite, a new key and a deletion, so that
    // the second store can show that none of them leaked into the file.
    game.SetInt("coins", 20);
    game.SetInt("fresh", 1);
    game.DeleteKey("doomed");

    // The game never closed: a second store on the same file sees what a restart would.
    SettingsStore afterKill;
    LogCapture log(true);
    ASSERT_TRUE(afterKill.Open(dir.path));
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(afterKill.GetInt("coins"), 10);
    EXPECT_EQ(afterKill.GetString("note"), "saved");
    EXPECT_TRUE(afterKill.HasKey("doomed"));
    EXPECT_FALSE(afterKill.HasKey("fresh"));
    afterKill.Close();

    // The same pending changes are now flushed and must all arrive. Together with the checks above
    // this shows that Flush is the point at which they reach the file.
    ASSERT_TRUE(game.Flush());
    ASSERT_TRUE(afterKill.Open(dir.path));
    EXPECT_EQ(afterKill.GetInt("coins"), 20);
    EXPECT_FALSE(afterKill.HasKey("doomed"));
    EXPECT_TRUE(afterKill.HasKey("fresh"));
}

TEST(SettingsStoreFlush, RewritingTheSameValueLeavesNothingToFlush) {
    TempFolder dir;
    const std::string garden = BigText(300000);
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    store.SetInt("coins", 5);
    store.SetFloat("zero", 0.0f);
    store.SetString("garden", garden);
    ASSERT_TRUE(store.Flush());

    // Neither setting an equal value nor deleting an absent key may mark the store as changed,
    // otherwise a game that stores its state repeatedly would write the file each time.
    store.SetInt("coins", 5);
    store.SetFloat("zero", 0.0f);
    store.SetString("garden", garden);
    store.DeleteKey("missing");
    EXPECT_FALSE(store.HasPendingChanges());

    store.SetFloat("zero", -0.0f);  // equal as numbers, but a different value to keep
    EXPECT_TRUE(store.HasPendingChanges());
    ASSERT_TRUE(store.Flush());
    // Same length, different ids, so the store has to compare the contents and not just the size.
    store.SetString("garden", BigText(300000, 1));
    EXPECT_TRUE(store.HasPendingChanges());
}

TEST(SettingsStoreFlush, WalGrowsUntilCheckpointAndIsGoneAfterClose) {
    TempFolder dir;
    const std::string wal = dir / "settings.db-wal";
    SettingsStore store;
    ASSERT_TRUE(store.Open(dir.path));
    for (int seed = 1; seed <= 8; ++seed) {
        // A new text at every position: SQLite skips rewriting pages whose bytes are unchanged.
        store.SetString("garden", BigText(1 << 20, seed));
        ASSERT_TRUE(store.Flush());
    }
    // No commit folds the log in (SQLite's own checkpoint, on the commit, is off): it grows to the
    // size at which the store folds it in beside the game, on a thread of its own.
    EXPECT_GE(FileSize(wal), SettingsStore::kBackgroundCheckpointBytes);

    // Checkpoint empties the log but leaves the file, hence size 0. Close removes it, and FileSize
    // reports a missing file as -1.
    store.Checkpoint();
    EXPECT_EQ(FileSize(wal), 0);
    // Sixteen characters are just enough to tell the saves apart: the text begins {"beds":[{"id":8
    // and the sixteenth is the first entry's id, which equals the seed.
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT substr(sval, 1, 16) FROM kv WHERE key = 'garden'"),
              BigText(1 << 20, 8).substr(0, 16));

    store.SetInt("coins", 1);
    store.Close();
    EXPECT_EQ(FileSize(wal), -1);
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT ival FROM kv WHERE key = 'coins'"), "1");
}

// Data the store cannot interpret must not be destroyed merely because it was opened and saved:
// such a row goes only when the game overwrites or deletes that very key.
TEST(SettingsStoreFlush, UnreadableRowsReadAsDefaultAndStayInTheFile) {
    TempFolder dir;
    {
        SettingsStore store;
        ASSERT_TRUE(store.Open(dir.path));
        store.SetInt("fine", 1);
    }
    // Rows a later version of the game or a damaged save could leave behind.
    QueryFile(DbPath(dir), "INSERT INTO kv VALUES('future', 99, 1, NULL), ('huge', 1, 9999999999, NULL), "
                           "('nulltext', 3, NULL, NULL), ('doomed', 99, 0, NULL)");

    // Each of the four rows is unreadable in its own way: "future" and "doomed" have the unknown
    // type 99, "huge" holds 9999999999 where an int ends at 2147483647, and "nulltext" is a string
    // row without text.
    SettingsStore store;
    LogCapture log(true);
    ASSERT_TRUE(store.Open(dir.path));
    // The warnings are expected before any value is read, so the rows are examined during Open,
    // one warning for each bad row.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[SettingsStore] key 'huge' holds unreadable data"));
    EXPECT_EQ(store.GetInt("fine"), 1);
    EXPECT_EQ(store.GetInt("huge", -1), -1);
    EXPECT_FALSE(store.HasKey("future"));
    EXPECT_EQ(store.GetString("nulltext", "dflt"), "dflt");

    // Both changes concern rows the store could not read. The deletion of "doomed" must still
    // reach the file, although a row of that type counts as absent for HasKey.
    store.SetInt("huge", 2);
    store.DeleteKey("doomed");
    store.Close();
    // The inner ORDER BY keeps the joined list in key order, so it can be compared as one string.
    // "future" and "nulltext" were not touched and keep their types.
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT group_concat(key || '=' || type, ',') FROM "
                                     "(SELECT * FROM kv ORDER BY key)"),
              "fine=1,future=99,huge=1,nulltext=3");
    EXPECT_EQ(QueryFile(DbPath(dir), "SELECT ival FROM kv WHERE key = 'huge'"), "2");
}

TEST(SettingsStoreOpen, CreatesMissingFolders) {
    TempFolder dir;
    // Three levels are missing, so creating only the last folder would not be enough.
    const std::string nested = dir / "profile/saves/slot1";
    SettingsStore store;
    ASSERT_TRUE(store.Open(nested));
    store.SetInt("coins", 3);
    store.Close();
    ASSERT_TRUE(store.Open(nested));
    EXPECT_EQ(store.GetInt("coins"), 3);
}

TEST(SettingsStoreOpen, WithoutADatabaseItKeepsWorkingInMemory) {
    TempFolder dir;
    // A plain file stands where a parent folder is needed, so creating the folder fails whatever
    // rights the account has, root included.
    testing::WriteFile(dir / "file", "not a folder");
    SettingsStore store;
    LogCapture log(true);
    EXPECT_FALSE(store.Open(dir / "file/profile"));
    EXPECT_FALSE(store.IsOpen());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "[SettingsStore] cannot create folder"));

    store.SetInt("coins", 7);
    store.SetString("name", "Оля");
    EXPECT_EQ(store.GetInt("coins"), 7);
    EXPECT_EQ(store.GetString("name"), "Оля");
    // Drops the error from Open, so that the count below covers the two flushes alone: both must
    // fail, but only the first may log.
    log.Clear();
    EXPECT_FALSE(store.Flush());
    EXPECT_FALSE(store.Flush());
    // The failed flushes must not discard the changes, which are still waiting to be saved.
    EXPECT_TRUE(store.HasPendingChanges());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    store.Checkpoint();  // harmless without a database
}

}  // namespace
}  // namespace verdant
