// The events file: batches go in whole and come back in order with their typed parameters, a later
// opening adds to the same record and keeps only the newest events.
#include "platform/clients/EventLogStore.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace verdant {
namespace {

// Derives all times from the frame number, so a test can work out what must come back: frame 3
// gives 1'700'000'000'003 ms and a run time of 1.5 s.
EventLogEntry Entry(std::string name, AnalyticsParameters parameters = {}, uint64_t frame = 1) {
    EventLogEntry e;
    e.name = std::move(name);
    e.parameters = std::move(parameters);
    e.utcMilliseconds = 1'700'000'000'000 + static_cast<int64_t>(frame);
    e.runTime = 0.5 * static_cast<double>(frame);
    e.frame = frame;
    return e;
}

std::vector<std::string> Names(const std::vector<EventLogEntry>& entries) {
    std::vector<std::string> names;
    for (const EventLogEntry& e : entries) names.push_back(e.name);
    return names;
}

TEST(EventLogStoreTest, BatchesComeBackInOrderWithTypedParametersAndKeepTheNewest) {
    testing::TempFolder folder;
    const std::string path = folder / "events.db";
    {
        // The block ends the first store's life before a second one opens the same path.
        EventLogStore store;
        ASSERT_TRUE(store.Open(path));
        // A quote character, a whole number, a real number and an empty string: the comparison
        // below holds only if values, types and order all survive the file.
        const AnalyticsParameters typed{{"text", "it's"}, {"whole", 7}, {"real", 0.25}, {"empty", ""}};
        ASSERT_TRUE(store.Append({Entry("first", typed, 3), Entry("second")}));
        const std::vector<EventLogEntry> back = store.ReadAll();
        ASSERT_EQ(back.size(), 2u);
        EXPECT_EQ(back[0].name, "first");
        EXPECT_EQ(back[0].parameters, typed);
        EXPECT_EQ(back[0].frame, 3u);
        EXPECT_EQ(back[0].utcMilliseconds, 1'700'000'000'003);
        EXPECT_DOUBLE_EQ(back[0].runTime, 1.5);
        EXPECT_TRUE(back[1].parameters.empty());
    }
    EventLogStore again;
    // The limit of 2 works on opening, not on appending. The file holds two events here, so
    // nothing goes, and the append then brings it to three.
    ASSERT_TRUE(again.Open(path, 2));
    ASSERT_TRUE(again.Append({Entry("third")}));
    EXPECT_EQ(Names(again.ReadAll()), (std::vector<std::string>{"first", "second", "third"}));
    again.Close();
    EXPECT_FALSE(again.Append({Entry("closed")})) << "nothing is written to a closed file";
    ASSERT_TRUE(again.Open(path, 2));
    // This opening finds three events and drops the oldest, "first". The refused "closed" has left
    // no trace either.
    EXPECT_EQ(Names(again.ReadAll()), (std::vector<std::string>{"second", "third"})) << "only the newest two kept";
}

}  // namespace
}  // namespace verdant
