// The automation script run against a small game scene through the real launch path, headless:
// the answers' exact JSON, input through the real input and UI path, restart and kill on the same
// profile, the script's clock, and walking relative to the camera.
#include "AppFixture.h"

#include "platform/json/JsonTree.h"
#include "platform/settings/SettingsStore.h"

#include <chrono>

namespace verdant::test {
namespace {

// The number at a node of a parsed answer (0 when it is not one).
double NumberAt(const JsonTree& tree, uint32_t at) {
    // The value stays 0 unless the node exists and converts. Both checks only record a failure and
    // let the caller go on with the 0, and the test on kNone keeps At from being asked for a node
    // that FindMember did not find.
    double value = 0.0;
    EXPECT_NE(at, JsonTree::kNone);
    if (at != JsonTree::kNone) {
        EXPECT_TRUE(tree.ToDouble(tree.At(at), value));
    }
    return value;
}

// The value of a member of a one-line JSON answer, as a number.
double Number(const std::string& json, std::string_view key) {
    JsonTree tree;
    // A parse failure does not stop the test here, so the whole answer is put in the message. The
    // key is looked up in node 0, the root object, which means that only members at the top level
    // can be found.
    EXPECT_TRUE(tree.Parse(json)) << json;
    return NumberAt(tree, tree.FindMember(0, key));
}

TEST_F(AppTest, QueriesAnswerOneJsonObjectEach) {
    std::vector<std::string> lines = Run(
        "print coins\n"
        "print inventory\n"
        "print selected\n"
        "print player\n"
        "print store Coins\n"
        "print store first_open_inv\n");
    // Each print gives one line. The balance is answered as 100 while the store has no Coins key,
    // so that amount is a default that has not been written, whereas first_open_inv is already
    // stored as 1.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], R"({"coins":100})");
    EXPECT_EQ(lines[1], R"({"inventory":[{"id":"Carrot Seed","quantity":3,"weight":1.0}],"selected":-1})");
    EXPECT_EQ(lines[2], R"({"selected":-1})");
    EXPECT_EQ(lines[3], R"({"player":{"x":2.0,"y":0.0,"z":-3.0}})");
    EXPECT_EQ(lines[4], R"({"key":"Coins","value":null})");
    EXPECT_EQ(lines[5], R"({"key":"first_open_inv","value":1})");

    // The seed shop in catalogue order; the restock is 180 s of game time after the shop started.
    lines = Run("wait 2\nprint shop\nprint shop seeds\n");
    ASSERT_EQ(lines.size(), 2u);
    // The rows are compared as exact text up to the start of the countdown. The countdown is
    // checked apart, as a number with a tolerance: 180 s less the 2 s waited is 178.
    const std::string rows = R"({"shop":[{"id":"Carrot Seed","count":4,"price":10,"rarity":"Common"},)"
                             R"({"id":"Tomato Seed","count":1,"price":25,"rarity":"Rare"}],"next_restock_s":)";
    EXPECT_EQ(lines[0].substr(0, rows.size()), rows) << lines[0];
    EXPECT_NEAR(Number(lines[0], "next_restock_s"), 178.0, 0.05);
    // The two prints have no frame between them, so even the countdown is the same text, and the
    // bare form of the command answers for the seed shop.
    EXPECT_EQ(lines[1], lines[0]);
}

TEST_F(AppTest, StoreCommandsWriteAsTheGameWouldAndReadBackTyped) {
    // set-string takes the rest of its line as it stands, with inner spaces, quotes, the backslash
    // and the # included. The # does not begin a comment there, and the escapes appear only when
    // the value is printed as JSON.
    std::vector<std::string> lines = Run(
        "store set-int Coins 250\n"
        "store set-float volume 0.25\n"
        "store set-string motto say \"hi\" \\ #1\n"
        "print store Coins\n"
        "print coins\n"
        "print store volume\n"
        "print store motto\n"
        "store delete volume\n"
        "print store volume\n"
        "frames 1\n");
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], R"({"key":"Coins","value":250})");
    // The coins answer follows the store write without a frame in between, so a script can set the
    // balance and use it on its next line.
    EXPECT_EQ(lines[1], R"({"coins":250})");
    EXPECT_EQ(lines[2], R"({"key":"volume","value":0.25})");
    EXPECT_EQ(lines[3], R"({"key":"motto","value":"say \"hi\" \\ #1"})");
    EXPECT_EQ(lines[4], R"({"key":"volume","value":null})");

    // On disk after the frame, as the game's own writes are.
    SettingsStore reader;
    // A second store object opened on the same folder reads what was really written, not values
    // the running game holds in memory. The deleted key must be gone there too.
    ASSERT_TRUE(reader.Open(folder.Path()));
    EXPECT_EQ(reader.GetInt("Coins"), 250);
    EXPECT_EQ(reader.GetString("motto"), "say \"hi\" \\ #1");
    EXPECT_FALSE(reader.HasKey("volume"));
}

TEST_F(AppTest, BadLinesStopTheScriptWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* lastLine;
        // The error line counts as well. In the first case the coins answer and the error make 2,
        // and the print after the bad line adds nothing because the script has stopped.
        size_t printed;
    };
    const Case cases[] = {
        {"print coins\n# fine\njump 3\nprint coins\n", R"({"error":"unknown command \"jump\"","line":3})", 2},
        {"\n\nwait soon\n", R"({"error":"wait wants one number of seconds, 0 or more","line":3})", 1},
        {"print shop tools\n", R"({"error":"there is no tools shop in this scene","line":1})", 1},
        {"print shop decor\n", R"({"error":"there is no decor shop in this scene","line":1})", 1},
        {"ui-click Canvas/Nothing\n", R"({"error":"no shown UI element at Canvas/Nothing","line":1})", 1},
        {"ui-click Canvas/Hidden\n", R"({"error":"no shown UI element at Canvas/Hidden","line":1})", 1},
        {"screenshot a.png\n", R"j({"error":"screenshot needs the window (run without --headless)","line":1})j", 1},
        {"print coins\nui-click Canvas/Buy[0]\n", R"({"error":"the index in \"Buy[0]\" is out of range: same-named siblings count from 1","line":2})", 2},
        {"ui-click Canvas/Buy[2]\n", R"({"error":"no shown UI element at Canvas/Buy[2]","line":1})", 1},
        {"wait-for ui Canvas/Nothing 0.5\n", R"({"error":"no shown UI element at Canvas/Nothing after 0.5 s","line":1})", 1},
        {"wait-for coins > 100 2\n", R"({"error":"wait-for coins > 100 did not hold after 2 s","line":1})", 1},
    };
    for (const Case& c : cases) {
        int status = -1;
        std::vector<std::string> lines = Run(c.script, &status);
        EXPECT_EQ(status, kScriptFailed) << c.script;
        // This has to stop the test on a mismatch, because back() on an empty vector is undefined.
        ASSERT_EQ(lines.size(), c.printed) << c.script;
        EXPECT_EQ(lines.back(), c.lastLine) << c.script;
    }
    // The counter-check: after all those failures a good script still ends with kScriptOk, so a
    // failure does not carry over to the next run.
    int status = -1;
    Run("frames 1\nprint coins\n", &status);
    EXPECT_EQ(status, kScriptOk);
}

TEST_F(AppTest, UiListShowsWhatCanBeClickedAndUiClickPressesIt) {
    // Centred 160 x 30 button 100 px below the middle of 1280 x 720; the hidden and the disabled
    // buttons are not listed. The label's quote and line break are escaped.
    std::vector<std::string> lines = Run("frames 1\nui-list\n");
    ASSERT_EQ(lines.size(), 1u);
    // x and y are the lower left corner, counted from the bottom of the screen. The centre is at
    // 640, 360 - 100 = 260, and half of 160 x 30 taken off gives 560, 245.
    EXPECT_EQ(lines[0], R"({"ui":[{"path":"Canvas/Buy","text":"Buy \"Carrot\"\n1","x":560,"y":245,"w":160,"h":30}]})");
    JsonTree tree;
    ASSERT_TRUE(tree.Parse(lines[0]));

    // A click on it buys a carrot seed through the real shop.
    lines = Run("ui-click Canvas/Buy\nprint coins\nprint inventory\nclick 560 245\nprint coins\n");
    // Two purchases at 10 coins each: ui-click takes the balance from 100 to 90 and the seeds from
    // 3 to 4, then the plain click at the pixel from the listing takes it to 80.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"coins":90})");
    EXPECT_EQ(lines[1], R"({"inventory":[{"id":"Carrot Seed","quantity":4,"weight":1.0}],"selected":-1})");
    EXPECT_EQ(lines[2], R"({"coins":80})") << "a click at the button's corner pixel reaches it too";
}

TEST_F(AppTest, SiblingsOfOneNameAreTellApartByTheirRank) {
    // Like the hotbar's slots, made from one template: the second "Slot" is "Slot[2]".
    Run("frames 1\n");
    int clicked[2] = {0, 0};
    GameObject& bar = GameObject::Create("Bar");
    bar.AddComponent<RectTransform>();
    bar.AddComponent<Canvas>();
    MakeButton(bar, "Slot", "first", Vec2(-200.0f, 200.0f), [&clicked] { ++clicked[0]; });
    MakeButton(bar, "Slot", "second", Vec2(200.0f, 200.0f), [&clicked] { ++clicked[1]; });
    // Both forms are clicked once so that the two counters tell them apart: if the rank were
    // ignored, the first button would count 2 and the second 0.
    std::vector<std::string> lines = Run("frames 1\nui-list\nui-click Bar/Slot[2]\nui-click Bar/Slot\nframes 1\n");
    ASSERT_EQ(lines.size(), 1u);
    // The listing adds a rank to the first of the siblings too, although its bare name works for
    // clicking. A button with no namesake, such as Canvas/Buy, is listed without one.
    EXPECT_NE(lines[0].find(R"("path":"Bar/Slot[1]","text":"first")"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(R"("path":"Bar/Slot[2]","text":"second")"), std::string::npos) << lines[0];
    EXPECT_EQ(clicked[1], 1) << "the rank picks the second";
    EXPECT_EQ(clicked[0], 1) << "a bare name still means the first";
}

TEST_F(AppTest, TapWorldPressesTheColliderAtThatWorldPoint) {
    Run("frames 1\ntap-world 0 0.5 4\n");
    TestTappable* box = FindObjectOfType<TestTappable>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->presses, 1);
    Run("tap-world 0 0.5 -4\n");  // open ground
    EXPECT_EQ(box->presses, 1);
}

class AppTouchTest : public AppTest {
protected:
    // The base constructor has finished when this runs, and the test body has not begun, so touch
    // is chosen before the first script line is played.
    AppTouchTest() { UseTouch(); }
};

TEST_F(AppTouchTest, WithTouchClicksAndTapsAreAFinger) {
    EXPECT_TRUE(Device::IsMobile());
    std::vector<std::string> lines = Run("frames 1\ntap-world 0 0.5 4\nui-click Canvas/Buy\nprint coins\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], R"({"coins":90})");
    EXPECT_EQ(FindObjectOfType<TestTappable>()->presses, 1);
    ASSERT_NE(Input::System(), nullptr);
    // A command that fell back to the mouse would still buy the seed and press the box, so the
    // results above cannot show which device was used. The mouse not being present does.
    EXPECT_FALSE(Input::System()->deviceMouse().present) << "the presses were a finger, not the mouse";
}

TEST_F(AppTest, KeyAndMouseCommandsGoThroughTheInputPath) {
    // Keys and buttons stay down from one script to the next until they are let go: LeftShift
    // pressed here is released by the second script. Each script ends with a frame, after which
    // the input state is read.
    Run("key down LeftShift\nmouse move 100 200\nframes 1\n");
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
    EXPECT_EQ(Input::mousePosition(), Vec2(100.0f, 200.0f));
    Run("key up LeftShift\nmouse down R\nframes 1\n");
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
    // The script's R is mouse button 1, the index the game code asks for.
    EXPECT_TRUE(Input::GetMouseButton(1));
    Run("mouse up R\nwheel 2\nframes 1\n");
    EXPECT_FALSE(Input::GetMouseButton(1));
    EXPECT_EQ(Input::mouseScrollDelta().y, 2.0f);
}

/// Shows its target after a number of frames, as a window that opens late would.
class ShowLater : public Component {
public:
    Ref<GameObject> target;
    int frames = 0;
    void Update() override {
        // The count goes on below zero afterwards, so the target is shown once, in the Update that
        // reaches 0. With frames = 90 that is the 90th Update; a start of 0 steps to -1 and shows
        // nothing.
        if (--frames == 0 && target) target->SetActive(true);
    }
};

TEST_F(AppTest, WaitForRunsGameTimeUntilItHoldsAndNoLonger) {
    Run("frames 1\n");
    World& world = launch->runtime().world();
    // Holds at once: no frame runs.
    const uint64_t before = world.clock().frameCount;
    Run("wait-for ui Canvas/Buy 5\nwait-for coins == 100\n");
    EXPECT_EQ(world.clock().frameCount, before);

    // A button that shows up 90 frames later is waited for, then clicked.
    GameObject* buy = world.Find("Canvas/Buy");
    ASSERT_NE(buy, nullptr);
    // The button is hidden through the pointer found beforehand, and the same pointer becomes the
    // target that ShowLater activates again.
    buy->SetActive(false);
    ShowLater& later = GameObject::Create("Later").AddComponent<ShowLater>();
    later.target = buy;
    later.frames = 90;
    int status = -1;
    const uint64_t start = world.clock().frameCount;
    std::vector<std::string> lines =
        Run("wait-for ui Canvas/Buy 10\nui-click Canvas/Buy\nwait-for coins < 100 1\nprint coins\n", &status);
    EXPECT_EQ(status, kScriptOk);
    // 90 frames until the button shows and 2 for the click make 92; the margin of 2 leaves room
    // for where the counts begin and end. At 60 frames a second the wait is about 1.5 s, far
    // inside its limit of 10 s. The wait for the coins should add nothing, as the purchase is
    // already made.
    EXPECT_NEAR(static_cast<double>(world.clock().frameCount - start), 92.0, 2.0) << "the wait, then the click's two frames";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], R"({"coins":90})");
}

TEST_F(AppTest, RestartKeepsTheStoreAndTheInventory) {
    std::vector<std::string> lines = Run(
        "store set-int lucky 7\n"
        "frames 1\n"
        "ui-click Canvas/Buy\n"
        "restart\n"
        "print store lucky\n"
        "print inventory\n"
        "print coins\n"
        "print store test_quits\n");
    ASSERT_EQ(lines.size(), 4u);
    // The first launch counts as a start, so one restart makes 2. All four answers come from the
    // second start and therefore from what the profile kept.
    EXPECT_EQ(launch->starts(), 2);
    EXPECT_EQ(lines[0], R"({"key":"lucky","value":7})");
    EXPECT_EQ(lines[1], R"({"inventory":[{"id":"Carrot Seed","quantity":4,"weight":1.0}],"selected":-1})")
        << "the start items are not given a second time";
    EXPECT_EQ(lines[2], R"({"coins":90})");
    EXPECT_EQ(lines[3], R"({"key":"test_quits","value":1})") << "a restart makes the quit calls";
}

TEST_F(AppTest, KillKeepsOnlyWhatWasWritten) {
    // The frame before the kill is essential: the inventory is written at the end of the frame,
    // and a kill makes no quit call that could still save it. The restart test reads the same
    // test_quits key and finds 1 there.
    std::vector<std::string> lines = Run(
        "ui-click Canvas/Buy\n"
        "store set-int lucky 7\n"
        "frames 1\n"
        "kill\n"
        "print store lucky\n"
        "print inventory\n"
        "print store test_quits\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"key":"lucky","value":7})");
    EXPECT_EQ(lines[1], R"({"inventory":[{"id":"Carrot Seed","quantity":4,"weight":1.0}],"selected":-1})")
        << "the inventory is written at the end of the frame it changed in";
    EXPECT_EQ(lines[2], R"({"key":"test_quits","value":null})") << "a kill makes no quit call";
}

TEST_F(AppTest, ClockAdvanceMovesTheDevicesUtcTime) {
    using namespace std::chrono;
    // The offset is measured against the system clock at each call, so the real time the test
    // takes cancels out. Advances add up: 3600 and then -600 leave 3000.
    const auto ahead = [] { return duration<double>(Device::UtcNow() - system_clock::now()).count(); };
    EXPECT_NEAR(ahead(), 0.0, 1.0);
    Run("clock advance 3600\n");
    EXPECT_NEAR(ahead(), 3600.0, 1.0);
    Run("clock advance -600\n");
    EXPECT_NEAR(ahead(), 3000.0, 1.0);
    // Destroying the runner is what ends the script's hold on the clock; the end of a single Run
    // does not, as the offset kept between the calls above shows.
    runner.reset();
    EXPECT_NEAR(ahead(), 0.0, 1.0) << "the real clock is back once the script is done";
}

class AppGardenTest : public AppTest {
protected:
    // This is set after the base constructor has run, so the fixture must not read plantSeed in
    // that constructor: the seed would then be left out.
    AppGardenTest() { plantSeed = true; }
};

TEST_F(AppGardenTest, GardenAnswerIsTheSaveRecordAndTimeAwayGrowsIt) {
    std::vector<std::string> lines = Run("frames 60\nprint garden\nclock advance 600\nprint garden\n");
    ASSERT_EQ(lines.size(), 2u);
    const std::string seed = R"({"garden":{"timestamp":)";
    EXPECT_EQ(lines[0].substr(0, seed.size()), seed);
    JsonTree before;
    JsonTree after;
    ASSERT_TRUE(before.Parse(lines[0]));
    ASSERT_TRUE(after.Parse(lines[1]));
    // The one seed: the first element of "seeds".
    const auto firstSeed = [](const JsonTree& t) {
        const uint32_t seeds = t.FindMember(t.FindMember(0, "garden"), "seeds");
        EXPECT_EQ(t.At(seeds).length, 1u);
        return seeds + 1;
    };
    const uint32_t seedBefore = firstSeed(before);
    const uint32_t seedAfter = firstSeed(after);
    EXPECT_EQ(before.Text(before.At(before.FindMember(seedBefore, "itemId"))), "Carrot Seed");
    EXPECT_NEAR(NumberAt(before, before.FindMember(before.FindMember(seedBefore, "position"), "x")), 1.5, 1e-6);
    EXPECT_NEAR(NumberAt(before, before.FindMember(seedBefore, "weight")), 0.75, 1e-6);
    // 60 frames of growth (the first frame starts it), then 600 s away.
    const double timerBefore = NumberAt(before, before.FindMember(seedBefore, "timer"));
    // At 60 frames a second, 59 counted frames come to about 0.983 s. The second answer is printed
    // with no frame after the clock moved, so its extra 600 s come from the clock alone.
    EXPECT_NEAR(timerBefore, 59.0 / 60.0, 0.02);
    EXPECT_NEAR(NumberAt(after, after.FindMember(seedAfter, "timer")) - timerBefore, 600.0, 0.01);

    const double stampBefore = NumberAt(before, before.FindMember(before.FindMember(0, "garden"), "timestamp"));
    const double stampAfter = NumberAt(after, after.FindMember(after.FindMember(0, "garden"), "timestamp"));
    // The timestamp has 1e7 units to the second, so 600 s show as a difference of 6e9. The
    // tolerance of a whole second covers real time passing between the two prints.
    EXPECT_NEAR((stampAfter - stampBefore) / 1e7, 600.0, 1.0) << "stamped with the script's clock";
}

TEST_F(AppTest, WalkToHoldsTheKeysTowardThePointInTheCamerasView) {
    // The camera looks along +x, so +x is ahead (W), +z to the left (A), -z to the right (D).
    struct Case {
        float x, z;
        std::set<KeyCode> keys;
    };
    // Every case starts from (2, -3). For example (2, 7) is 10 along +z, which is left and needs A
    // alone, while (9, 4) is 7 along both axes and needs W and A together.
    const Case cases[] = {
        {12.0f, -3.0f, {KeyCode::W}},
        {2.0f, 7.0f, {KeyCode::A}},
        {-8.0f, -3.0f, {KeyCode::S}},
        {2.0f, -13.0f, {KeyCode::D}},
        {9.0f, 4.0f, {KeyCode::W, KeyCode::A}},
    };
    TestWalker* walker = FindObjectOfType<TestWalker>();
    ASSERT_NE(walker, nullptr);
    Transform& player = walker->transform();
    for (const Case& c : cases) {
        player.SetPosition(Vec3(2.0f, 0.0f, -3.0f));
        // The walker is shared by the cases, so the keys of the walk before must be dropped. The
        // set is later compared whole: an extra key fails the case just as a missing one does.
        walker->seen.clear();
        int status = -1;
        Run("walk-to " + std::to_string(c.x) + " " + std::to_string(c.z) + "\nframes 2\n", &status);
        EXPECT_EQ(status, kScriptOk);
        const Vec3 at = player.position();
        // The walk ends within kWalkArrival of the point, not on it. The extra 0.1 allows for
        // movement around the last frames.
        EXPECT_LE(std::hypot(at.x - c.x, at.z - c.z), ScriptRunner::kWalkArrival + 0.1f) << c.x << " " << c.z;
        EXPECT_EQ(walker->seen, c.keys) << c.x << " " << c.z;
        EXPECT_FALSE(Input::GetKey(KeyCode::W) || Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::S) ||
                     Input::GetKey(KeyCode::D))
            << "the keys are let go on arrival";
    }
}

TEST_F(AppTest, WalkToGivesUpAfterTwentySeconds) {
    // A walker without speed never arrives, so the time limit is the only thing that can end the
    // walk.
    FindObjectOfType<TestWalker>()->speed = 0.0f;
    const double start = runtime().world().clock().unscaledTime;
    std::vector<std::string> lines = Run("walk-to 50 50\nprint log\n");
    EXPECT_NEAR(runtime().world().clock().unscaledTime - start, ScriptRunner::kWalkTimeout, 0.02);
    // Giving up is not an error: the script goes on to its next line, whose answer is the only one
    // printed, and the reason is found in the log.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[Script] walk-to stopped"), std::string::npos) << lines[0];
}

TEST_F(AppTest, PrintLogGivesTheLinesSinceTheLastOne) {
    // This takes the lines logged since the launch, so that the next answer holds just the two
    // written below.
    Run("print log\n");
    Log::Debug("first \"quoted\" line");
    Log::Warning("second");
    std::vector<std::string> lines = Run("print log\nprint log\n");
    // The second print finds an empty list because the first one used up the lines. Both levels
    // are listed alike, by their text alone.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"log":["first \"quoted\" line","second"]})");
    EXPECT_EQ(lines[1], R"({"log":[]})");
}

}  // namespace
}  // namespace verdant::test
