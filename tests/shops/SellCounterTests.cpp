// The sell counter: prices by weight with ties to the even coin, sell all, sell selected, the price
// check, the first-sale tutorial report, and the approach zone opening the window.
#include "ShopsFixture.h"

#include "core/Feedback.h"
#include "core/Notice.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "shops/ShopManager.h"
#include "shops/ShopTrigger.h"
#include "shops/ShopWindowBuilder.h"

#include <cmath>
#include <limits>

namespace verdant::test {
namespace {

// Sells fruit of known weights at the counter and follows each sale into the coins, the store, the
// total, the events and the tutorial report. A test fills the store, calls MakeCounter, which
// builds, starts and usually opens the counter, and then presses its buttons. Selling one item
// depends on a selection that the inventory window and the store both hold, so several tests check
// that the two still agree after an entry is gone. The last test walks bodies through a trigger
// zone, frame by frame, to reach the same window.
class SellCounterTest : public ShopsTest {
protected:
    /// The counter started, and then opened (its buttons take clicks only while it is open).
    ShopManager& MakeCounter(bool open = true) {
        ShopManager* made = ShopWindowBuilder::BuildSellCounter();
        counter = made;
        Step();
        // Tests that look at the closed state, or open the window by another way, pass false.
        if (open) made->OpenSellShop();
        return *made;
    }
    // Gives the text as the counter last wrote it and works nothing out, so a total that was not
    // refreshed shows up as a failure.
    std::string Total() const { return counter->sellInfoText->text; }
    std::string PriceAnswer() const { return counter->selectedItemPriceText->text; }
    void Select(int index) { window->SelectSlot(index); }

    Ref<ShopManager> counter;
};

TEST(SalePrice, WeightTimesPriceRoundsHalfToEvenInSinglePrecision) {
    struct Case {
        float weight;
        int priceToSell;
        int expected;
    };
    // The last rows cover the extremes. 1e9 kg at 1000 would be 1e12, more than an int can hold,
    // so the price stops at the largest int. A weight that is not a number counts as the least
    // weight: 0.1 * 30 = 3.
    const Case cases[] = {
        {2.5f, 5, 12},     // 12.5: the tie goes to the even 12
        {3.5f, 5, 18},     // 17.5: to the even 18
        {1.5f, 5, 8},      // 7.5 -> 8
        {0.5f, 5, 2},      // 2.5 -> 2
        {0.05f, 30, 3},    // below 0.1 kg counts as 0.1
        {0.0f, 30, 3},
        {-2.0f, 30, 3},
        {0.1f, 5, 0},      // 0.1f * 5 is exactly 0.5 in single precision (0.50000001 in double): 0
        {2.0f, 0, 0},
        {2.0f, -4, 0},     // a sale never takes coins
        {1e9f, 1000, std::numeric_limits<int>::max()},
        {std::nanf(""), 30, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.weight << " kg at " << c.priceToSell);
        EXPECT_EQ(ShopManager::SalePrice(c.weight, c.priceToSell), c.expected);
    }
}

TEST_F(SellCounterTest, SellAllPaysEachFruitByWeightAndKeepsEverythingElse) {
    MakeInventory();
    store->AddItem("Carrot Seed", 1.0f, 4);
    AddFruit("Carrot", 2.5f);
    // Carrots bring 5 a kilogram: 12.5 becomes 12 and 17.5 becomes 18, which makes the total of
    // 30.
    AddFruit("Carrot", 3.5f);
    Money::SetCoins(100);
    MakeCounter(false);
    EXPECT_FALSE(counter->sellShopPanel->activeSelf()) << "closed when the counter starts";

    counter->OpenSellShop();
    EXPECT_TRUE(counter->sellShopPanel->activeSelf());
    EXPECT_EQ(Total(), "Total: 30\u00A2");

    ASSERT_TRUE(counter->sellAllButton->Click());
    EXPECT_EQ(Money::Coins(), 130);
    ASSERT_EQ(store->items.size(), 1u);
    EXPECT_EQ(store->items[0]->GetID(), "Carrot Seed");
    EXPECT_EQ(Total(), "Total: 0\u00A2");
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"shop seed sell all"});
    EXPECT_EQ(settings.GetInt("tutor_step_5"), 1);
    EXPECT_EQ(tutorialSteps, std::vector<int>{5});

    Step();  // the store writes the shortened list at the end of the frame
    const std::string stored = settings.GetString(InventoryManager::SAVE_KEY);
    EXPECT_NE(stored.find("\"Carrot Seed\""), std::string::npos) << stored;
    // The closing quote belongs to the search text; without it the seeds, which stay, would match
    // as well.
    EXPECT_EQ(stored.find("\"Carrot\""), std::string::npos) << stored;

    ASSERT_TRUE(counter->cancelSellButton->Click());
    EXPECT_FALSE(counter->sellShopPanel->activeSelf());
}

TEST_F(SellCounterTest, SellAllWithNothingToSellStillLogsAndReportsTheFirstTimeOnly) {
    MakeInventory();
    MakeCounter();
    Money::SetCoins(50);
    // Pressed twice on an empty store: the event is logged each time, while the tutorial step is
    // reported at the first press even though no fruit was sold.
    ASSERT_TRUE(counter->sellAllButton->Click());
    ASSERT_TRUE(counter->sellAllButton->Click());
    EXPECT_EQ(Money::Coins(), 50);
    EXPECT_EQ(Total(), "Total: 0\u00A2");
    EXPECT_EQ(recorder.Count("shop seed sell all"), 2);
    EXPECT_EQ(tutorialSteps, std::vector<int>{5}) << "once, at the first sale action";
    EXPECT_FALSE(counter->CanReportTutorial());
}

TEST_F(SellCounterTest, StoredFlagKeepsTheTutorialQuietOnLaterLaunches) {
    // Stored before the counter is built; the sale below goes through and still reports nothing.
    settings.SetInt("tutor_step_5", 1);
    MakeInventory();
    AddFruit("Carrot", 2.0f);
    MakeCounter();
    EXPECT_FALSE(counter->CanReportTutorial());
    ASSERT_TRUE(counter->sellAllButton->Click());
    EXPECT_TRUE(tutorialSteps.empty());
}

TEST_F(SellCounterTest, SellSelectedEndsTheSelectionWithTheEntrySold) {
    MakeInventory();
    AddFruit("Carrot", 2.5f);
    AddFruit("Tomato", 0.05f);
    store->AddItem("Carrot Seed", 1.0f, 2);
    Money::SetCoins(0);
    MakeCounter();
    Select(0);

    ASSERT_TRUE(counter->sellSelectedButton->Click());
    EXPECT_EQ(Money::Coins(), 12);
    // The tomato moved up into the sold carrot's place; it must not look chosen without being chosen.
    EXPECT_EQ(window->selectedSlotIndex, -1);
    EXPECT_EQ(store->selectedIndex, -1);
    EXPECT_EQ(window->GetSelectedItem(), nullptr);
    EXPECT_EQ(tutorialSteps, std::vector<int>{5});

    // The tomato is entry 0 now and has to be chosen anew. It adds 0.1 * 30 = 3 to the 12 coins.
    Select(0);
    ASSERT_TRUE(counter->sellSelectedButton->Click());
    EXPECT_EQ(Money::Coins(), 15) << "0.05 kg counts as 0.1 kg at 30 a kilogram";

    // With both fruits sold, the seeds have moved up to entry 0.
    Select(0);
    ASSERT_EQ(window->GetSelectedItem()->GetID(), "Carrot Seed");
    LogCapture log(true);
    ASSERT_TRUE(counter->sellSelectedButton->Click());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Choose a fruit to sell.")) << "a seed is not sold";
    EXPECT_EQ(Money::Coins(), 15);
    EXPECT_EQ(store->items.size(), 1u);
    // Two sales, two events: the refused seed logged none.
    EXPECT_EQ(recorder.Count("shop seed sell selected"), 2);
    EXPECT_EQ(Total(), "Total: 0\u00A2");
}

TEST_F(SellCounterTest, SellSelectedFromAFruitStackSellsOneAndKeepsTheStackInHandUntilTheLast) {
    MakeInventory();
    // The two carrots are kept as separate entries with seeds between them, and still the hotbar
    // shows them as one stack.
    AddFruit("Carrot", 2.5f);
    store->AddItem("Carrot Seed", 1.0f, 2);
    AddFruit("Carrot", 1.5f);
    AddFruit("Tomato", 1.0f);
    Money::SetCoins(0);
    MakeCounter();
    Step(2);
    // Finds the visible slot that is first on screen by its sibling index, not by its place in
    // hotbarSlots. It is called again after each sale, because what the first slot shows changes.
    auto stackSlot = [&]() -> SlotItem* {
        for (const Ref<SlotItem>& slot : window->hotbarSlots) {
            if (slot && slot->gameObject().activeSelf() && slot->transform().GetSiblingIndex() == 0) return slot.Get();
        }
        return nullptr;
    };
    ASSERT_TRUE(stackSlot());
    ASSERT_EQ(stackSlot()->countText->text, "x2");
    // The slot's own slotIndex is passed on, and choosing the stack puts its first carrot, the 2.5
    // kg one, in hand.
    window->SelectSlot(stackSlot()->slotIndex);
    ASSERT_EQ(window->GetSelectedItem()->weight, 2.5f);

    ASSERT_TRUE(counter->sellSelectedButton->Click());
    Step(2);
    EXPECT_EQ(Money::Coins(), 12) << "one carrot of 2.5 kg at 5 a kilogram";
    ASSERT_TRUE(window->GetSelectedItem());
    EXPECT_EQ(window->GetSelectedItem()->GetID(), "Carrot") << "the other carrot is in hand";
    // The window and the store must name the very same entry, not merely two carrots.
    EXPECT_EQ(store->GetSelectedItem(), window->GetSelectedItem());
    EXPECT_TRUE(stackSlot()->outline->activeSelf());
    EXPECT_EQ(stackSlot()->quantityText->text, "1.50 kg");

    ASSERT_TRUE(counter->sellSelectedButton->Click());
    Step(2);
    // 1.5 * 5 = 7.5 rounds to 8, and 12 + 8 = 20.
    EXPECT_EQ(Money::Coins(), 20) << "then the 1.5 kg one";
    EXPECT_EQ(window->GetSelectedItem(), nullptr) << "the stack is empty: nothing is in hand";
    EXPECT_EQ(store->selectedIndex, -1);
    // The first slot now stands for entry 0, the seeds. Had the old selection stayed, they would
    // look chosen and be in hand without the player's doing.
    EXPECT_EQ(stackSlot()->slotIndex, 0);
    EXPECT_EQ(store->items[0]->GetID(), "Carrot Seed");
    EXPECT_FALSE(stackSlot()->outline->activeSelf()) << "the seeds slid into the slot unselected";
    EXPECT_EQ(store->items.size(), 2u);
}

TEST_F(SellCounterTest, ASaleFloatsItsTotalFromTheCoinsAndARefusalSaysWhy) {
    World& w = runtime->world();
    // The strip is built before the counter so that its label can take the messages of the
    // refusals below.
    w.BeginBuild();
    GameObject& strip = GameObject::Create("Strip");
    strip.AddComponent<RectTransform>();
    strip.AddComponent<Canvas>();
    Notice& notice = strip.AddComponent<Notice>();
    notice.label = &strip.AddChild("Text").AddComponent<Text>();
    w.EndBuild();
    Feedback& feedback = Feedback::Build(nullptr, nullptr);
    MakeInventory();
    AddFruit("Carrot", 2.5f);
    AddFruit("Carrot", 3.5f);
    MakeCounter();
    Select(0);
    ASSERT_TRUE(counter->checkPriceButton->Click());
    EXPECT_EQ(PriceAnswer(), "Sale price: 12\u00A2");

    ASSERT_TRUE(counter->sellAllButton->Click());
    EXPECT_EQ(PriceAnswer(), "") << "the checked price went with the fruit";
    // Gathers the floating texts by object name. The two fruits, 12 and 18, give a single text
    // with their sum.
    std::vector<std::string> floating;
    for (Text* t : feedback.gameObject().GetComponentsInChildren<Text>()) {
        if (t->gameObject().name() == "SaleGain") floating.push_back(t->text);
    }
    EXPECT_EQ(floating, std::vector<std::string>{"+30\u00A2"});

    ASSERT_TRUE(counter->sellAllButton->Click());
    EXPECT_EQ(notice.Current(), "No fruit to sell");
    // Selling everything also ended the selection made above, so this button has nothing to work
    // on.
    ASSERT_TRUE(counter->sellSelectedButton->Click());
    EXPECT_EQ(notice.Current(), "Choose a fruit to sell");
    // The count stays at the one gain shown earlier, although two more buttons were pressed.
    EXPECT_EQ(feedback.ShownCount(), 1) << "nothing sold, nothing floats";
}

TEST_F(SellCounterTest, NothingSelectedSellsNothing) {
    MakeInventory();
    AddFruit("Carrot", 2.0f);
    MakeCounter();
    LogCapture log(true);
    ASSERT_TRUE(counter->sellSelectedButton->Click());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Choose a fruit to sell."));
    EXPECT_EQ(store->items.size(), 1u);
    EXPECT_TRUE(recorder.Names().empty());
    // A refusal must not use up the one report, or the player's first real sale would go
    // unnoticed.
    EXPECT_TRUE(counter->CanReportTutorial()) << "a refused sale is no sale";
}

TEST_F(SellCounterTest, FruitMissingFromTheCatalogueIsSkippedEverywhere) {
    MakeInventory();
    ItemDefinition stray;  // a fruit the catalogue no longer lists
    stray.id = "Old Melon";
    stray.category = ItemCategory::Fruit;
    stray.priceToSell = 100;
    // AddItem takes an id, which the catalogue does not have, so the entry is put into the list
    // directly. It points at the local record above.
    store->items.push_back(std::make_shared<InventoryItem>(InventoryItem{&stray, 1, 2.0f}));
    AddFruit("Carrot", 2.0f);
    Money::SetCoins(0);
    MakeCounter();
    counter->OpenSellShop();
    // The carrot alone counts, 2 * 5 = 10; the stray fruit would have added 200.
    EXPECT_EQ(Total(), "Total: 10\u00A2");

    // Entry 0 is the stray fruit, because it was put in first.
    Select(0);
    LogCapture log(true);
    ASSERT_TRUE(counter->sellSelectedButton->Click());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No information about the item was found."));
    ASSERT_TRUE(counter->checkPriceButton->Click());
    EXPECT_EQ(PriceAnswer(), "The price is unknown.");

    ASSERT_TRUE(counter->sellAllButton->Click());
    EXPECT_EQ(Money::Coins(), 10);
    ASSERT_EQ(store->items.size(), 1u);
    // Selling everything leaves the unknown fruit where it was, unpaid and not thrown away.
    EXPECT_EQ(store->items[0]->definition, &stray);
    store->items.clear();  // the stray record dies with this test
}

TEST_F(SellCounterTest, PriceCheckAnswersForAnyEntryWithoutSelling) {
    MakeInventory();
    store->AddItem("Carrot Seed", 1.0f, 3);
    AddFruit("Tomato", 1.5f);
    MakeCounter();

    ASSERT_TRUE(counter->checkPriceButton->Click());
    EXPECT_EQ(PriceAnswer(), "The item is not selected.");
    // The tomato is entry 1: 1.5 * 30 = 45.
    Select(1);
    ASSERT_TRUE(counter->checkPriceButton->Click());
    EXPECT_EQ(PriceAnswer(), "Sale price: 45\u00A2");
    Select(0);
    ASSERT_TRUE(counter->checkPriceButton->Click());
    EXPECT_EQ(PriceAnswer(), "Sale price: 7\u00A2") << "the seed's own priceToSell times its weight 1";
    EXPECT_EQ(store->items.size(), 2u);
    // Asking for a price is no sale, so the tutorial report is still to come.
    EXPECT_TRUE(counter->CanReportTutorial());
}

TEST_F(SellCounterTest, ApproachZoneShowsItsButtonOnlyWhileThePlayerIsInside) {
    MakeInventory();
    AddFruit("Carrot", 2.5f);
    MakeCounter(false);
    // A plain pointer for the lambda below to copy, so the zone's button can open the counter
    // without going through the fixture.
    ShopManager* made = counter;
    ShopTrigger* zone = ShopWindowBuilder::BuildApproachZone("SellZone", Vec3(0, 1, 5), Vec3(2, 2, 2),
                                                             counter->sellShopPanel, [made] { made->OpenSellShop(); });
    // Makes a walker that MovePosition alone moves: kinematic, without gravity, and with a sleep
    // threshold of 0 so that it stays awake while it stands still. The tag is what tells the
    // player from the bot.
    auto walker = [](const char* tag) -> Rigidbody& {
        GameObject& go = GameObject::Create(tag);
        go.SetTag(tag);
        // -0.05 is the place the walking formula below gives for i = 0, so the first step is as
        // long as the others.
        go.transform().SetPosition(Vec3(0, 1, -0.05f));
        go.AddComponent<CapsuleCollider>();
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        rb.SetKinematic(true);
        rb.SetUseGravity(false);
        rb.SetSleepThreshold(0.0f);
        return rb;
    };
    Rigidbody& bot = walker("Bot");
    Rigidbody& player = walker("Player");
    Step();
    GameObject& button = *zone->buttonUI;
    EXPECT_FALSE(button.activeSelf());

    // Both walk 0.1 m a physics step along z; the zone spans z 4..6, the capsules are 1 m wide.
    std::vector<bool> shownAt;
    for (int i = 1; i <= 100; ++i) {
        const float z = 0.1f * static_cast<float>(i) - 0.05f;
        bot.MovePosition(Vec3(0, 1, z));
        // The player halts at z 4.95, in the middle of the zone, while the bot goes on and leaves
        // at the far side.
        if (i <= 50) player.MovePosition(Vec3(0, 1, z));
        runtime->RunFrame(Time::fixedDeltaTime());
        shownAt.push_back(button.activeSelf());
        if (i == 30) {
            EXPECT_FALSE(button.activeSelf()) << "the bot alone is inside: no button";
        }
    }
    // Entry i - 1 belongs to step i. Entry 32 is step 33 at z 3.25, where the capsule's front is
    // at 3.75, short of the zone's edge at 4; entry 37 is step 38 at z 3.75, with the front at
    // 4.25.
    EXPECT_TRUE(shownAt[49]) << "the player stopped inside the zone";
    EXPECT_FALSE(shownAt[32]) << "z 3.25: not yet in";
    EXPECT_TRUE(shownAt[37]) << "z 3.75: the capsule's front is in";

    // The bot has walked out by now, and its leaving must not have hidden the button from the
    // player who is still inside.
    ASSERT_TRUE(zone->buttonUI->GetComponent<Button>()->Click());
    EXPECT_TRUE(counter->sellShopPanel->activeSelf());
    EXPECT_FALSE(button.activeSelf()) << "the button hides while the window is open";
    EXPECT_EQ(Total(), "Total: 12\u00A2") << "the scene's open call refreshed the total";

    // Takes the player on from step 51, so the walk continues without a jump and ends at z 9.95,
    // well past the zone's edge at 6.
    for (int i = 51; i <= 100; ++i) {
        player.MovePosition(Vec3(0, 1, 0.1f * static_cast<float>(i) - 0.05f));
        runtime->RunFrame(Time::fixedDeltaTime());
    }
    EXPECT_FALSE(button.activeSelf()) << "the player walked out";
    EXPECT_TRUE(counter->sellShopPanel->activeSelf()) << "leaving does not close the window";
}

}  // namespace
}  // namespace verdant::test
