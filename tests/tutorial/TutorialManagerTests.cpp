// The tutorial's flow on the real runtime and settings store, on a small fixture step list: timed
// steps end by themselves, reported steps jump to the step after the report, skipping and finishing
// end it for good, a restart in the middle resumes where it was, and a profile whose first-success
// flags were set before there was a tutorial does not wait for reports that will not come again.
#include "core/TutorialHooks.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/clients/RecordingAnalyticsClient.h"
#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "support/TempFolder.h"
#include "tutorial/LineDrawer.h"
#include "tutorial/TutorialManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

namespace verdant {
namespace {

constexpr int kSteps = 9;

class TutorialTest : public ::testing::Test {
protected:
    TutorialTest() : install(analytics) { Open(); }
    ~TutorialTest() override { rt.reset(); }

    /// Starts the game on the profile (again) and builds the fixture tutorial: steps 0, 2, 4, 6 and 8
    /// last 2 s each, the others wait for their report; two gameplay buttons, step 4 needs the first.
    void Open() {
        rt.reset();
        RuntimeOptions o;
        o.profileFolder = profile.Path();
        rt = std::make_unique<Runtime>(o);
        GameObject& playerObject = GameObject::Create("Player");
        GameObject& target = GameObject::Create("Target");
        target.transform().SetPosition(Vec3(6.0f, 0.0f, 8.0f));
        GameObject& lineObject = GameObject::Create("Line");
        lineObject.AddComponent<LineRenderer>();
        line = &lineObject.AddComponent<LineDrawer>();
        line->player = &playerObject.transform();
        buttonA = &GameObject::Create("ButtonA");
        buttonB = &GameObject::Create("ButtonB");
        skip = &GameObject::Create("Skip");
        skip->SetActive(false);
        GameObject& managerObject = GameObject::Create("Tutorial");
        managerObject.SetActive(false);  // filled in before it wakes, as a scene template would be
        tutorial = &managerObject.AddComponent<TutorialManager>();
        tutorial->lineDrawer = line.Get();
        tutorial->uiButtons = {buttonA, buttonB};
        tutorial->skipButton = skip;
        hints.clear();
        for (int i = 0; i < kSteps; ++i) {
            TutorItem item;
            item.isTime = i % 2 == 0;
            item.time = 2.0f;
            item.pos = &target.transform();
            item.isArrow = i != 8;
            GameObject& hint = GameObject::Create("Hint" + std::to_string(i));
            hint.SetActive(false);
            item.tutorObj = &hint;
            if (i == 4) item.buttons = {buttonA};
            item._event = [this, i] { started.push_back(i); };
            hints.emplace_back(hint);
            tutorial->items.push_back(std::move(item));
        }
        started.clear();
        managerObject.SetActive(true);
    }

    /// Runs seconds of game time at 60 frames a second.
    void Run(float seconds) { rt->Step(static_cast<int>(std::lround(seconds * 60.0f))); }

    /// The step whose hint is shown, or -1.
    int ShownHint() const {
        int shown = -1;
        for (int i = 0; i < kSteps; ++i) {
            if (hints[static_cast<size_t>(i)]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "one hint at a time";
                shown = i;
            }
        }
        return shown;
    }

    /// Everything a finished tutorial leaves: buttons back, skip, line and hints gone.
    void ExpectFinished() {
        EXPECT_FALSE(tutorial->running());
        EXPECT_TRUE(buttonA->activeSelf());
        EXPECT_TRUE(buttonB->activeSelf());
        EXPECT_FALSE(skip->activeSelf());
        EXPECT_FALSE(line->gameObject().activeSelf());
        EXPECT_EQ(ShownHint(), -1);
        EXPECT_EQ(settings.GetInt(TutorialManager::kFirstOpenKey, 0), 1);
    }

    testing::TempFolder profile;
    RecordingAnalyticsClient analytics;
    Analytics::ScopedClient install;
    std::unique_ptr<Runtime> rt;
    Ref<TutorialManager> tutorial;
    Ref<LineDrawer> line;
    Ref<GameObject> buttonA, buttonB, skip;
    std::vector<Ref<GameObject>> hints;
    std::vector<int> started;
};

TEST_F(TutorialTest, AFirstLaunchRunsTimedAndReportedStepsInOrder) {
    rt->Step();
    ASSERT_TRUE(tutorial->running());
    EXPECT_FALSE(buttonA->activeSelf()) << "gameplay buttons hidden";
    EXPECT_FALSE(buttonB->activeSelf());
    EXPECT_TRUE(skip->activeSelf());
    EXPECT_TRUE(line->gameObject().activeSelf());
    EXPECT_EQ(ShownHint(), 0);

    // Step 0 is timed and ends by itself: the first step can end too.
    Run(1.9f);
    EXPECT_EQ(tutorial->currentTutor, 0);
    Run(0.2f);
    EXPECT_EQ(tutorial->currentTutor, 1);
    EXPECT_EQ(ShownHint(), 1);
    EXPECT_EQ(analytics.Count("tutorial_step_0"), 1);
    EXPECT_EQ(settings.GetInt(TutorialManager::kCurrentKey, -1), 1);

    // Step 1 waits for the game's report, however long it takes.
    Run(5.0f);
    EXPECT_EQ(tutorial->currentTutor, 1);
    TutorialHooks::Done(1);
    EXPECT_EQ(tutorial->currentTutor, 2);
    TutorialHooks::Done(1);
    Run(1.5f);  // the same report again changes nothing, also once the routine checks its flag
    EXPECT_EQ(tutorial->currentTutor, 2);
    EXPECT_EQ(analytics.Count("tutorial_step_1"), 1);

    // A report ahead of the current step jumps past it; step 4's own button shows while it runs.
    TutorialHooks::Done(3);
    EXPECT_EQ(tutorial->currentTutor, 4);
    EXPECT_TRUE(buttonA->activeSelf());
    EXPECT_FALSE(buttonB->activeSelf());
    TutorialHooks::Done(7);
    EXPECT_EQ(tutorial->currentTutor, 8);
    EXPECT_FALSE(buttonA->activeSelf());
    EXPECT_FALSE(line->gameObject().activeSelf()) << "the last step shows no line";
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 8}), started) << "each step's start actions ran when it began";

    // The last step finishes the tutorial.
    Run(2.1f);
    ExpectFinished();
    EXPECT_EQ(settings.GetInt(TutorialManager::kCurrentKey, -1), kSteps);
    EXPECT_EQ(analytics.Count("tutorial_step_8"), 1);
}

TEST_F(TutorialTest, AFinishedOrSkippedTutorialIgnoresLaterReportsAndNeverComesBack) {
    rt->Step();
    TutorialHooks::Done(1);
    EXPECT_EQ(tutorial->currentTutor, 2);
    tutorial->Finish();  // the skip button
    ExpectFinished();
    analytics.Clear();

    // Neither the running timed step nor later first-success reports bring hints or the line back;
    // a report past the list is ignored as well.
    Run(3.0f);
    TutorialHooks::Done(3);
    TutorialHooks::Done(kSteps);
    TutorialHooks::Done(-1);
    Run(1.0f);
    ExpectFinished();
    EXPECT_TRUE(analytics.events().empty());

    // The next start finishes at once.
    Open();
    rt->Step();
    ExpectFinished();
    EXPECT_TRUE(started.empty());
}

TEST_F(TutorialTest, AGameQuitInTheMiddleResumesAtTheStoredStep) {
    rt->Step();
    TutorialHooks::Done(1);
    TutorialHooks::Done(3);
    ASSERT_EQ(tutorial->currentTutor, 4);
    rt->Step();

    Open();
    rt->Step();
    ASSERT_TRUE(tutorial->running());
    EXPECT_EQ(tutorial->currentTutor, 4);
    EXPECT_EQ(ShownHint(), 4);
    EXPECT_EQ(started, (std::vector<int>{4}));
}

TEST_F(TutorialTest, FlagsSetBeforeThereWasATutorialCountTheirStepsAsDone) {
    settings.SetInt(TutorialHooks::kFirstPlantingKey, 1);
    settings.SetInt(TutorialHooks::kFirstHarvestKey, 1);
    Open();
    rt->Step();
    Run(2.1f);  // step 0 runs out; step 1 was reported long ago and ends as it starts
    EXPECT_EQ(tutorial->currentTutor, 2);
    EXPECT_EQ(analytics.Count("tutorial_step_1"), 1);
    Run(2.0f);
    EXPECT_EQ(tutorial->currentTutor, 4) << "step 3's flag was set too";
    EXPECT_EQ(settings.GetInt(TutorialManager::kCurrentKey, -1), 4) << "stored in order, the last one last";
    EXPECT_EQ(analytics.Count("tutorial_step_3"), 1);
}

TEST_F(TutorialTest, TheGuideLineRunsFromThePlayerToTheTargetAndSurvivesAZeroWidth) {
    rt->Step();
    LineRenderer* renderer = line->GetComponent<LineRenderer>();
    ASSERT_NE(renderer, nullptr);
    Run(1.0f);
    EXPECT_NEAR(renderer->GetPosition(0).y, 1.0f, 1e-4f) << "a metre over the player's feet";
    EXPECT_NEAR(renderer->GetPosition(1).x, 6.0f, 1e-4f);
    EXPECT_NEAR(line->textureOffset(), 0.5f, 0.02f) << "0.5 units a second";
    EXPECT_NEAR(renderer->material().mainTextureScale.x, 10.0f / 0.5f, 1e-3f) << "once every lineWidth units";
    line->lineWidth = 0.0f;
    Run(0.1f);
    EXPECT_TRUE(std::isfinite(renderer->material().mainTextureScale.x));
}

}  // namespace
}  // namespace verdant
