// The analytics facade and the scene's event components, against the recording client.
#include "analytics/FireBaseEvent.h"
#include "analytics/FirebaseAnalyticsManager.h"
#include "analytics/FirebaseButton.h"
#include "platform/clients/RecordingAnalyticsClient.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

// Each test gets a current world with a facade in it and a recording client in place of the real
// service. No frame has run yet when a test begins, so the facade exists but hasn't started.
class FirebaseAnalyticsTest : public ::testing::Test {
protected:
    FirebaseAnalyticsTest() : installed(recorder) {
        // Must come before Create, which puts the object into the current world.
        world.MakeCurrent();
        manager = &GameObject::Create("Analytics").AddComponent<FirebaseAnalyticsManager>();
    }
    int LoggedLines(const LogCapture& log) const {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so the
        // prefix inside a longer message isn't counted.
        for (const auto& line : log.Lines()) n += line.text.rfind("Logged event: ", 0) == 0 ? 1 : 0;
        return n;
    }

    World world;
    // Declared before the ScopedClient that refers to it, so it is built first and destroyed last.
    RecordingAnalyticsClient recorder;
    Analytics::ScopedClient installed;
    FirebaseAnalyticsManager* manager = nullptr;
};

TEST_F(FirebaseAnalyticsTest, LogsTheEventToTheServiceAndOneDebugLine) {
    EXPECT_EQ(FirebaseAnalyticsManager::Instance.Get(), manager);
    EXPECT_FALSE(recorder.collectionEnabled());
    world.RunFrame(0.02);
    EXPECT_TRUE(recorder.collectionEnabled()) << "collection starts once the facade has started";
    LogCapture log(true);
    manager->LogEvent("Unlock plot: 3");
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"Unlock plot: 3"});
    EXPECT_TRUE(recorder.events()[0].parameters.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Logged event: Unlock plot: 3"));
    EXPECT_EQ(LoggedLines(log), 1);
}

TEST_F(FirebaseAnalyticsTest, AButtonReportsEachClickOnceHoweverOftenItIsEnabled) {
    GameObject& go = GameObject::Create("BuyButton");
    world.BeginBuild();
    Button& button = go.AddComponent<Button>();
    FirebaseButton& reporter = go.AddComponent<FirebaseButton>();
    // Set inside the build, so the value is in place by the time EndBuild() returns with the
    // reporter initialised.
    reporter.value = "open_shop";
    world.EndBuild();
    EXPECT_TRUE(reporter.isInit);
    // Switching off and on again would add a second click listener if the reporter registered on
    // each enable, and one click would then report twice.
    go.SetActive(false);
    go.SetActive(true);
    ASSERT_TRUE(button.Click());
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"open_shop"});
}

TEST_F(FirebaseAnalyticsTest, ASceneEventReportsItsNameEvenWithoutAFacade) {
    FireBaseEvent& event = GameObject::Create("Intro").AddComponent<FireBaseEvent>();
    event.value = "intro_seen";
    event.GO();
    Destroy(manager->gameObject());
    // Opened after the first GO(), so the debug line found below can come only from the second
    // one.
    LogCapture log(true);
    event.GO();
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"intro_seen", "intro_seen"}));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Logged event: intro_seen"));
}

}  // namespace
}  // namespace verdant
