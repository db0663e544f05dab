// The game manager on a small game screen run by the real runtime: the plant information panel
// opened by a real tap through the engine, the collect panel, teleports, sounds and the guide line.
#include "core/GameManager.h"
#include "core/PlantTimeLeft.h"
#include "core/ScreenFade.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

/// A growing seed as the panel sees it: tapping it asks the manager to show it.
class FakeSeed : public Component, public IPlantInfoProvider {
public:
    std::string name = "Carrot";
    float duration = 15.0f;
    // 7.4 of 15 seconds is 49.3 %, which the tap test expects to read as "49%".
    float grown = 7.4f;
    std::string PlantName() const override { return name; }
    float GrowDuration() const override { return duration; }
    float Timer() const override { return grown; }
    // Runs while the tap is being handled, so the manager sees the plant being shown and the tap
    // itself in the same stretch of frames. It must not take that tap as the one that closes the
    // panel.
    void OnMouseDown() override { GameManager::Instance->ShowPlantInfo(this); }
};

/// Stands in for the tutorial's line drawer.
class FakeGuideLine : public Component, public IGuideLine {
public:
    Ref<Transform> target;
    void SetPointButton(Transform* t) override { target = t; }
};

// 441 zero samples at 44100 Hz in one channel make 10 ms of silence. The tests tell clips apart by
// name alone.
AudioClipPtr Clip(const char* name) { return AudioClip::Create(name, std::vector<float>(441, 0.0f), 1, 44100); }

// Builds a small scene around one manager: a camera, a canvas with the plant and collect panels, a
// player, a silent audio source and one tappable seed. The runtime and the input are members, so
// they exist before the constructor body starts creating objects.
class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest() {
        Screen::SetSize(1280, 720);
        GameObject& cam = GameObject::Create("Main Camera");
        cam.SetTag("MainCamera");
        camera = &cam.AddComponent<Camera>();
        cam.transform().SetPosition(Vec3(0, 1, -10));

        // Between BeginBuild and EndBuild the manager can be wired up before it starts. The panel
        // has to be assigned by then, because the first test expects it hidden before any frame
        // has run.
        world().BeginBuild();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = canvas.AddChild("PlantInfo");
        panel.AddComponent<RectTransform>().sizeDelta = Vec2(160, 60);
        panel.AddComponent<Image>();
        GameObject& collect = canvas.AddChild("Collect");
        collect.AddComponent<RectTransform>();
        // Starts inactive, so the collect test can tell that ShowCollectPanel switched it on.
        collect.SetActive(false);

        playerObject = &GameObject::Create("Player");
        playerObject->transform().SetPosition(Vec3(3, 0, 4));
        GameObject& root = GameObject::Create("GameManager");
        manager = &root.AddComponent<GameManager>();
        manager->player = playerObject;
        manager->plantInfoPanel = &panel.AddComponent<CanvasGroup>();
        manager->plantNameText = &panel.AddChild("Name").AddComponent<Text>();
        manager->plantProgressText = &panel.AddChild("Progress").AddComponent<Text>();
        manager->collectPanel = &collect;
        manager->panelYOffset = 144.0f;  // 144 / 720 x orthographic size 5 = 1 world unit up
        source = &root.AddComponent<AudioSource>();
        // With automatic play off, plays() holds just the sounds that the code under test asked
        // for.
        source->playOnAwake = false;
        manager->audioSourceForClip = source;
        manager->opsAudioClip = Clip("ops");
        manager->buttonSound = Clip("click");
        manager->buttonSound2 = Clip("buy");
        world().EndBuild();

        GameObject& box = GameObject::Create("Seed");
        // Straight ahead of the camera at (0, 1, -10), so the seed projects to the middle of the
        // 1280 x 720 screen, far from the corner tapped later to close the panel.
        box.transform().SetPosition(Vec3(0, 1, 0));
        box.AddComponent<BoxCollider>();
        seed = &box.AddComponent<FakeSeed>();
    }
    World& world() { return rt.world(); }
    // Drops the depth that WorldToScreenPoint returns, since taps and panel placements are
    // compared in two dimensions.
    Vec2 ScreenPoint(Vec3 p) const {
        Vec3 s = camera->WorldToScreenPoint(p);
        return Vec2(s.x, s.y);
    }
    // Each call also checks that the three group settings agree. A panel that was invisible but
    // still blocked raycasts would swallow taps meant for the scene. An alpha below 1 counts as
    // not shown, and both flags must then be off.
    bool PanelShown() const {
        const CanvasGroup& g = *manager->plantInfoPanel;
        EXPECT_EQ(g.interactable, g.alpha == 1.0f);
        EXPECT_EQ(g.blocksRaycasts, g.alpha == 1.0f);
        return g.alpha == 1.0f;
    }
    const std::vector<PlayRecord>& plays() { return world().GetOrAddService<AudioSystem>().nullBackend()->plays(); }

    // Declaration order matters here: rt is built from options and input from the world of rt, so
    // neither may move above what it uses.
    RuntimeOptions options;  // memory-only store
    Runtime rt{options};
    ScriptedInput input{rt.world()};
    Camera* camera = nullptr;
    GameObject* playerObject = nullptr;
    GameManager* manager = nullptr;
    AudioSource* source = nullptr;
    FakeSeed* seed = nullptr;
};

// Calls a static function, so no runtime is needed. 9.99 of 15 is 66.6 % and must read 67%, which
// rules out cutting off the fraction. Timers outside the range clamp to 0% or 100%, and a duration
// of zero counts as fully grown instead of being divided by.
TEST(GameManagerPercentTest, ShowsTheGrowthAsAWholeClampedPercentage) {
    struct Case {
        float timer, duration;
        const char* text;
    };
    const Case cases[] = {
        {7.4f, 15.0f, "49%"}, {15.0f, 15.0f, "100%"}, {40.0f, 15.0f, "100%"}, {-3.0f, 15.0f, "0%"},
        {0.0f, 15.0f, "0%"},  {7.5f, 15.0f, "50%"},   {9.99f, 15.0f, "67%"},  {5.0f, 0.0f, "100%"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::PercentText(c.timer, c.duration), c.text) << c.timer << "/" << c.duration;
}

// 7.4 of 15 leaves 7.6 seconds, shown as 00:08, and 14.2 leaves 0.8, shown as 00:01, so a plant
// about to ripen does not read 00:00. A timer at or past the duration, or a zero duration, gives
// the ripe text.
TEST(PlantTimeLeftTest, SaysTheWholeSecondsStillToGrowOrThatItIsRipe) {
    struct Case {
        float timer, duration;
        const char* text;
    };
    const Case cases[] = {
        {7.4f, 15.0f, "00:08 left"}, {14.2f, 15.0f, "00:01 left"}, {0.0f, 125.0f, "02:05 left"},
        {15.0f, 15.0f, "Ripe!"},     {40.0f, 15.0f, "Ripe!"},      {5.0f, 0.0f, "Ripe!"},
    };
    for (const Case& c : cases) EXPECT_EQ(PlantTimeLeft::TimeLeftText(c.timer, c.duration), c.text) << c.timer << "/" << c.duration;
}

TEST_F(GameManagerTest, StartsWithThePlantPanelHiddenAndTheRespawnPointWhereThePlayerStood) {
    EXPECT_EQ(GameManager::Instance.Get(), manager);
    EXPECT_FALSE(PanelShown());
    // The instance and the hidden panel are checked before any frame, the respawn point after the
    // first one.
    rt.Step();
    EXPECT_EQ(manager->startPosition, Vec3(3, 0, 4));
}

TEST_F(GameManagerTest, ATapOpensThePanelWhichTheSameTapDoesNotCloseButTheNextOneDoes) {
    rt.Step();
    input.Click(ScreenPoint(seed->transform().position()));
    // Three frames carry the run past the opening tap. If the manager took that same tap as a
    // closing one, the panel would be gone again by the next check.
    rt.Step(3);
    ASSERT_TRUE(PanelShown());
    EXPECT_EQ(manager->plantNameText->text, "Carrot");
    EXPECT_EQ(manager->plantProgressText->text, "49%");

    // 15.5 of 15 clamps to 100%. The text changes without a second ShowPlantInfo call, so the
    // manager has to keep reading the provider while the panel is open.
    seed->grown = 15.5f;  // keeps growing while shown
    rt.Step();
    EXPECT_EQ(manager->plantProgressText->text, "100%");
    // The panel sits one world unit above the seed.
    Vec2 expected = ScreenPoint(Vec3(0, 2, 0));
    Vec2 at = manager->plantInfoPanel->GetComponent<RectTransform>()->placement().origin;
    EXPECT_NEAR(at.x, expected.x, 0.01f);
    EXPECT_NEAR(at.y, expected.y, 0.01f);

    // The corner is well away from the seed's collider, so this tap closes the panel without
    // opening it again through OnMouseDown.
    input.Click(Vec2(5, 5));  // anywhere
    rt.Step(2);
    EXPECT_FALSE(PanelShown());
    // Closing must also forget the plant, not just hide the group.
    EXPECT_EQ(manager->currentPlant.Get(), nullptr);
}

TEST_F(GameManagerTest, ThePanelClosesWhenTheShownPlantIsRemoved) {
    rt.Step();
    // Called directly, without a tap, so removal of the plant is the one thing left that could
    // close the panel.
    manager->ShowPlantInfo(seed);
    rt.Step(2);
    ASSERT_TRUE(PanelShown());
    // The seed is still the manager's current plant at this point. The next frame has to notice
    // that it is gone before asking it for a name or a timer.
    Destroy(seed->gameObject());  // the seed grew into its plant
    rt.Step();
    EXPECT_FALSE(PanelShown());
}

TEST_F(GameManagerTest, NothingToShowIsIgnoredAndASecondPlantSwitchesThePanel) {
    manager->ShowPlantInfo(nullptr);
    EXPECT_FALSE(PanelShown());
    FakeSeed& other = GameObject::Create("Other").AddComponent<FakeSeed>();
    other.name = "Tomato";
    // A negative timer clamps, so the second plant reads 0%, which also differs from the 49% of
    // the first.
    other.grown = -1.0f;
    manager->ShowPlantInfo(seed);
    // No frame runs between the two calls, so the later plant must simply replace the earlier one.
    manager->ShowPlantInfo(&other);
    rt.Step(2);
    EXPECT_EQ(manager->plantNameText->text, "Tomato");
    EXPECT_EQ(manager->plantProgressText->text, "0%");
    // The first seed was replaced as the current plant, so its end must leave the panel alone.
    Destroy(seed->gameObject());
    rt.Step();
    EXPECT_TRUE(PanelShown()) << "only the shown plant's removal closes it";

    manager->plantInfoPanel = nullptr;
    manager->ShowPlantInfo(&other);  // no panel assigned: ignored without harm
    rt.Step();
}

TEST_F(GameManagerTest, TheCollectPanelFollowsItsFruitAndHidingKeepsTheLastFruit) {
    GameObject& fruit = GameObject::Create("Fruit");
    fruit.transform().SetPosition(Vec3(2, 0, 0));
    manager->ShowCollectPanel(true, &fruit.transform());
    rt.Step();
    RectTransform& rect = *manager->collectPanel->GetComponent<RectTransform>();
    EXPECT_TRUE(manager->collectPanel->activeSelf());
    // Just the x coordinate is compared here and below, so this test does not pin down how high
    // above the fruit the panel sits.
    EXPECT_NEAR(rect.placement().origin.x, ScreenPoint(Vec3(2, 1, 0)).x, 0.01f);
    fruit.transform().SetPosition(Vec3(-2, 0, 0));
    rt.Step();
    EXPECT_NEAR(rect.placement().origin.x, ScreenPoint(Vec3(-2, 1, 0)).x, 0.01f);

    Vec2 before = rect.placement().origin;
    // Hiding passes no target, yet collectObj must still point at the fruit afterwards. A null
    // passed along with false may not overwrite it.
    manager->ShowCollectPanel(false, nullptr);
    fruit.transform().SetPosition(Vec3(0, 0, 0));
    rt.Step();
    EXPECT_FALSE(manager->collectPanel->activeSelf());
    EXPECT_EQ(manager->collectObj.Get(), &fruit.transform());
    EXPECT_EQ(rect.placement().origin, before) << "a hidden panel stops following";
}

TEST_F(GameManagerTest, RespawnReturnsToTheStartNotToTheLastTeleport) {
    GameObject& shop = GameObject::Create("SeedsPosition");
    shop.transform().SetPosition(Vec3(-20, 0, 7));
    manager->seedsPosition = &shop.transform();
    // The first frame lets the manager record where the player stands. The teleport comes after
    // it, so Respawn must use the recorded (3, 0, 4) and not the shop's position.
    rt.Step();
    manager->OnClickChangePosition(manager->seedsPosition.Get());
    EXPECT_EQ(playerObject->transform().position(), Vec3(-20, 0, 7));
    manager->Respawn();
    EXPECT_EQ(playerObject->transform().position(), Vec3(3, 0, 4));
    // The teleport and the respawn together make exactly one sound.
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].clip, "ops");
}

TEST_F(GameManagerTest, ARespawnFadesInFromBlack) {
    ScreenFade& fade = ScreenFade::Build(nullptr);
    rt.Step();
    EXPECT_EQ(fade.Opacity(), 0.0f) << "clear until something happens";
    manager->Respawn();
    // No frame has run since Respawn, so the cover must turn fully opaque within the call itself,
    // or the jump would be seen.
    EXPECT_EQ(fade.Opacity(), 1.0f);
    // Lands halfway through the fade, where the opacity should be near the middle. The wide band
    // from 0.2 to 0.8 leaves room for frame steps and for the shape of the fade.
    rt.RunFor(fade.holdSeconds + fade.fadeSeconds / 2);
    EXPECT_GT(fade.Opacity(), 0.2f);
    EXPECT_LT(fade.Opacity(), 0.8f);
    // Half a fade was left, so a whole one runs safely past the end.
    rt.RunFor(fade.fadeSeconds);
    EXPECT_EQ(fade.Opacity(), 0.0f);
    EXPECT_FALSE(fade.cover->gameObject().activeSelf()) << "nothing left over the screen";
}

TEST_F(GameManagerTest, ListedButtonsClickWithTheButtonSoundFromATenthOfASecondOn) {
    GameObject& b = GameObject::Create("Button");
    Button& button = b.AddComponent<Button>();
    // The button joins the list before the first frame, ahead of the delayed step that attaches
    // the sounds.
    manager->btns.push_back(&button);
    rt.Step();
    button.Click();
    EXPECT_TRUE(plays().empty()) << "wired only after 0.1 s";
    rt.RunFor(0.2);
    button.Click();
    manager->OnClickBtnSound2();
    manager->OnClickBtnSound2();  // overlapping sounds are allowed
    // One play comes from the button's second click and two from the direct calls. The early click
    // left none behind.
    ASSERT_EQ(plays().size(), 3u);
    EXPECT_EQ(plays()[0].clip, "click");
    EXPECT_EQ(plays()[1].clip, "buy");
    EXPECT_EQ(plays()[2].clip, "buy");
}

TEST_F(GameManagerTest, TheGuideLineIsShownPointingAtItsTargetAndHidden) {
    GameObject& lineObject = GameObject::Create("GuideLine");
    FakeGuideLine& line = lineObject.AddComponent<FakeGuideLine>();
    // Switched off first, so the later check proves that SetBlackLineStart activates the object as
    // well as passing on the target.
    lineObject.SetActive(false);
    manager->SetBlackLineStart(nullptr);  // no line set: nothing happens
    manager->lineDrawer = &line;
    GameObject& target = GameObject::Create("SellCounter");
    manager->SetBlackLineStart(&target.transform());
    EXPECT_TRUE(lineObject.activeSelf());
    EXPECT_EQ(line.target.Get(), &target.transform());
    manager->SetBlackLineFinish();
    EXPECT_FALSE(lineObject.activeSelf());
}

TEST_F(GameManagerTest, OpensOnlyWebAddressesInTheBrowser) {
    std::vector<std::vector<std::string>> started;
    // Replaces the real opener with one that records the arguments and reports success, so no
    // browser starts.
    Device::SetUrlOpener([&](const std::vector<std::string>& argv) {
        started.push_back(argv);
        return true;
    });
    LogCapture log(true);
    manager->OnClickOpenLink("https://example.com/privacy");
    manager->OnClickOpenLink("file:///etc/passwd");
    manager->OnClickOpenLink("javascript:alert(1)");
    // The opener is global and captures a local vector by reference, so it must be taken out
    // before this test returns.
    Device::SetUrlOpener({});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].back(), "https://example.com/privacy");
    // One warning for each of the two refused schemes, file and javascript.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// Makes its own runtime instead of using the fixture, whose manager would already exist before the
// platform is overridden.
TEST(GameManagerPlatformTest, APhoneGetsTouchControlsAndALinuxDesktopKeepsTheScenesChoice) {
    RuntimeOptions options;
    Runtime rt(options);
    LogCapture log(true);
    Device::SetPlatformOverride(DevicePlatform::Mobile);
    // Added outside a build, so the manager starts up inside this statement while the override is
    // in force. That is why the override can be dropped on the next line.
    GameManager& phone = GameObject::Create("Phone").AddComponent<GameManager>();
    Device::SetPlatformOverride(std::nullopt);
    EXPECT_FALSE(phone.isPC);
    // The logged Russian text means "This is a mobile device".
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "Это мобильное устройство"));

    log.Clear();
    // Holds back the manager's start until isPC has been set, as it would be for an object loaded
    // with a scene. The check after EndBuild then shows that startup left the value alone.
    rt.world().BeginBuild();
    GameManager& desktop = GameObject::Create("Desktop").AddComponent<GameManager>();
    desktop.isPC = false;
    rt.world().EndBuild();
    EXPECT_FALSE(desktop.isPC);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(GameManager::Instance.Get(), &desktop) << "the newest manager wins";
}

}  // namespace
}  // namespace verdant
