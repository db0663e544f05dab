// The game's own analytics record: events reach <profile>/analytics.db in one write per frame, and
// a database that fails never stops the game. Read back with sqlite3, as any tool would.
#include "analytics/FirebaseAnalyticsManager.h"
#include "analytics/LocalAnalyticsClient.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/UtcClock.h"
#include "platform/runtime/Runtime.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace verdant {
namespace {

/// Runs a query on its own connection and returns each row's columns joined by '|'.
std::vector<std::string> Query(const std::string& path, const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    // Read-only, so a missing database is an error here rather than a new empty file.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a connection even when opening fails, and it has to be closed
        // as well.
        sqlite3_close(db);
        ADD_FAILURE() << "cannot open " << path;
        return rows;
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
    } else {
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                if (i > 0) row += '|';
                const unsigned char* text = sqlite3_column_text(s, i);
                // SQL NULL comes back as a null pointer; printing it as NULL keeps it apart from
                // an empty text.
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
    }
    // The statement goes first, since sqlite3_close refuses a connection with statements left
    // open. After a failed prepare s is null, which finalize accepts.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}

// Runs the real runtime on a temporary profile folder, so each test starts without a database. The
// tests install their own client, and rt.Step() ends the frame that writes its queue.
class LocalAnalyticsTest : public ::testing::Test {
protected:
    LocalAnalyticsTest() : rt(Options()) {}
    RuntimeOptions Options() {
        RuntimeOptions o;
        o.profileFolder = profile.Path();
        return o;
    }
    std::string DatabasePath() const { return profile / LocalAnalyticsClient::kFileName; }
    std::vector<std::string> Names() { return Query(DatabasePath(), "SELECT name FROM events ORDER BY id"); }

    // Must stay above rt: Options() reads this folder while rt is being built, and the folder has
    // to outlive the runtime.
    testing::TempFolder profile;
    Runtime rt;
};

TEST_F(LocalAnalyticsTest, EventsReachTheDatabaseAtTheEndOfTheFrameWithTimeAndTypedParameters) {
    // The odd 123 ms at the end shows that the stored time keeps its milliseconds.
    ManualUtcClock clock(std::chrono::system_clock::time_point(std::chrono::milliseconds(1'700'000'000'123)));
    Device::SetUtcClock(&clock);
    LocalAnalyticsClient client;
    ASSERT_TRUE(client.Open(profile.Path()));
    Analytics::ScopedClient installed(client);
    GameObject::Create("Analytics").AddComponent<FirebaseAnalyticsManager>();
    // Three frames let the facade start and bring the frame number to the 3 expected in the rows
    // below.
    rt.Step(3);
    LogCapture log(true);

    FirebaseAnalyticsManager::Instance->LogEvent("Destroy stone");
    // The quote and the statement after it would break or empty the table if the name were pasted
    // into the SQL; it must come back unchanged as text.
    FirebaseAnalyticsManager::Instance->LogEvent("shop seed buy one: Carrot'); DROP TABLE events;--");
    Analytics::LogEvent("ad_impression", {{"ad_platform", "AppLovin"}, {"value", 0.25}, {"count", 3}});
    // The count of 0, rather than an error, also shows that Open() has already made the table.
    EXPECT_EQ(Query(DatabasePath(), "SELECT COUNT(*) FROM events"), std::vector<std::string>{"0"})
        << "a frame's events are written together at its end";
    rt.Step();
    // The clock is a local of this test, so the device must let go of it before the test ends.
    Device::SetUtcClock(nullptr);

    EXPECT_EQ(Names(), (std::vector<std::string>{"Destroy stone", "shop seed buy one: Carrot'); DROP TABLE events;--",
                                                 "ad_impression"}));
    // DISTINCT folds the three events into one row, which is possible only if they share both time
    // and frame.
    EXPECT_EQ(Query(DatabasePath(), "SELECT DISTINCT utc_ms, frame FROM events"),
              std::vector<std::string>{"1700000000123|3"});
    // typeof shows the type SQLite stored, so a number saved as text would fail even though it
    // prints the same.
    EXPECT_EQ(Query(DatabasePath(),
                    "SELECT p.position, p.name, typeof(p.value), p.value FROM event_parameters p "
                    "JOIN events e ON e.id = p.event_id WHERE e.name = 'ad_impression' ORDER BY p.position"),
              (std::vector<std::string>{"0|ad_platform|text|AppLovin", "1|value|real|0.25", "2|count|integer|3"}));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Logged event: Destroy stone"));
    int lines = 0;
    for (const auto& line : log.Lines()) lines += line.text.rfind("Logged event: ", 0) == 0 ? 1 : 0;
    // Two events went through the facade and one straight to Analytics, and neither way may log
    // twice.
    EXPECT_EQ(lines, 3) << "one debug line per event, the facade's included";
    EXPECT_TRUE(client.collectionEnabled()) << "the facade switches collection on when it starts";
}

TEST_F(LocalAnalyticsTest, AFailingWriteIsLoggedOnceAndDropsItsEventsWithoutStoppingTheGame) {
    LocalAnalyticsClient client;
    ASSERT_TRUE(client.Open(profile.Path()));
    Analytics::ScopedClient installed(client);
    Analytics::LogEvent("before");
    // Written before the lock is taken, so this event must survive the failures that follow.
    rt.Step();

    // Another process holds the write lock: every write of ours fails at once.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(DatabasePath().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    LogCapture log(true);
    // Three frames fail with two events each, yet only one error is expected, and it names the 2
    // events of a single frame.
    for (int frame = 0; frame < 3; ++frame) {
        Analytics::LogEvent("lost " + std::to_string(frame));
        Analytics::LogEvent("lost too");
        rt.Step();
    }
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "[LocalAnalyticsClient] Could not write 2 events"));
    EXPECT_EQ(client.queuedCount(), 0u) << "failed events are dropped, not piled up";
    // Ends the lock before the database is read again, because an exclusive transaction can block
    // readers too.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // The same client has to recover by itself, without being reopened.
    Analytics::LogEvent("after");
    rt.Step();
    EXPECT_EQ(Names(), (std::vector<std::string>{"before", "after"}));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(LocalAnalyticsTest, PauseAndClosingWriteWhatIsQueued) {
    {
        LocalAnalyticsClient client;
        ASSERT_TRUE(client.Open(profile.Path()));
        Analytics::ScopedClient installed(client);
        Analytics::LogEvent("first");
        rt.Step();
        Analytics::LogEvent("paused");
        rt.Pause(true);  // a phone may kill the game in the background
        EXPECT_EQ(Names(), (std::vector<std::string>{"first", "paused"}));
        // Neither a frame nor a pause follows this event, so only the client's end of life at the
        // closing brace can write it.
        Analytics::LogEvent("closed");
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"first", "paused", "closed"}));
    LocalAnalyticsClient reopened;
    ASSERT_TRUE(reopened.Open(profile.Path()));
    reopened.LogEvent("next run");
    // This client isn't installed and no frame runs, so Close() itself has to write the queued
    // event.
    reopened.Close();
    EXPECT_EQ(Names().back(), "next run") << "a later run adds to the same record";
}

TEST_F(LocalAnalyticsTest, AFileThatIsNotADatabaseIsMovedAsideAndReplaced) {
    {
        std::ofstream junk(DatabasePath(), std::ios::binary);
        // Four kilobytes of one letter lack the header that each SQLite file begins with, so
        // SQLite can't read it as a database.
        junk << std::string(4096, 'x');
    }
    LogCapture log(true);
    LocalAnalyticsClient client;
    EXPECT_TRUE(client.Open(profile.Path()));
    // The unreadable file is kept under a new name, not deleted, while Open() still succeeds with
    // a fresh database.
    EXPECT_TRUE(std::filesystem::exists(DatabasePath() + ".bad"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    client.LogEvent("fresh");
    client.Flush();
    EXPECT_EQ(Names(), std::vector<std::string>{"fresh"});
}

TEST_F(LocalAnalyticsTest, WithoutADatabaseEventsAreDroppedAfterOneLine) {
    // An ordinary file takes up this path, so no folder can be made there and Open() has to fail.
    std::string blocked = profile / "not-a-folder";
    std::ofstream(blocked) << "a file where the folder should be";
    LogCapture log(true);
    LocalAnalyticsClient client;
    EXPECT_FALSE(client.Open(blocked));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "[LocalAnalyticsClient] Cannot create the folder"));
    // Drops the messages from opening, so the counts below cover only the events.
    log.Clear();
    Analytics::ScopedClient installed(client);
    Analytics::LogEvent("one");
    Analytics::LogEvent("two");
    rt.Step();
    // Two events are lost but only one warning appears, so a long session without a database
    // doesn't fill the log.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    // Dropped events still get their debug line.
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Logged event: two"));
}

}  // namespace
}  // namespace verdant
