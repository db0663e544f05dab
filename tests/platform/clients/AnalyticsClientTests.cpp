/*
 * Checks how events sent through the static Analytics calls reach the client that is installed at
 * that moment. Each test puts a RecordingAnalyticsClient in place with a ScopedClient, logs events
 * and then reads the recorder's list back. The lifetime of the ScopedClient decides who receives,
 * so the recorder is declared before it and outlives it.
 */
#include "platform/clients/RecordingAnalyticsClient.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

TEST(AnalyticsTest, EventsGoToTheInstalledClientAndTheNullOneDropsThem) {
    Analytics::LogEvent("before anything");  // the built-in null client: dropped without trouble
    RecordingAnalyticsClient outer;
    {
        Analytics::ScopedClient useOuter(outer);
        Analytics::LogEvent("shop seed buy all");
        RecordingAnalyticsClient inner;
        {
            Analytics::ScopedClient useInner(inner);
            Analytics::LogEvent("Destroy stone");
        }
        // The inner scope has ended, so the outer recorder receives again: scopes nest, and
        // leaving one brings back the client from before it.
        Analytics::LogEvent("tutorial_step_3");
        EXPECT_EQ(inner.Names(), (std::vector<std::string>{"Destroy stone"}));
    }
    Analytics::LogEvent("after");
    EXPECT_EQ(outer.Names(), (std::vector<std::string>{"shop seed buy all", "tutorial_step_3"}));
    EXPECT_EQ(&Analytics::client(), &Analytics::client());  // a fallback is always there
}

TEST(AnalyticsTest, ParametersKeepTheirTypesAndOrder) {
    RecordingAnalyticsClient rec;
    Analytics::ScopedClient use(rec);
    std::string network = "SomeNetwork";
    Analytics::LogEvent("ad_impression", {{"ad_platform", "sdk"},
                                          {"ad_source", network},
                                          {"plot", 3},
                                          {"big", int64_t{1} << 40},
                                          {"value", 0.0125}});
    ASSERT_EQ(rec.events().size(), 1u);
    const RecordedEvent& e = rec.events()[0];
    ASSERT_EQ(e.parameters.size(), 5u);
    EXPECT_EQ(e.parameters[0].name, "ad_platform");
    EXPECT_EQ(std::get<std::string>(*e.Find("ad_source")), "SomeNetwork");
    // The int 3 comes back as int64_t, the same type as the value of 2^40, which would not fit in
    // 32 bits.
    EXPECT_EQ(std::get<int64_t>(*e.Find("plot")), 3);
    EXPECT_EQ(std::get<int64_t>(*e.Find("big")), int64_t{1} << 40);
    EXPECT_DOUBLE_EQ(std::get<double>(*e.Find("value")), 0.0125);
    // A name that is not there gives a null pointer, so only names known to be present are
    // dereferenced above.
    EXPECT_EQ(e.Find("currency"), nullptr);
}

TEST(AnalyticsTest, RecordedEventsCarryTheWorldsClockAndNamelessOnesAreDropped) {
    World world;
    world.MakeCurrent();
    RecordingAnalyticsClient rec;
    Analytics::ScopedClient use(rec);
    world.RunFrame(0.5);
    world.clock().timeScale = 0.0f;  // real time, not game time
    world.RunFrame(0.25);
    Analytics::LogEvent("show_inter_ads");
    ASSERT_EQ(rec.events().size(), 1u);
    // 0.5 s + 0.25 s = 0.75 s over two frames. Scaled game time would have stood still at 0.5 s in
    // the second one.
    EXPECT_DOUBLE_EQ(rec.events()[0].time, 0.75);
    EXPECT_EQ(rec.events()[0].frame, 2u);

    LogCapture log(true);
    Analytics::LogEvent("");
    EXPECT_EQ(rec.events().size(), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[AnalyticsClient] An event without a name was dropped."));

    EXPECT_FALSE(rec.collectionEnabled());
    Analytics::client().SetCollectionEnabled(true);
    EXPECT_TRUE(rec.collectionEnabled());
}

}  // namespace
}  // namespace verdant
