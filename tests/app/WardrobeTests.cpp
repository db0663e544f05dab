// The wardrobe in the real game scene, played headless: buying and wearing outfits and accessories
// against the coin balance, what a first start shows, stored choices that no longer fit, the
// footstep and jump pitch of the outfit named "Labubu" on the recording audio back end, the first
// person view hiding the worn body, and a restart that keeps what the player wears.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "core/Money.h"
#include "core/Notice.h"
#include "customisation/PlayerCustomItem.h"
#include "customisation/PlayerCustomManager.h"
#include "customisation/PlayerInfo.h"
#include "items/HeldItemDisplay.h"
#include "items/InventoryManager.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/render/Render.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "player/CameraController.h"
#include "player/PlayerController.h"
#include "support/ProfilePresets.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

// Outfits and accessories of the shipped list the cases use (index, price).
constexpr int kSprout = 0;          // free, given
// These indices count from 0, while the stored ownership keys count from 1: the Gardener at index
// 1 is kept as owned_player_2.
constexpr int kGardener = 1;        // the start outfit
constexpr int kFarmerJoe = 2;       // 150
constexpr int kChef = 5;            // 600
constexpr int kWizard = 9;          // 1800
constexpr int kLabubu = 20;
constexpr int kGoldenIdol = 52;     // VIP
constexpr int kSkater = 59;         // 550, the first card after the given ones
constexpr int kSunglasses = 1;      // 120
constexpr int kTopHat = 4;          // 450
constexpr int kHalo = 13;           // VIP

class WardrobeTest : public ::testing::Test {
protected:
    WardrobeTest() {
        Screen::SetSize(1280, 720);
        SceneManager::ClearRegistry();
        LaunchOptions o;
        o.profileFolder = folder.Path();
        // The profile must be prepared before the launch is made, since the launch starts on this
        // folder.
        SkipFirstRunGuide(folder.Path());
        o.headless = true;
        o.logToFile = false;
        o.skipStartup = true;
        o.seed = 5;
        // Each object is built on the one before it: the driver plays the launch, and the runner
        // sends script lines through the driver and prints to out.
        launch = std::make_unique<GameLaunch>(o);
        driver = std::make_unique<HeadlessScriptDriver>(*launch);
        runner = std::make_unique<ScriptRunner>(*driver, out);
    }
    ~WardrobeTest() override {
        // Taken down in the reverse order of building, so that nothing refers to an object already
        // gone. Quit comes while the launch still exists.
        runner.reset();
        driver.reset();
        launch->Quit();
        launch.reset();
        SceneManager::ClearRegistry();
        // These events are static and outlive the launch. Listeners left on them would be called
        // in the next test of the same process, after their objects have been destroyed.
        InventoryManager::OnItemSelected.RemoveAllListeners();
        Money::OnCoinsChanged.RemoveAllListeners();
        PlayerCustomManager::OnOpenChanged.RemoveAllListeners();
        Random::ClearQueuedRolls();
        Device::SetPlatformOverride(std::nullopt);
    }

    /// Runs script lines; returns what they printed.
    std::string Run(const std::string& script) {
        // Emptied first so that the result holds this script's answers only. The game itself goes
        // on from where the last script left it.
        out.str("");
        std::istringstream in(script);
        EXPECT_EQ(runner->Run(in), kScriptOk) << out.str();
        return out.str();
    }
    PlayerCustomManager& Wardrobe() {
        // Looked up at each call, because a restart loads the game anew. Tests that restart ask
        // again afterwards and do not keep an earlier reference.
        PlayerCustomManager* w = PlayerCustomManager::Instance.Get();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Activity in the hierarchy counts the parents as well, so a button on a closed window is not
    // shown. An empty reference counts as not shown.
    static bool Shown(const Ref<Button>& b) { return b && b->gameObject().activeInHierarchy(); }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeInHierarchy(); }
    /// The worn body: the one active worn copy.
    GameObject* WornBody() {
        // The search goes on after a match so that a second active copy is reported. The result is
        // null when no body is active.
        GameObject* found = nullptr;
        for (const Ref<GameObject>& body : Wardrobe().playerCustomItemInfos.modelsOnSceneInfos) {
            if (body && body->activeSelf()) {
                EXPECT_EQ(found, nullptr) << "one worn copy at a time";
                found = body.Get();
            }
        }
        return found;
    }
    static int EnabledRenderers(GameObject& go) {
        // Counts the renderers' own enabled switch, which is separate from whether the object is
        // active. The first person test relies on that difference.
        int n = 0;
        for (Renderer* r : go.GetComponentsInChildren<Renderer>()) n += r->enabled() ? 1 : 0;
        return n;
    }
    NullAudioBackend& Audio() { return *launch->runtime().world().GetOrAddService<AudioSystem>().nullBackend(); }

    ::verdant::testing::TempFolder folder;
    // Declared ahead of the runner, which writes to it: members are destroyed in reverse order, so
    // the stream outlives its user.
    std::ostringstream out;
    std::unique_ptr<GameLaunch> launch;
    std::unique_ptr<HeadlessScriptDriver> driver;
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(WardrobeTest, AFirstStartWearsTheStartOutfitShownAsSelected) {
    Run("frames 2\n");
    PlayerCustomManager& w = Wardrobe();
    EXPECT_GE(w.OutfitCount(), 58);
    EXPECT_GE(w.ItemCount(), 13);
    EXPECT_EQ(w.currentPlayer, kGardener);
    EXPECT_EQ(w.currentItem, 0);
    // Keys 1, 2 and 58 stand for the indices 0, 1 and 57. The answer below lists those three and
    // also 50 to 54.
    for (int number : {1, 2, 58}) EXPECT_EQ(settings.GetInt("owned_player_" + std::to_string(number)), 1) << number;
    EXPECT_EQ(Run("print outfit\n"),
              R"({"outfit":{"worn":1,"name":"Gardener","accessory":0,"owned":[0,1,50,51,52,53,54,57]}})" "\n");

    Run("ui-click GameScreenCanvas/WardrobeButton\nframes 2\n");
    ASSERT_TRUE(PlayerCustomManager::IsOpen());
    EXPECT_TRUE(Shown(w.selectedButton)) << "the worn start outfit reads Selected";
    EXPECT_FALSE(Shown(w.buyButton));
    EXPECT_FALSE(Shown(w.selectButton));
    ASSERT_EQ(w.playerCustomItems.size(), static_cast<size_t>(w.OutfitCount()));
    for (int i = 0; i < w.OutfitCount(); ++i) {
        const PlayerCustomItem& card = *w.playerCustomItems[static_cast<size_t>(i)];
        EXPECT_EQ(card.OutlineOn(), i == kGardener) << "card " << i;
        // closeButton serves as the card's lock and must be shown exactly when the outfit is not
        // owned. A card without the button passes as unlocked.
        EXPECT_EQ(Shown(Ref<GameObject>(card.closeButton ? &card.closeButton->gameObject() : nullptr)), !w.IsOwned(i))
            << "the lock of card " << i;
    }
    EXPECT_EQ(w.playerCustomItems[kGardener]->outline->effectColor, w.selectedColor);
    // Only the shown copies are active: the body worn and the one preview on the stand.
    int activePreviews = 0;
    // There are two sets of copies under the same index: models are the previews on the stand,
    // modelsOnSceneInfos the bodies worn in the scene.
    for (const Ref<GameObject>& preview : w.playerCustomItemInfos.models) activePreviews += preview->activeSelf() ? 1 : 0;
    EXPECT_EQ(activePreviews, 1);
    EXPECT_EQ(WornBody(), w.playerCustomItemInfos.modelsOnSceneInfos[kGardener].Get());

    Run("ui-click WardrobeCanvas/CloseButton\nframes 1\n");
    ASSERT_NE(PlayerController::Instance.Get(), nullptr);
    EXPECT_EQ(PlayerController::Instance->animator.Get(), WornBody()->GetComponentInChildren<Animator>())
        << "the worn body's animator is the one the movement drives";
    const Vec3 before = PlayerController::Instance->transform().position();
    // Half a second of walking after the window has closed shows that the controls are given back.
    Run("key down W\nframes 30\nkey up W\nframes 1\n");
    EXPECT_GT(Vec3(PlayerController::Instance->transform().position() - before).Magnitude(), 1.0f) << "the player walks again";
    EXPECT_FALSE(PlayerCustomManager::IsOpen());
    EXPECT_TRUE(launch->runtime().world().Find("GameScreenCanvas")) << "the game screen is back";
    // This asks for activity in the hierarchy, since a preview may keep its own active flag while
    // a parent that is switched off hides it.
    EXPECT_FALSE(w.playerCustomItemInfos.models[kGardener]->activeInHierarchy()) << "the stand is not drawn";
}

TEST_F(WardrobeTest, BuyingTakesThePriceAndAShortPurseChangesNothing) {
    Run("frames 2\nui-click GameScreenCanvas/WardrobeButton\nframes 1\n");
    PlayerCustomManager& w = Wardrobe();
    struct Case {
        const char* what;
        bool accessory;
        int index;
        int coins;
        bool ownedBefore;
        bool acquired;     // owned afterwards and worn
        int coinsAfter;
    };
    // The cases run in order in one game and build on each other. Farmer Joe takes 150 from 1000
    // and leaves 850; the Wizard costs all 1800; when the Chef then fails by one coin, the Wizard
    // must still be the outfit worn.
    const Case cases[] = {
        {"a priced outfit with enough coins", false, kFarmerJoe, 1000, false, true, 850},
        {"a priced outfit with exactly its price", false, kWizard, 1800, false, true, 0},
        {"a priced outfit one coin short", false, kChef, 599, false, false, 599},
        {"an outfit already bought", false, kChef, 20, true, true, 20},
        {"a free outfit with no coins", false, kSprout, 0, true, true, 0},
        {"a VIP outfit with no coins", false, kGoldenIdol, 0, true, true, 0},
        {"a priced accessory with exactly its price", true, kSunglasses, 120, false, true, 0},
        {"a priced accessory short of coins", true, kTopHat, 449, false, false, 449},
        {"a VIP accessory with no coins", true, kHalo, 0, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Chef could not be bought in the case before, so ownership is written straight to the
        // store: index 5 is key 6. The earlier case has ownedBefore false and is not affected.
        if (c.ownedBefore && !c.accessory && c.index == kChef) settings.SetInt("owned_player_6", 1);
        Money::SetCoins(c.coins);
        const int wornBefore = c.accessory ? w.currentItem : w.currentPlayer;
        // A new capture for each case keeps a purchase logged by an earlier case from being
        // counted here.
        LogCapture log(true);
        if (c.accessory) {
            w.LookAtLockedItem(c.index);
        } else {
            w.LookAtLockedOutfit(c.index);
        }
        EXPECT_EQ(Shown(w.buyButton), !c.ownedBefore);
        EXPECT_EQ(Shown(w.selectButton), c.ownedBefore);
        // Owned things are selected, not bought, and that costs nothing: the Chef leaves the 20
        // coins untouched and the VIP pieces work with 0.
        if (c.ownedBefore) {
            w.SelectLookedAt();
        } else {
            w.BuyLookedAt();
        }
        Run("frames 1\n");
        EXPECT_EQ(Money::Coins(), c.coinsAfter);
        const std::string ownedKey = (c.accessory ? "owned_item_" : "owned_player_") + std::to_string(c.index + 1);
        const bool vip = c.accessory ? w.itemCustomItemInfos.isVip[static_cast<size_t>(c.index)]
                                     : w.playerCustomItemInfos.isVip[static_cast<size_t>(c.index)];
        // VIP pieces are owned without a purchase, so no stored key is expected of them either
        // way.
        if (!vip) {
            EXPECT_EQ(settings.GetInt(ownedKey, 0), c.acquired ? 1 : 0);
        }
        const int worn = c.accessory ? w.currentItem : w.currentPlayer;
        EXPECT_EQ(worn, c.acquired ? c.index : wornBefore);
        // The stored choice must agree with what is worn after a refused purchase too. It holds
        // the index from 0, unlike the ownership keys.
        EXPECT_EQ(settings.GetInt(c.accessory ? "item" : "player", -1), worn);
        const std::string event = (c.accessory ? "buy_item_" : "buy_player_") + std::to_string(c.index);
        // Only a real purchase logs the event, not the selection of something owned. Its number is
        // the plain index: Farmer Joe is buy_player_2 but owned_player_3.
        EXPECT_EQ(log.Contains(LogLevel::Debug, "Logged event: " + event), c.acquired && !c.ownedBefore);
        if (!c.acquired) {
            ASSERT_TRUE(Notice::Instance);
            EXPECT_EQ(Notice::Instance->Current(), "Not enough coins");
            EXPECT_TRUE(Shown(w.buyButton)) << "still offered";
        } else {
            EXPECT_TRUE(Shown(w.selectedButton));
            if (!c.accessory) {
                EXPECT_EQ(WornBody(), w.playerCustomItemInfos.modelsOnSceneInfos[static_cast<size_t>(c.index)].Get());
            } else {
                // Every outfit body has its own set of accessories, so the one to check is that of
                // the body worn now. By the first accessory case this is the Golden Idol, index
                // 52, from the case before.
                EXPECT_EQ(w.itemCustomItemInfos.playerInfosOnSceneInfos[static_cast<size_t>(w.currentPlayer)]->Shown(),
                          c.index);
            }
        }
    }
}

TEST_F(WardrobeTest, TheArrowsAndRandomChoiceWearOnlyOwnedOutfits) {
    Run("frames 2\n");
    PlayerCustomManager& w = Wardrobe();
    Run("ui-click GameScreenCanvas/WardrobeButton\nframes 1\n");
    w.LeftRightArrowPlayer(false);  // from 1 to 0, owned
    EXPECT_EQ(w.currentPlayer, kSprout);
    w.LeftRightArrowPlayer(false);  // wraps to the last outfit, not owned: only looked at
    // Looking and wearing part ways here: the stand moves on to the locked outfit while the worn
    // one and the stored choice stay at 0.
    EXPECT_EQ(w.LookedAt(), w.OutfitCount() - 1);
    EXPECT_EQ(w.currentPlayer, kSprout);
    EXPECT_EQ(settings.GetInt("player", -1), kSprout);
    EXPECT_TRUE(Shown(w.buyButton));
    EXPECT_TRUE(w.playerCustomItemInfos.models.back()->activeSelf()) << "the stand shows it";
    w.LeftRightArrowPlayer(true);  // wraps back to 0
    EXPECT_EQ(w.LookedAt(), kSprout);
    // Eight outfits are owned at this point out of 58 or more, so 40 draws from the whole list
    // would almost surely hit one that is not owned.
    for (int i = 0; i < 40; ++i) {
        w.RandomPlayer();
        EXPECT_TRUE(w.IsOwned(w.currentPlayer));
        EXPECT_EQ(settings.GetInt("player", -1), w.currentPlayer);
    }
}

TEST_F(WardrobeTest, StoredChoicesThatNoLongerFitFallBackToTheStartOutfitAndNoAccessory) {
    struct Case {
        int player;
        int item;
    };
    // The pairs cover negative values, the index just past kSkater and kHalo, values far outside,
    // and a pair that exists but is not owned. Both halves of each pair are bad, so both warnings
    // are expected every time.
    const Case cases[] = {{-1, -3}, {60, 14}, {999, 999}, {kWizard, kTopHat} /* never bought */};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.player) + " / " + std::to_string(c.item));
        // The capture must be in place before the restart, because the stored choices are checked,
        // and the warnings written, while the game starts.
        LogCapture log(true);
        const std::string printed =
            Run("store set-int player " + std::to_string(c.player) + "\nstore set-int item " + std::to_string(c.item) +
                "\nrestart\nframes 2\nprint outfit\n");
        EXPECT_NE(printed.find(R"({"outfit":{"worn":1,"name":"Gardener","accessory":0,)"), std::string::npos) << printed;
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[PlayerCustomManager] Stored outfit"));
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[PlayerCustomManager] Stored accessory"));
        EXPECT_EQ(WornBody(), Wardrobe().playerCustomItemInfos.modelsOnSceneInfos[kGardener].Get());
    }
}

TEST_F(WardrobeTest, LabubuStepsAndJumpsHigherThanAnyOtherOutfit) {
    Run("frames 2\n");
    PlayerCustomManager& w = Wardrobe();
    auto lastPitch = [&](const std::string& clip) {
        // The last matching play wins. A clip that was not played gives -1, which no expected
        // pitch equals, so silence fails the test too.
        float pitch = -1.0f;
        for (const PlayRecord& p : Audio().plays()) {
            if (p.clip == clip) pitch = p.pitch;
        }
        return pitch;
    };
    auto walkAndJump = [&] {
        // Dropping the earlier plays makes sure that the pitches come from the outfit worn now and
        // not from the walk before.
        Audio().ClearPlays();
        // W is still held when this script ends, so that the running state can be checked in mid
        // walk. The key is let go and the jump made in a second script.
        Run("frames 90\nkey down W\nframes 20\n");
        EXPECT_TRUE(WornBody()->GetComponentInChildren<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Run"))
            << "the worn outfit runs with the player's clips";
        Run("key up W\nframes 20\nkey press Space\nframes 5\n");
    };
    ASSERT_EQ(w.playerCustomItemInfos.names[kLabubu], "Labubu");
    // The outfit must be owned before it can be chosen by a click on its card, so key 21 is
    // written for index 20.
    settings.SetInt("owned_player_" + std::to_string(kLabubu + 1), 1);
    w.OnClickSelect(kLabubu);
    walkAndJump();
    EXPECT_FLOAT_EQ(lastPitch("Player Steps"), 2.0f);
    EXPECT_FLOAT_EQ(lastPitch("jump"), 1.5f);
    // Going back to the Gardener shows that the raised pitches belong to the outfit and do not
    // stay on the player.
    w.OnClickSelect(kGardener);
    walkAndJump();
    EXPECT_FLOAT_EQ(lastPitch("Player Steps"), 1.0f);
    EXPECT_FLOAT_EQ(lastPitch("jump"), 1.0f);
}

TEST_F(WardrobeTest, FirstPersonHidesTheWornBodyAndAChoiceMadeMeanwhileStaysHidden) {
    Run("frames 2\n");
    PlayerCustomManager& w = Wardrobe();
    CameraController* camera = CameraController::Instance.Get();
    ASSERT_NE(camera, nullptr);
    GameObject* body = WornBody();
    ASSERT_NE(body, nullptr);
    // Kept as the full count for this body, to be compared at the end when it is worn again.
    const int drawn = EnabledRenderers(*body);
    EXPECT_GT(drawn, 15);

    camera->SwitchToFirstPerson();
    Run("frames 2\n");
    EXPECT_EQ(EnabledRenderers(*body), 0);
    EXPECT_TRUE(body->activeSelf()) << "hidden by its renderers: the animator and the hand keep working";
    w.OnClickSelect(kSprout);
    Run("frames 1\n");
    ASSERT_NE(WornBody(), nullptr);
    EXPECT_EQ(EnabledRenderers(*WornBody()), 0) << "a new outfit in first person stays hidden";

    // The same call switches back: a second one leaves first person, and the Sprout chosen
    // meanwhile must now be drawn.
    camera->SwitchToFirstPerson();
    Run("frames 1\n");
    EXPECT_GT(EnabledRenderers(*WornBody()), 15);
    // The Gardener's renderers were turned off in first person and the outfit was changed before
    // they came back on. Wearing it again must restore every one of them, hence the exact count.
    w.OnClickSelect(kGardener);
    EXPECT_EQ(EnabledRenderers(*WornBody()), drawn) << "the earlier body comes back whole";
}

TEST_F(WardrobeTest, TheItemInTheHandMovesToTheNewBody) {
    Run("frames 2\nkey press Alpha1\nframes 2\n");
    HeldItemDisplay* hand = launch->runtime().world().FindObjectOfType<HeldItemDisplay>();
    ASSERT_NE(hand, nullptr);
    ASSERT_TRUE(hand->currentVisual) << "a start item is in the hand";
    Wardrobe().OnClickSelect(kSprout);
    Run("frames 1\n");
    // Read again from the hand, not kept from before the change, so the check holds whether the
    // visual was moved or made anew.
    ASSERT_TRUE(hand->currentVisual);
    EXPECT_TRUE(hand->currentVisual->activeInHierarchy());
    EXPECT_TRUE(hand->currentVisual->transform().IsChildOf(WornBody()->transform())) << "held by the Sprout's hand";
}

TEST_F(WardrobeTest, AnOutfitAndAnAccessoryBoughtWithCoinsAreWornAfterARestart) {
    // Names in the UI count from 1, so Outfit60 is kSkater at index 59 and Accessory2 is
    // kSunglasses at index 1. A click on a card's lock brings the piece up in the detail panel,
    // where BuyButton buys it; the tab has to be changed before an accessory card can be clicked.
    const std::string printed = Run(
        "frames 2\n"
        "store set-int Coins 1000\n"
        "ui-click GameScreenCanvas/WardrobeButton\n"
        "frames 1\n"
        "ui-click WardrobeCanvas/CardsWindow/OutfitPage/Viewport/Content/Outfit60/Lock\n"
        "ui-click WardrobeCanvas/Detail/BuyButton\n"
        "ui-click WardrobeCanvas/CardsWindow/AccessoriesTab\n"
        "frames 1\n"
        "ui-click WardrobeCanvas/CardsWindow/AccessoryPage/Viewport/Content/Accessory2/Lock\n"
        "ui-click WardrobeCanvas/Detail/BuyButton\n"
        "ui-click WardrobeCanvas/CloseButton\n"
        "frames 2\n"
        "restart\n"
        "frames 2\n"
        "print coins\n"
        "print outfit\n");
    // 1000 less 550 for the Skater and 120 for the sunglasses leaves 330.
    EXPECT_NE(printed.find(R"({"coins":330})"), std::string::npos) << printed;
    EXPECT_NE(printed.find(R"({"outfit":{"worn":59,"name":"Skater","accessory":1,)"), std::string::npos) << printed;
    // Fetched only after the script, because the restart in it replaced the game that was running
    // before.
    PlayerCustomManager& w = Wardrobe();
    EXPECT_EQ(WornBody(), w.playerCustomItemInfos.modelsOnSceneInfos[kSkater].Get());
    EXPECT_EQ(w.itemCustomItemInfos.playerInfosOnSceneInfos[kSkater]->Shown(), kSunglasses) << "put on at start";
    EXPECT_FALSE(PlayerCustomManager::IsOpen());
}

}  // namespace
}  // namespace verdant::test
