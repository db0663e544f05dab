// The tool and decoration shops: where each differs from the seed shop (which goods, the
// isShowShop flag, the price on the buy button, the tool's description, the countdown, the
// analytics event, a tool sold once), one case per shop; and the refusals that cost nothing.
#include "ShopsFixture.h"

#include "core/Notice.h"
#include "core/StringManager.h"
#include "shops/GoodsItemUI.h"
#include "shops/GoodsShop.h"
#include "shops/GoodsShopBuilder.h"

namespace verdant::test {
namespace {

// Checks two goods shops side by side on one small catalogue. The constructor completes that
// catalogue before handing it to MakeInventory, then builds both shops, steps so that they start
// and stock up, and opens their windows. The tests press a row's button or call BuyOne, then
// compare coins, currentStock, the store, the row's texts and the recorded events. Stock is rolled
// at random here, so the tests measure changes or buy until a row is empty instead of expecting a
// fixed count.
class GoodsShopTest : public ShopsTest {
protected:
    GoodsShopTest() {
        auto db = Catalogue();  // seeds, fruits and the shovel
        auto add = [&](ItemCategoryDatabase::List& list, const char* id, ItemCategory category, int price, float chance,
                       bool shown, bool stacks, const char* about) {
            ItemDefinition d;
            d.id = id;
            d.category = category;
            d.priceToBuy = price;
            d.minStock = 1;
            d.maxStock = 2;
            d.spawnChance = chance;
            d.isShowShop = shown;
            d.IsStack = stacks;
            d.aboutItem = about;
            d.rarity = ItemRarity::Rare;
            ItemCategoryDatabase::Append(list, d);
        };
        // The shovel has to be the first tool at this point; the goods appended below come after
        // it.
        db->toolDefinitions.front()->def.priceToBuy = 25;
        db->toolDefinitions.front()->def.minStock = db->toolDefinitions.front()->def.maxStock = 1;
        db->toolDefinitions.front()->def.aboutItem = "Digs.";
        add(db->toolDefinitions, "Pickaxe", ItemCategory::Tool, 40, 100.0f, true, true, "Breaks stones.");
        // With a chance of 100, a missed roll cannot explain why this tool is absent: the
        // isShowShop flag has to be the reason.
        add(db->toolDefinitions, "Secret Tool", ItemCategory::Tool, 1, 100.0f, false, false, "");
        add(db->decorationDefinitions, "Gnome", ItemCategory::Decoration, 30, 100.0f, true, false, "A gnome.");
        // A chance of 0 gives a kind that is listed and yet has no stock.
        add(db->decorationDefinitions, "Arch", ItemCategory::Decoration, 90, 0.0f, true, false, "");
        MakeInventory(db);
        tools = GoodsShopBuilder::BuildToolShop();
        decor = GoodsShopBuilder::BuildDecorShop();
        Step();
        tools->OpenShop();
        decor->OpenShop();
    }
    // Finds a row by its itemId and gives nullptr when the shop does not list the id, so callers
    // assert before they use a row that may be missing.
    GoodsItemUI* Row(GoodsShopManager& shop, const std::string& id) {
        for (Transform* child : shop.contentParent->Children()) {
            auto* row = child->gameObject().GetComponent<GoodsItemUI>();
            if (row && row->itemId == id) return row;
        }
        return nullptr;
    }
    // Reads object names in child order, so a comparison checks the order of the rows and also
    // that each row object is named after its item.
    std::vector<std::string> Listed(GoodsShopManager& shop) {
        std::vector<std::string> ids;
        for (Transform* child : shop.contentParent->Children()) ids.push_back(child->gameObject().name());
        return ids;
    }

    Ref<ToolShopManager> tools;
    Ref<DecorShopManager> decor;
};

TEST_F(GoodsShopTest, EachShopDiffersFromTheSeedShopAsItShould) {
    struct Case {
        const char* shop;
        GoodsShopManager* target;
        std::vector<std::string> listed;  // its goods, in catalogue order, isShowShop off left out
        const char* bought;
        const char* event;
        const char* countdown;
        bool describes;
    };
    const Case cases[] = {
        {"tools", tools.Get(), {"Shovel", "Pickaxe"}, "Pickaxe",
         "shop tool buy one: Pickaxe", "New tools in 02:59", true},
        {"decor", decor.Get(), {"Gnome", "Arch"}, "Gnome",
         "shop decor buy one: Gnome", "New decorations in 02:59", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shop);
        GoodsShopManager& shop = *c.target;
        EXPECT_EQ(Listed(shop), c.listed);
        EXPECT_EQ(shop.currentStock.count("Secret Tool"), 0u) << "no row, no stock, no roll";
        // One more step leaves a little under three minutes, and the countdown shows whole
        // seconds, hence 02:59 and not 03:00.
        Step();
        EXPECT_EQ(shop.timerText->text, c.countdown);

        GoodsItemUI* row = Row(shop, c.bought);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->priceOnButtonText->text, StringManager::FormatMoney(row->price));
        auto* toolRow = dynamic_cast<ToolItemUI*>(row);
        // The row's type tells the shops apart: a tool row is a ToolItemUI with a description
        // text, a decoration row is not.
        EXPECT_EQ(toolRow != nullptr, c.describes);
        if (toolRow) {
            EXPECT_EQ(toolRow->lorText->text, "Breaks stones.");
        }

        Money::SetCoins(1000);
        // The purchase made in the first case is still recorded when the second begins; without
        // the clearing, the exact comparison of event names would fail.
        recorder.Clear();
        // The roll gave 1 or 2 units, so the count is remembered and compared after the purchase.
        const int before = shop.currentStock.at(c.bought);
        row->buyOneButton->onClick.Invoke();
        EXPECT_EQ(Money::Coins(), 1000 - row->price);
        EXPECT_EQ(shop.currentStock.at(c.bought), before - 1);
        EXPECT_TRUE(store->HasItem(c.bought));
        EXPECT_EQ(recorder.Names(), std::vector<std::string>{c.event});
        EXPECT_TRUE(tutorialSteps.empty()) << "no tutorial report";
    }
}

TEST_F(GoodsShopTest, AFailedRollAndTheLastUnitLeaveTheRowOutOfStockWithItsPriceStillOnTheButton) {
    GoodsItemUI* arch = Row(*decor, "Arch");
    ASSERT_NE(arch, nullptr);
    EXPECT_EQ(arch->countText->text, "x0 Stock");
    EXPECT_EQ(arch->priceText->text, "NO STOCK");
    EXPECT_EQ(arch->priceText->color, arch->redColor);
    EXPECT_EQ(arch->priceOnButtonText->text, "90¢");
    EXPECT_FALSE(arch->buyOneButton->interactable());

    Money::SetCoins(1000);
    // Gnome starts with 1 or 2 units at 30, at most 60 coins out of 1000. The coins must cover the
    // whole stock, because a refused purchase would leave the loop below running for ever.
    GoodsItemUI* gnome = Row(*decor, "Gnome");
    while (decor->currentStock.at("Gnome") > 0) gnome->buyOneButton->onClick.Invoke();
    EXPECT_EQ(gnome->priceText->text, "NO STOCK");
    EXPECT_EQ(gnome->priceOnButtonText->text, "30¢");
    EXPECT_FALSE(gnome->buyOneButton->interactable());
}

TEST_F(GoodsShopTest, AToolThatIsNeverUsedUpIsSoldOnceAndRefusalsCostNothing) {
    Money::SetCoins(1000);
    // The shovel goes straight into the store, not through the shop, so the window is opened again
    // before its row is read.
    store->AddItem("Shovel", 1.0f, 1);
    tools->OpenShop();
    GoodsItemUI* shovel = Row(*tools, "Shovel");
    EXPECT_EQ(shovel->priceText->text, "Owned");
    EXPECT_FALSE(shovel->buyOneButton->interactable());
    LogCapture log(true);
    // Called directly, past the disabled button: the shop itself has to refuse, whatever the row
    // shows.
    EXPECT_FALSE(tools->BuyOne("Shovel", 25));
    EXPECT_EQ(Money::Coins(), 1000);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "[Notice] You already have a Shovel"));

    EXPECT_TRUE(tools->BuyOne("Pickaxe", 40));
    EXPECT_FALSE(tools->IsOwned("Pickaxe")) << "pickaxes are used up: sold again and again";

    // 960 coins are left after the pickaxe, enough for each price below, so none of these three
    // refusals can be due to money.
    const int coins = Money::Coins();
    EXPECT_FALSE(tools->BuyOne("Nothing Such", 0)) << "an unknown id";
    EXPECT_FALSE(tools->BuyOne("Gnome", 30)) << "not this shop's goods";
    EXPECT_FALSE(decor->BuyOne("Arch", 90)) << "no stock";
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "[Notice] No stock"));
    EXPECT_EQ(Money::Coins(), coins);
    // One coin short of the price. Gnome has at least one unit, so the coins are the sole reason
    // to refuse.
    Money::SetCoins(29);
    EXPECT_FALSE(decor->BuyOne("Gnome", 30));
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "[Notice] Not enough coins"));
    EXPECT_EQ(Money::Coins(), 29);
    EXPECT_FALSE(store->HasItem("Gnome"));
}

}  // namespace
}  // namespace verdant::test
