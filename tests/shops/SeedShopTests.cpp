// The seed shop: stock rolls with chosen random values, rows and their rarity display, buying one
// and buying all with the coin rules, the restock timer on the game clock with its countdown, and
// the first-purchase tutorial report.
#include "ShopsFixture.h"

#include "core/GameManager.h"
#include "core/Notice.h"
#include "platform/audio/Audio.h"
#include "shops/RainbowImage.h"
#include "shops/SeedItemUI.h"
#include "shops/SeedShopManager.h"
#include "shops/ShopWindowBuilder.h"

namespace verdant::test {
namespace {

// Drives the seed shop with queued random values, so that the outcome of a restock is known in
// advance. A test first calls MakeInventory with its catalogue, then MakeShop, which queues the
// rolls, builds and starts the shop and opens its window. Purchases go through the row buttons or
// straight to BuyOne and BuyAll, and their effects are read from the coins, currentStock, the
// store, the row texts, the events and the tutorial steps. A restock replaces the row objects, so
// a row reference taken before it must not be used afterwards.
class SeedShopTest : public ShopsTest {
protected:
    /// The shop, started with rolls queued for its first restock, and its window open.
    SeedShopManager& MakeShop(std::initializer_list<float> firstRolls, float maxSeedToShow = 10.0f) {
        // The rolls have to be queued before the step below, since the shop makes its first
        // restock as it starts. A kind takes one value for its chance and, if that hits, a second
        // for its count.
        Random::QueueRolls(firstRolls);
        SeedShopManager* made = ShopWindowBuilder::BuildSeedShop();
        // Set before the step as well, so that the first restock already keeps to the limit.
        made->maxSeedToShow = maxSeedToShow;
        shop = made;
        Step();
        // A value left over would be taken by the next restock and shift its results, so a
        // miscounted list is caught here.
        EXPECT_EQ(Random::QueuedRollCount(), 0) << "every queued roll was used by the first restock";
        made->OpenShop();
        return *made;
    }
    // Collected anew on each call, in the order shown, so the result follows a restock.
    std::vector<SeedItemUI*> Rows() const {
        std::vector<SeedItemUI*> rows;
        for (Transform* child : shop->contentParent->Children()) rows.push_back(child->gameObject().GetComponent<SeedItemUI>());
        return rows;
    }
    SeedItemUI& Row(size_t i) const { return *Rows().at(i); }
    // Throws for an id without a stock entry, which differs from a listed kind that is out of
    // stock and gives 0.
    int Stock(const std::string& id) const { return shop->currentStock.at(id); }
    // Gives the quantity of the first entry with this id, or 0 if there is none; further entries
    // of the same id are not added up.
    int InventoryCount(const std::string& id) const {
        for (const InventoryItemPtr& e : store->items) {
            if (e->GetID() == id) return e->quantity;
        }
        return 0;
    }
    // Exactly one unit when the chance roll hits, whatever the count roll is; the other fields
    // keep their defaults.
    static ItemDefinition Seed(std::string id) {
        ItemDefinition d;
        d.id = std::move(id);
        d.minStock = d.maxStock = 1;
        return d;
    }

    Ref<SeedShopManager> shop;
};

// The first restock uses six values, two for each of three kinds. The second uses five, because
// Carrot's miss takes no count roll and Tomato and Pumpkin take two each.
TEST_F(SeedShopTest, RestockRollsEachListedKindInCatalogueOrder) {
    MakeInventory(Catalogue({Seed("Pumpkin Seed"), Seed("Corn Seed")}));
    // Carrot: 50 is within its 50 % chance, then 0.99 of 2..5 gives 5. Tomato: 100 % with 1..1.
    // Pumpkin: 0 gives its one unit. Corn is past maxSeedToShow (3.9 counts as 3): no roll at all.
    MakeShop({0.5f, 0.99f, 1.0f, 0.3f, 0.0f, 0.0f}, 3.9f);
    ASSERT_EQ(Rows().size(), 3u);
    // The whole map is compared, so this also shows that Corn has no entry, not even one of 0.
    EXPECT_EQ(shop->currentStock, (std::map<std::string, int, std::less<>>{
                                      {"Carrot Seed", 5}, {"Tomato Seed", 1}, {"Pumpkin Seed", 1}}));
    EXPECT_EQ(Row(0).nameText->text, "Carrot Seed");
    EXPECT_EQ(Row(0).countText->text, "x5 Stock");
    EXPECT_EQ(Row(0).priceText->text, "3\u00A2");
    EXPECT_EQ(Row(0).priceText->color, Row(0).greenColor);
    EXPECT_TRUE(Row(0).buyOneButton->interactable());
    EXPECT_EQ(Row(1).nameText->text, "Tomato Seed");
    EXPECT_EQ(Row(2).nameText->text, "Pumpkin Seed");

    // A second restock in which Carrot's roll just misses: listed, out of stock, buttons off.
    Random::QueueRolls({0.51f, 0.2f, 0.0f, 0.0f, 0.0f});
    // A Ref turns false once its object is destroyed, so it can be asked after the restock, when a
    // plain reference would dangle.
    Ref<SeedItemUI> oldRow(&Row(0));
    shop->RefreshShop();
    EXPECT_FALSE(oldRow) << "rows of the last stock are removed";
    ASSERT_EQ(Rows().size(), 3u);
    SeedItemUI& carrot = Row(0);
    EXPECT_EQ(carrot.nameText->text, "Carrot Seed");
    EXPECT_EQ(Stock("Carrot Seed"), 0);
    EXPECT_EQ(carrot.countText->text, "x0 Stock");
    EXPECT_EQ(carrot.priceText->text, "NO STOCK");
    EXPECT_EQ(carrot.priceText->color, Color(1, 0, 0, 1));
    EXPECT_FALSE(carrot.buyOneButton->interactable());
    EXPECT_FALSE(carrot.buyAllButton->interactable());
    // Click gives false on a disabled button. On an enabled one it gives true even when the shop
    // then refuses the purchase.
    EXPECT_FALSE(carrot.buyAllButton->Click());
}

TEST_F(SeedShopTest, SureChanceAlwaysStocksWithinTheRange) {
    ItemDefinition sure = Seed("Bean Seed");
    sure.spawnChance = 150.0f;
    sure.minStock = 3;
    sure.maxStock = 4;
    MakeInventory(Catalogue({sure}));
    // The first four values serve Carrot and Tomato, the last two are for Bean. With two counts to
    // choose from, 3 plus a plain floor of 1.0 * 2 would be 5, so the top value has to be held at
    // 4.
    MakeShop({0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(Stock("Bean Seed"), 4) << "a roll of 100 still stocks; 1.0 picks the top of 3..4";
    Random::QueueRolls({0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f});
    shop->RefreshShop();
    EXPECT_EQ(Stock("Bean Seed"), 3);
}

TEST_F(SeedShopTest, BuyAllTakesWhatCoinsAndStockAllow) {
    MakeInventory();
    MakeShop({0.1f, 0.99f, 0.0f, 0.0f});  // Carrot Seed: 5 units at 3
    // 10 coins at 3 each pay for 3 of the 5 units: 9 coins go, 1 coin and 2 units stay.
    Money::SetCoins(10);
    ASSERT_TRUE(Row(0).buyAllButton->Click());
    EXPECT_EQ(Money::Coins(), 1);
    EXPECT_EQ(Stock("Carrot Seed"), 2);
    EXPECT_EQ(Row(0).countText->text, "x2 Stock");
    EXPECT_EQ(InventoryCount("Carrot Seed"), 3);
    // One event stands for the whole batch, not one for each unit.
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"shop seed buy all"});
    EXPECT_EQ(tutorialSteps, std::vector<int>{7});
    EXPECT_EQ(settings.GetInt("tutor_step_7"), 1);

    // One coin left: both refusals change nothing.
    EXPECT_FALSE(shop->BuyOne("Carrot Seed", 3));
    EXPECT_EQ(shop->BuyAll("Carrot Seed", 3), 0);
    // The price of 0 rules out a lack of coins, so the missing stock entry has to be the reason.
    EXPECT_FALSE(shop->BuyOne("Parsley Seed", 0)) << "no stock entry for an unlisted id";
    EXPECT_EQ(Money::Coins(), 1);
    EXPECT_EQ(Stock("Carrot Seed"), 2);
    EXPECT_EQ(InventoryCount("Carrot Seed"), 3);
    EXPECT_EQ(recorder.events().size(), 1u);
    EXPECT_EQ(tutorialSteps, std::vector<int>{7});
}

TEST_F(SeedShopTest, BuyingTheLastUnitEmptiesTheRowAtOnce) {
    MakeInventory();
    MakeShop({0.0f, 0.0f, 0.0f, 0.0f});  // Carrot Seed: 2 units; Tomato Seed: 1 unit at 25
    Money::SetCoins(100);
    // The reference stays good through the purchase, since buying updates the row in place and
    // does not rebuild the list.
    SeedItemUI& tomato = Row(1);
    ASSERT_TRUE(tomato.buyOneButton->Click());
    EXPECT_EQ(Money::Coins(), 75);
    EXPECT_EQ(tomato.countText->text, "x0 Stock");
    EXPECT_EQ(tomato.priceText->text, "NO STOCK");
    EXPECT_EQ(tomato.priceText->color, tomato.redColor);
    EXPECT_FALSE(tomato.buyOneButton->interactable());
    EXPECT_FALSE(tomato.buyAllButton->interactable());
    EXPECT_EQ(InventoryCount("Tomato Seed"), 1);
    // Tomato is the first thing bought, so it is entry 0; a bought seed is stored with a weight of
    // 1.
    EXPECT_EQ(store->items[0]->weight, 1.0f);
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"shop seed buy one: Tomato Seed"});
    EXPECT_EQ(tutorialSteps, std::vector<int>{7});

    ASSERT_TRUE(Row(0).buyOneButton->Click());
    EXPECT_EQ(Row(0).countText->text, "x1 Stock");
    EXPECT_EQ(tutorialSteps, std::vector<int>{7}) << "reported once";
}

TEST_F(SeedShopTest, FreeSeedsGoOneAtATime) {
    ItemDefinition free = Seed("Grass Seed");
    free.minStock = free.maxStock = 2;
    MakeInventory(Catalogue({free}));
    // The third pair is for Grass, whose range of 2..2 gives two units.
    MakeShop({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f});
    Money::SetCoins(0);
    // Coins divided by a price of 0 give no count, so BuyAll buys nothing. BuyOne still sells both
    // units with an empty purse, and its third call fails for want of stock.
    EXPECT_EQ(shop->BuyAll("Grass Seed", 0), 0) << "no affordable count at a price of 0";
    EXPECT_TRUE(shop->BuyOne("Grass Seed", 0));
    EXPECT_TRUE(shop->BuyOne("Grass Seed", 0));
    EXPECT_FALSE(shop->BuyOne("Grass Seed", 0));
    EXPECT_EQ(InventoryCount("Grass Seed"), 2);
    EXPECT_EQ(Money::Coins(), 0);
}

TEST_F(SeedShopTest, APurchaseClicksWithThePurchaseSoundARefusalIsSilent) {
    MakeInventory();
    {
        LogCapture quiet(true);
        World& w = runtime->world();
        w.BeginBuild();
        GameObject& root = GameObject::Create("GameManager");
        GameManager& manager = root.AddComponent<GameManager>();
        AudioSource& source = root.AddComponent<AudioSource>();
        // A source that started by itself could add a play that no purchase caused.
        source.playOnAwake = false;
        manager.audioSourceForClip = &source;
        // 441 silent samples at 44100 Hz last 10 ms; the name is what the test looks for among the
        // plays.
        manager.buttonSound2 = AudioClip::Create("buy", std::vector<float>(441, 0.0f), 1, 44100);
        w.EndBuild();
    }
    MakeShop({0.0f, 0.0f, 0.0f, 0.0f});  // Tomato Seed: 1 unit at 25
    // A reference to the live list, so plays made later show up in it.
    const auto& plays = runtime->world().GetOrAddService<AudioSystem>().nullBackend()->plays();
    Money::SetCoins(24);
    // Both clicks get through because the row is in stock and its buttons are enabled; the refusal
    // comes from the shop behind them.
    ASSERT_TRUE(Row(1).buyOneButton->Click());
    ASSERT_TRUE(Row(1).buyAllButton->Click());
    EXPECT_TRUE(plays.empty()) << "24 coins do not buy a 25-coin seed";
    Money::SetCoins(25);
    ASSERT_TRUE(Row(1).buyAllButton->Click());
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0].clip, "buy");
    EXPECT_EQ(Money::Coins(), 0);
}

TEST_F(SeedShopTest, ARefusalSaysWhyAndARestockAwayFromTheShopIsAnnounced) {
    // The notice strip exists before the shop starts, so a message about the first stock would be
    // seen.
    World& w = runtime->world();
    w.BeginBuild();
    GameObject& strip = GameObject::Create("Strip");
    strip.AddComponent<RectTransform>();
    strip.AddComponent<Canvas>();
    Notice& notice = strip.AddComponent<Notice>();
    notice.label = &strip.AddChild("Text").AddComponent<Text>();
    w.EndBuild();
    MakeInventory();
    MakeShop({0.0f, 0.0f, 0.0f, 0.0f});  // Tomato Seed: 1 unit at 25
    EXPECT_EQ(notice.Current(), "") << "the first stock of a run is no news";
    EXPECT_TRUE(Row(1).kindText) << "rows say whether the plant bears again";
    Money::SetCoins(24);
    ASSERT_TRUE(Row(1).buyOneButton->Click());
    EXPECT_EQ(notice.Current(), "Not enough coins");
    Money::SetCoins(100);
    // Takes the only tomato and leaves 75 coins, so the refusal that follows is about stock and
    // not about money.
    ASSERT_TRUE(Row(1).buyOneButton->Click());
    EXPECT_FALSE(shop->BuyAll("Tomato Seed", 25));
    EXPECT_EQ(notice.Current(), "No stock");

    // With the window closed the player cannot see the new rows, which is the case the
    // announcement covers.
    shop->CloseShop();
    Random::QueueRolls({0.0f, 0.0f, 0.0f, 0.0f});
    shop->RefreshShop();
    EXPECT_EQ(notice.Current(), "The seed shop has been restocked!");
}

TEST_F(SeedShopTest, StoredFlagMeansNoTutorialReport) {
    // Stored before the shop is built, as an earlier run would have left it.
    settings.SetInt("tutor_step_7", 1);
    MakeInventory();
    MakeShop({0.0f, 0.0f, 0.0f, 0.0f});
    Money::SetCoins(100);
    EXPECT_FALSE(shop->CanReportTutorial());
    EXPECT_TRUE(shop->BuyOne("Carrot Seed", 3));
    EXPECT_TRUE(tutorialSteps.empty());
}

TEST_F(SeedShopTest, RestocksEveryIntervalOfGameTimeWithACountdown) {
    MakeInventory();
    MakeShop({0.0f, 0.0f, 0.0f, 0.0f});
    shop->CloseShop();  // the timer runs with the window closed too
    // The start is worked out from the shop's own due time, so the marks below do not depend on
    // how long the setup took.
    const float start = shop->NextRefreshTime() - 180.0f;
    GameObject& notice = *shop->refreshText;
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_EQ(shop->timerText->text, "New seeds in 03:00") << "written in the frame the shop started";

    // Quarter-second frames up to within an eighth of a second of t: the countdown reads whole
    // seconds left, the notice goes after 4 s.
    auto runTo = [&](float t) {
        while (Time::time() + 0.125f < t) runtime->RunFrame(0.25);
    };
    runTo(start + 0.5f);
    EXPECT_EQ(shop->timerText->text, "New seeds in 02:59") << "179.5 s left";
    runTo(start + 4.25f);
    EXPECT_FALSE(notice.activeSelf());
    // 180 - 118.5 leaves 61.5 s, cut to 61, which reads 01:01.
    runTo(start + 118.5f);
    EXPECT_EQ(shop->timerText->text, "New seeds in 01:01");

    Ref<SeedItemUI> firstRow(&Row(0));
    // Queued well before the timer fires, because the restock happens inside a frame run by runTo.
    // Tomato's chance of 100 accepts 90, and its range of 1..1 turns the last value into one unit.
    Random::QueueRolls({0.9f, 0.9f, 0.9f});  // Carrot misses (no count roll), Tomato hits
    // A quarter of a second is left: the countdown already reads zero while the old rows still
    // stand.
    runTo(start + 179.75f);
    EXPECT_TRUE(firstRow) << "not yet";
    EXPECT_EQ(shop->timerText->text, "New seeds in 00:00");
    runTo(start + 180.0f);
    EXPECT_FALSE(firstRow) << "restocked at 180 s";
    EXPECT_EQ(Random::QueuedRollCount(), 0);
    EXPECT_EQ(Stock("Carrot Seed"), 0) << "90 misses the 50 % chance";
    EXPECT_EQ(shop->timerText->text, "New seeds in 03:00");
    EXPECT_TRUE(notice.activeSelf());
    EXPECT_GE(Time::time(), start + 180.0f);
    // The next interval counts from the frame that restocked and not from the time it was due, so
    // a late frame moves the later restocks too.
    EXPECT_FLOAT_EQ(shop->NextRefreshTime(), Time::time() + 180.0f) << "a full interval from the restock";

    // At time scale 4 the next restock comes after 45 real seconds.
    Time::SetTimeScale(4.0f);
    Ref<SeedItemUI> secondRow(&Row(0));
    // A quarter-second frame is now one second of game time: 179 frames fall one second short and
    // the next one completes the 180.
    for (int i = 0; i < 179; ++i) runtime->RunFrame(0.25);
    EXPECT_TRUE(secondRow);
    runtime->RunFrame(0.25);
    EXPECT_FALSE(secondRow);
    // The scale belongs to the shared clock and not to this shop, so it is put back to 1.
    Time::SetTimeScale(1.0f);
}

TEST_F(SeedShopTest, RowsShowRarityByNameAndColour) {
    MakeInventory();
    MakeShop({0.0f, 0.0f, 0.0f, 0.0f});
    SeedItemUI& carrot = Row(0);
    EXPECT_EQ(carrot.rarityText->text, "Common");
    EXPECT_EQ(carrot.rarityBackground->color, carrot.commonColor);
    EXPECT_EQ(carrot.rarityBackground->GetComponent<RainbowImage>(), nullptr);

    SeedItemUI& tomato = Row(1);
    EXPECT_EQ(tomato.rarityText->text, "Prismatic");
    RainbowImage* rainbow = tomato.rarityBackground->GetComponent<RainbowImage>();
    ASSERT_NE(rainbow, nullptr);
    EXPECT_EQ(tomato.rarityBackground->color, tomato.prismaticColor) << "until the next frame";
    for (int i = 0; i < 25; ++i) runtime->RunFrame(0.1);  // 2.5 s at 0.1 turns a second: a quarter turn
    EXPECT_NEAR(rainbow->hue, 0.25f, 1e-4f);
    const Color expected = Color::HSVToRGB(rainbow->hue, 1, 1);
    EXPECT_EQ(tomato.rarityBackground->color, expected);
    // 80 frames of 0.1 s add 0.8 of a turn: 0.25 + 0.8 = 1.05, which wraps to 0.05. The tolerance
    // is wider because the rounding of many small steps adds up.
    for (int i = 0; i < 80; ++i) runtime->RunFrame(0.1);
    EXPECT_NEAR(rainbow->hue, 0.05f, 1e-3f) << "wrapped past a full turn";

    // The value 9 lies outside the enumeration and stands for the fallback, which is white.
    const std::pair<ItemRarity, Color> palette[] = {
        {ItemRarity::Common, carrot.commonColor},       {ItemRarity::Uncommon, carrot.uncommonColor},
        {ItemRarity::Rare, carrot.rareColor},           {ItemRarity::Legendary, carrot.legendaryColor},
        {ItemRarity::Mythical, carrot.mythicalColor},   {ItemRarity::Divine, carrot.divineColor},
        {ItemRarity::Prismatic, carrot.prismaticColor}, {static_cast<ItemRarity>(9), Color::white},
    };
    for (const auto& [rarity, colour] : palette) EXPECT_EQ(carrot.GetColorByRarity(rarity), colour);

    // A row for an id the catalogue lacks, with a rarity outside the enumeration.
    GameObject* extra = Instantiate(ShopWindowBuilder::SeedRowTemplate(), shop->contentParent);
    SeedItemUI& odd = *extra->GetComponent<SeedItemUI>();
    // The row is filled by hand, outside a restock, so it shows 3 units while currentStock knows
    // nothing of the id.
    odd.Initialize("Mystery Seed", 3, 4, shop, static_cast<ItemRarity>(9));
    EXPECT_EQ(odd.nameText->text, "Mystery Seed");
    // A rarity without a name is shown as its number.
    EXPECT_EQ(odd.rarityText->text, "9");
    EXPECT_EQ(odd.rarityBackground->color, Color::white);
    EXPECT_FALSE(odd.icon->enabled());
    Money::SetCoins(100);
    // The row's own count keeps the button enabled, so the click reaches the shop, which goes by
    // currentStock and refuses.
    ASSERT_TRUE(odd.buyOneButton->Click());
    EXPECT_EQ(Money::Coins(), 100) << "no stock entry: refused";
    EXPECT_EQ(odd.countText->text, "x3 Stock");
    EXPECT_TRUE(store->items.empty());
}

}  // namespace
}  // namespace verdant::test
