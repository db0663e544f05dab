// The game screen as the player meets it: teleports, the coin label and gain popup, the panels the
// game manager moves, touch controls against the desktop hint, and that no control covers another
// on the screen shapes the game runs on. Clicks and touches go through the real event system.
#include "content/GameScreen.h"

#include "core/CoinText.h"
#include "core/GameManager.h"
#include "core/Money.h"
#include "core/MoneyManager.h"
#include "core/Notice.h"
#include "garden/SeedCollector.h"
#include "items/InventoryManager.h"
#include "items/InventoryUI.h"
#include "items/ItemCategoryDatabase.h"
#include "items/SlotItem.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "shops/SeedShopManager.h"
#include "shops/ShopManager.h"
#include "support/CatalogueBuilder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

/// A growing thing for the plant information panel.
class FakePlant : public Component, public IPlantInfoProvider {
public:
    std::string PlantName() const override { return "Carrot Seed"; }
    // With the timer at 7.4 of 15 seconds the panel should show 49% (7.4 / 15 = 0.493) and 7.6
    // seconds left. The panel test expects texts worked out from these two numbers, so change them
    // together.
    float GrowDuration() const override { return 15.0f; }
    float Timer() const override { return 7.4f; }
};

// A control as the pointer meets it: rect is the part in screen space that takes taps, and object
// lets the overlap checks tell a parent from a neighbour.
struct Control {
    std::string name;
    Rect rect;
    GameObject* object = nullptr;
};

// The comparisons are strict, so controls that merely touch do not overlap: spans 0 to 100 and 100
// to 200 give 100 < 100, which is false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Runs the game screen in a real runtime. The constructor only creates the runtime; screen, input,
// gm and collector are filled by MakeScene, which a test must call before using them. A test that
// wants a second scene resets input and runtime, makes a new runtime and calls MakeScene again.
class GameScreenTest : public ::testing::Test {
protected:
    GameScreenTest() {
        Screen::SetSize(1280, 720);
        Screen::SetDpi(96.0f);
        RuntimeOptions options;
        options.profileFolder = folder.Path();
        runtime = std::make_unique<Runtime>(options);
    }
    ~GameScreenTest() override {
        // The scripted input was built on the runtime's world, so it goes first. The platform
        // override, screen size and selection listeners are global and would otherwise carry over
        // into the next test.
        input.reset();
        runtime.reset();
        Device::SetPlatformOverride(std::nullopt);
        Screen::SetSize(1280, 720);
        InventoryManager::OnItemSelected.RemoveAllListeners();
    }

    /// The game scene's services and markers, then the screen; touch acts as a phone does.
    void MakeScene(bool touch, GameScreenOptions options = {}) {
        // Set before the scene is built, so manager and screen find a phone from the start.
        // Passing false does not undo an earlier override, so tests that try both modes run
        // desktop first.
        if (touch) Device::SetPlatformOverride(DevicePlatform::Mobile);
        LogCapture quiet(true);
        World& w = runtime->world();
        // The manager's player, camera and markers and the store's catalogue are all assigned
        // before EndBuild closes the scene.
        w.BeginBuild();
        CatalogueBuilder catalogue;
        catalogue.Seed("Carrot Seed", 3).maxStock = 3;
        InventoryManager& store = GameObject::Create("InventoryManager").AddComponent<InventoryManager>();
        store.categoryDatabase = catalogue.Build();

        GameObject& cameraObject = GameObject::Create("Main Camera");
        cameraObject.SetTag("MainCamera");
        // The panel tests project world positions through this camera, so their seed and fruit are
        // placed near the origin it looks at.
        cameraObject.transform().SetPosition(Vec3(0, 6, -10));
        cameraObject.transform().LookAt(Vec3(0, 0, 0));
        Camera& camera = cameraObject.AddComponent<Camera>();

        GameObject& player = GameObject::Create("Player");
        GameManager& manager = GameObject::Create("GameManager").AddComponent<GameManager>();
        manager.player = &player;
        manager.playerCamera = &camera;
        manager.seedsPosition = &Marker("SeedsPosition", Vec3(12, 0, 30));
        manager.gardenPosition = &Marker("GardenPosition", Vec3(-8, 0, -4));
        manager.sellPosition = &Marker("SellPosition", Vec3(25, 0, 2));
        collector = &player.AddComponent<SeedCollector>();
        w.EndBuild();
        gm = &manager;
        for (int i = 0; i < 4; ++i) store.AddItem("Carrot Seed", 1.0f, 1);  // some hotbar slots to tap

        // options is this function's own copy: the callbacks a test put in stay, and only the
        // collector is added.
        options.seedCollector = collector;
        // Built after the scene because it connects its panels to the manager and its collect
        // button to the collector, which must exist by then.
        screen = GameScreen::Build(options);
        input = std::make_unique<ScriptedInput>(w);
        Step(2);
    }

    // The object belongs to the runtime's current world. It can be called after MakeScene too, as
    // the teleport test does to swap a target.
    Transform& Marker(const std::string& name, Vec3 at) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        return go.transform();
    }

    void Step(int frames = 1) { runtime->Step(frames); }
    // Brings the rectangles up to date without running a frame, so a test can measure right after
    // a change while nothing else moves on.
    void Layout() { runtime->world().GetOrAddService<CanvasSystem>().UpdateLayout(); }

    // Screen position of an element's middle, after a fresh layout so that a resize or a newly
    // shown panel is taken into account. The element needs a RectTransform.
    Vec2 Centre(Component& element) {
        Layout();
        return element.GetComponent<RectTransform>()->GetScreenRect().center();
    }
    // Sends the pointer to the element's centre instead of calling its handler, so an element
    // covering that point would take the click. The two frames let the event system deliver it
    // before the test checks the result.
    void Click(Component& element) {
        input->Click(Centre(element));
        Step(2);
    }

    /// Every control the pointer can reach now, with its hit-test rectangle: buttons, joysticks,
    /// inventory slots, and the hotbar, which takes taps between its slots.
    std::vector<Control> ReachableControls() {
        Layout();
        std::vector<UIElement> elements;
        runtime->world().GetOrAddService<CanvasSystem>().CollectElements(elements);
        std::vector<Control> out;
        for (const UIElement& e : elements) {
            // A control counts only if its graphic takes raycasts and its surroundings neither let
            // taps through nor disable it, so controls in a hidden group drop out here.
            if (!e.graphic->raycastTarget || !e.blocksRaycasts || !e.interactable) continue;
            GameObject* go = e.object;
            const bool control = go->GetComponent<Selectable>() || go->GetComponent<Joystick>() ||
                                 go->GetComponent<SlotItem>() || go->name() == "Hotbar";
            // Clipped elements, such as slots in a scrolling list, are cut to the part the clip
            // rectangle leaves visible; otherwise a slot scrolled out of view would seem to cover
            // what lies beyond the list.
            if (control) out.push_back({go->name(), e.clipped ? Clip(e.screenRect, e.clipRect) : e.screenRect, go});
        }
        return out;
    }
    // Intersection of the two rectangles. When they do not meet, the size becomes zero instead of
    // negative: a span of 0 to 10 clipped to 20 to 40 gives x0 = 20 and x1 = 10, so the width is
    // 0.
    static Rect Clip(const Rect& r, const Rect& clip) {
        const float x0 = std::max(r.x, clip.x), y0 = std::max(r.y, clip.y);
        const float x1 = std::min(r.xMax(), clip.xMax()), y1 = std::min(r.yMax(), clip.yMax());
        return Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
    }
    /// Pairs of reachable controls that cover each other (a control inside another is part of it).
    std::vector<std::string> Overlaps() {
        std::vector<Control> controls = ReachableControls();
        std::vector<std::string> out;
        for (size_t i = 0; i < controls.size(); ++i) {
            // Starting at i + 1 visits each pair once and never compares a control with itself.
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const Control& a = controls[i];
                const Control& b = controls[j];
                // Both directions are tested because the list may hold parent and child in either
                // order; a slot inside the hotbar is the usual case.
                if (a.object->transform().IsChildOf(b.object->transform()) ||
                    b.object->transform().IsChildOf(a.object->transform())) {
                    continue;
                }
                if (Overlap(a.rect, b.rect)) out.push_back(a.name + " / " + b.name);
            }
        }
        return out;
    }
    /// Reachable controls outside window that it covers.
    std::vector<std::string> CoveredBy(GameObject& window) {
        // This rectangle is read before ReachableControls refreshes the layout, so the caller must
        // have run a frame or a layout since opening the window.
        const Rect area = window.GetComponent<RectTransform>()->GetScreenRect();
        std::vector<std::string> out;
        for (const Control& c : ReachableControls()) {
            // The window's own buttons and slots lie inside it by design, so only controls from
            // elsewhere are reported.
            if (c.object->transform().IsChildOf(window.transform())) continue;
            if (Overlap(c.rect, area)) out.push_back(c.name);
        }
        return out;
    }

    // Every runtime of a test uses this one folder, so a runtime made anew within a test starts on
    // the profile the earlier one left.
    testing::TempFolder folder;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<ScriptedInput> input;
    GameScreen screen;
    // Both point at objects in the current runtime's world, and each MakeScene call sets them
    // afresh.
    Ref<GameManager> gm;
    Ref<SeedCollector> collector;
};

TEST_F(GameScreenTest, TeleportButtonsMoveThePlayerToTheManagersTargets) {
    MakeScene(false);
    // A target the scene changes after the screen was built still counts: it is read at click time.
    gm->sellPosition = &Marker("SellPositionMoved", Vec3(40, 1, -6));
    struct Case {
        // A pointer to member, so the table names which button to use and the loop reads it from
        // the screen that was built.
        Ref<Button> GameScreen::*button;
        const char* caption;
        Vec3 expected;
    };
    const Case cases[] = {
        {&GameScreen::seedsButton, "Seeds", Vec3(12, 0, 30)},
        {&GameScreen::gardenButton, "Garden", Vec3(-8, 0, -4)},
        {&GameScreen::sellButton, "Sell", Vec3(40, 1, -6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Button* button = (screen.*c.button).Get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetComponentInChildren<Text>()->text, c.caption);
        Click(*button);
        const Vec3 at = gm->player->transform().position();
        // The whole position is compared, height included; the moved sell target has y = 1, so a
        // teleport that kept the player's old height would fail.
        EXPECT_NEAR(Distance(at, c.expected), 0.0f, 1e-4f);
    }
}

TEST_F(GameScreenTest, JumpAndFirstPersonButtonsRunTheirActions) {
    int jumps = 0;
    int views = 0;
    GameScreenOptions options;
    // The counters are captured by reference and must outlive the clicks. Touch mode is needed
    // below because the jump button is active only there.
    options.onJump = [&] { ++jumps; };
    options.onFirstPerson = [&] { ++views; };
    MakeScene(true, options);
    Click(*screen.jumpButton);
    Click(*screen.jumpButton);
    Click(*screen.firstPersonButton);
    EXPECT_EQ(jumps, 2);
    EXPECT_EQ(views, 1);
}

TEST_F(GameScreenTest, CoinLabelFollowsTheBalanceAndGainsShowInThePopup) {
    MakeScene(false);
    EXPECT_EQ(screen.coinText->text, "100¢") << "a new player's balance";
    Money::SetCoins(6842549);
    Step();
    EXPECT_EQ(screen.coinText->text, "6,842,549¢");
    // 6,842,549 less 7,000,000 would be -157,451, yet zero is expected. The gain that follows
    // shows 250,000, which proves the balance itself stopped at zero and not just the label.
    Money::Add(-7000000);
    Step();
    EXPECT_EQ(screen.coinText->text, "0¢");

    ASSERT_EQ(MoneyManager::Instance.Get(), screen.moneyManager.Get());
    MoneyManager::Instance->PlusCoins(250000, true, false, false);
    Step();
    EXPECT_EQ(screen.coinText->text, "250,000¢");
    ASSERT_TRUE(screen.rewardPanel->activeInHierarchy());
    EXPECT_EQ(screen.moneyManager->plusCoinText->text, "250,000¢");
    for (int i = 0; i < MoneyManager::kGainIconCount; ++i) {
        // Exactly one icon may be active, and for a gain of 250,000 it is the one at index 1.
        EXPECT_EQ(screen.moneyManager->plusCoinsImage[static_cast<size_t>(i)]->activeSelf(), i == 1) << "icon " << i;
    }
    Button* ok = screen.rewardPanel->transform().Find("OkButton")->gameObject().GetComponent<Button>();
    Click(*ok);
    EXPECT_FALSE(screen.rewardPanel->activeInHierarchy()) << "the popup's own button closes it";

    MoneyManager::Instance->PlusCoindForDriveUI(40);
    Text* gain = screen.moneyManager->plusCoinForDriveText;
    EXPECT_EQ(gain->text, "+40¢");
    EXPECT_TRUE(gain->gameObject().activeInHierarchy());
    // 150 frames are 2.5 seconds at 60 frames a second, the longest the label may take to
    // disappear.
    Step(150);
    EXPECT_FALSE(gain->gameObject().activeInHierarchy()) << "the gain label goes again after a moment";
}

TEST_F(GameScreenTest, TouchControlsOnlyOnPhonesAndTheKeyHintOnlyOnDesktop) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "desktop");
        if (touch) {
            // The mode is fixed when the scene is built, so the touch pass needs a new runtime.
            // Input is released first because it works on the old world.
            input.reset();
            runtime.reset();
            runtime = std::make_unique<Runtime>(RuntimeOptions{folder.Path()});
        }
        MakeScene(touch);
        EXPECT_EQ(gm->isPC, !touch);
        EXPECT_EQ(screen.controls->touchMode(), touch);
        ASSERT_TRUE(screen.joystick && screen.touchArea && screen.keyHint);
        EXPECT_EQ(screen.joystick->gameObject().activeInHierarchy(), touch);
        EXPECT_EQ(screen.touchArea->gameObject().activeInHierarchy(), touch);
        EXPECT_EQ(screen.jumpButton->gameObject().activeInHierarchy(), touch);
        EXPECT_EQ(screen.keyHint->gameObject().activeInHierarchy(), !touch);
        EXPECT_TRUE(screen.firstPersonButton->gameObject().activeInHierarchy());
    }

    // The touch area covers the right part of the screen but lets every tap through to what is under it.
    const Rect area = screen.touchArea->GetScreenRect();
    // At this size the area must begin at x = 384 or further right, reach the right edge and be
    // taller than 360 pixels.
    EXPECT_GE(area.x, 1280 * 0.3f);
    EXPECT_NEAR(area.xMax(), 1280.0f, 0.5f);
    EXPECT_GT(area.height, 720 * 0.5f);
    auto* events = EventSystem::current();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->RaycastTopmost(area.center()), nullptr) << "the garden under the area stays tappable";
    // The counterpart to the check above: letting taps through must not stop the jump button from
    // getting its own.
    EXPECT_EQ(events->RaycastTopmost(Centre(*screen.jumpButton)), &screen.jumpButton->gameObject());

    // A finger drags the joystick to the right through the event system.
    const Vec2 from = Centre(*screen.joystick);
    // The same finger number goes through begin, move and end, which makes them one drag. Each
    // step gets its own frame so the joystick sees the movement as it would from a real finger.
    input->TouchBegin(3, from);
    Step();
    input->TouchMove(3, from + Vec2(40, 0));
    Step();
    input->TouchMove(3, from + Vec2(120, 0));
    Step();
    EXPECT_GT(screen.joystick->Horizontal(), 0.9f);
    EXPECT_NEAR(screen.joystick->Vertical(), 0.0f, 0.05f);
    input->TouchEnd(3, from + Vec2(120, 0));
    Step();
    // Compared exactly, as a released stick must rest at zero; any remainder would keep the player
    // walking.
    EXPECT_EQ(screen.joystick->Horizontal(), 0.0f);
}

TEST_F(GameScreenTest, NoControlCoversAnotherOnAnyScreenShape) {
    struct Shape {
        int width, height;
    };
    // Two sizes at 16:9, one narrower at 4:3 and one wider at 20:9, so that both crowded and
    // stretched layouts are tried.
    const Shape shapes[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {2400, 1080}};
    for (bool touch : {false, true}) {
        if (touch) {
            input.reset();
            runtime.reset();
            runtime = std::make_unique<Runtime>(RuntimeOptions{folder.Path()});
        }
        MakeScene(touch);
        screen.collectButton->gameObject().SetActive(true);  // as when a ripe fruit is in reach
        collector->collectButton = nullptr;                  // so the collector's search does not hide it again
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(touch ? "touch " : "desktop ") + std::to_string(shape.width) + "x" +
                         std::to_string(shape.height));
            Screen::SetSize(shape.width, shape.height);
            Step(2);
            const std::vector<Control> reachable = ReachableControls();
            // The presence check comes before the overlap check, because a control that vanished
            // or left the reachable list would make an empty overlap list meaningless.
            std::vector<std::string> expected = {"SeedsButton", "GardenButton", "SellButton", "FirstPersonButton",
                                                 "CollectButton", "Hotbar", "InventorySlot(Clone)", "BagButton"};
            if (touch) expected.insert(expected.end(), {"Joystick", "JumpButton"});
            for (const std::string& name : expected) {
                EXPECT_TRUE(std::any_of(reachable.begin(), reachable.end(),
                                        [&](const Control& c) { return c.name == name; }))
                    << name << " is on the screen and reachable";
            }
            // Comparing with an empty list, not just asking whether it is empty, makes a failure
            // print the names of the pairs.
            EXPECT_EQ(Overlaps(), std::vector<std::string>{});

            // Each window opens clear of every control that stays live around it.
            GameObject* windows[] = {screen.inventory->backpackWindow, screen.seedShop->shopPanel,
                                     screen.sellCounter->sellShopPanel, screen.rewardPanel};
            for (GameObject* window : windows) {
                SCOPED_TRACE(window->name());
                window->SetActive(true);
                Step(2);
                // CoveredBy compares outside controls with the whole window area, while Overlaps
                // also finds collisions among the window's own controls.
                EXPECT_EQ(CoveredBy(*window), std::vector<std::string>{});
                EXPECT_EQ(Overlaps(), std::vector<std::string>{});
                // Closed again, with two frames to settle, so the next window is measured against
                // the plain screen and not on top of this one.
                window->SetActive(false);
                Step(2);
            }
        }
        // Restores the size so the touch scene is built at 1280x720 like the desktop one, whatever
        // shape came last.
        Screen::SetSize(1280, 720);
    }
}

TEST_F(GameScreenTest, LabelsAreReadableAndTouchButtonsLargeEnough) {
    MakeScene(true);
    screen.collectButton->gameObject().SetActive(true);
    // The reward panel is reached through its own root canvas, so its labels and buttons are
    // measured along with those of the main canvas.
    for (Canvas* canvas : {screen.canvas.Get(), screen.rewardPanel->transform().root().gameObject().GetComponent<Canvas>()}) {
        ASSERT_NE(canvas, nullptr);
        for (Text* label : canvas->GetComponentsInChildren<Text>(true)) {
            EXPECT_GE(label->ResolvedFontSize(), 20.0f) << label->gameObject().name();
        }
        for (Button* button : canvas->GetComponentsInChildren<Button>(true)) {
            // rect() is the button's own size before canvas scaling, so the limit of 64 does not
            // depend on the window; the check below uses GetScreenRect, which does change with it.
            EXPECT_GE(button->GetComponent<RectTransform>()->rect().height, 64.0f) << button->gameObject().name();
        }
    }
    // The canvas scales with the window: the same button is 1.5 times as tall at 1920x1080.
    const float at720 = screen.jumpButton->GetComponent<RectTransform>()->GetScreenRect().height;
    Screen::SetSize(1920, 1080);
    Layout();
    // 1080 / 720 = 1.5, so a button 80 pixels tall before must now be 120. A layout pass is enough
    // here; no frame has to run.
    EXPECT_NEAR(screen.jumpButton->GetComponent<RectTransform>()->GetScreenRect().height, at720 * 1.5f, 0.5f);
}

TEST_F(GameScreenTest, TheManagersPanelsAndTheCollectButtonAreWired) {
    MakeScene(false);
    // These compare identity: the manager must hold the very objects the screen built, or it would
    // write its texts into something the player never sees.
    EXPECT_EQ(gm->plantInfoPanel.Get(), screen.plantInfoPanel.Get());
    EXPECT_EQ(gm->plantNameText.Get(), screen.plantNameText.Get());
    EXPECT_EQ(gm->plantProgressText.Get(), screen.plantProgressText.Get());
    EXPECT_EQ(gm->collectPanel.Get(), screen.collectPanel.Get());
    EXPECT_GT(gm->panelYOffset, 0.0f);
    EXPECT_EQ(collector->collectButton.Get(), screen.collectButton.Get());
    EXPECT_EQ(collector->gm.Get(), gm.Get());
    for (Button* teleport : {screen.seedsButton.Get(), screen.gardenButton.Get(), screen.sellButton.Get()}) {
        EXPECT_NE(std::find(gm->btns.begin(), gm->btns.end(), Ref<Button>(teleport)), gm->btns.end())
            << "teleports click with the button sound";
    }

    // The information panel starts hidden and lets taps through; a tapped seed shows it over the seed.
    EXPECT_EQ(screen.plantInfoPanel->alpha, 0.0f);
    // Alpha alone says only what is seen; a panel that still blocked raycasts would swallow taps
    // on the garden while invisible.
    EXPECT_FALSE(screen.plantInfoPanel->blocksRaycasts);
    GameObject& seed = GameObject::Create("Seed");
    seed.transform().SetPosition(Vec3(1, 0, 2));
    FakePlant& plant = seed.AddComponent<FakePlant>();
    gm->ShowPlantInfo(&plant);
    Step(2);  // the frame of the tap leaves the panel where it is
    EXPECT_EQ(screen.plantInfoPanel->alpha, 1.0f);
    EXPECT_EQ(screen.plantNameText->text, "Carrot Seed");
    // 7.4 / 15 is 49.3%, shown without the fraction.
    EXPECT_EQ(screen.plantProgressText->text, "49%");
    Text* timeLeft = screen.plantInfoPanel->transform().Find("TimeLeft")->gameObject().GetComponent<Text>();
    EXPECT_EQ(timeLeft->text, "00:08 left") << "7.6 s to go, rounded up";
    Vec2 seedOnScreen;
    ASSERT_TRUE(UIProjection::WorldToScreen(seed.transform().position(), seedOnScreen));
    Layout();
    const Rect panel = screen.plantInfoPanel->GetComponent<RectTransform>()->GetScreenRect();
    // Screen y grows upwards and panel.y is the lower edge, so the whole panel has to be above the
    // seed's point.
    EXPECT_GT(panel.y, seedOnScreen.y) << "the panel floats over the seed, not on it";
    EXPECT_NEAR(panel.center().x, seedOnScreen.x, 4.0f);

    // The collect panel follows the fruit the collector offers.
    GameObject& fruit = GameObject::Create("Fruit");
    fruit.transform().SetPosition(Vec3(-2, 1, 1));
    // The collector is bypassed and the manager called directly, so this covers the panel's
    // placement and not the search for a ripe fruit.
    gm->ShowCollectPanel(true, &fruit.transform());
    Step();
    EXPECT_TRUE(screen.collectPanel->activeInHierarchy());
    Vec2 fruitOnScreen;
    ASSERT_TRUE(UIProjection::WorldToScreen(fruit.transform().position(), fruitOnScreen));
    Layout();
    const Rect prompt = screen.collectPanel->GetComponent<RectTransform>()->GetScreenRect();
    EXPECT_NEAR(prompt.center().x, fruitOnScreen.x, 4.0f) << "the lift is upwards in the world";
    EXPECT_GT(prompt.y, fruitOnScreen.y);
    // Hiding needs no target, and it must take effect at once: no frame runs before the check.
    gm->ShowCollectPanel(false, nullptr);
    EXPECT_FALSE(screen.collectPanel->activeInHierarchy());
}

TEST_F(GameScreenTest, OpenWindowsHideTheSideControls) {
    MakeScene(true);
    // The group sits on the joystick's parent, so one switch governs the controls placed under it.
    CanvasGroup* side = screen.joystick->transform().parent()->gameObject().GetComponent<CanvasGroup>();
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->blocksRaycasts);
    screen.seedShop->OpenShop();
    Step();
    EXPECT_FALSE(side->blocksRaycasts);
    EXPECT_EQ(side->alpha, 0.0f);
    // While the shop is open, the point where the jump button lies must not lead to that button;
    // what is hit instead is left open.
    EXPECT_NE(EventSystem::current()->RaycastTopmost(Centre(*screen.jumpButton)), &screen.jumpButton->gameObject());
    screen.seedShop->CloseShop();
    Step();
    // Closing must restore both values, or the controls would come back visible but dead, or
    // working but unseen.
    EXPECT_TRUE(side->blocksRaycasts);
    EXPECT_EQ(side->alpha, 1.0f);
}


TEST_F(GameScreenTest, ANoticeShowsOverEverythingLetsTapsThroughAndGoesAwayByItself) {
    MakeScene(false);
    ASSERT_TRUE(screen.notice);
    GameObject& strip = *screen.notice->panel.Get();
    EXPECT_FALSE(strip.activeInHierarchy());

    Notice::Show("Not enough coins");
    Step();
    EXPECT_TRUE(strip.activeInHierarchy());
    EXPECT_EQ(screen.notice->label->text, "Not enough coins");
    EXPECT_EQ(screen.notice->Current(), "Not enough coins");
    EXPECT_TRUE(Overlaps().empty()) << "the strip must never catch a tap";

    // A second message replaces the first and starts its time over.
    Step(60);
    Notice::Show("No stock");
    // By now the first message would be 160 frames old, while the second has had only 100, so this
    // is where a timer that was not restarted could show.
    Step(100);
    EXPECT_EQ(screen.notice->Current(), "No stock");
    // Adds up to 220 frames since the second message, about 3.7 seconds, by which time both strip
    // and stored text must be gone.
    Step(120);  // past show and fade time at 60 frames a second
    EXPECT_FALSE(strip.activeInHierarchy());
    EXPECT_TRUE(screen.notice->Current().empty());
}

}  // namespace
}  // namespace verdant::test
