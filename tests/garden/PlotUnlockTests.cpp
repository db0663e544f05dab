// Buying a plot: a tap on the locked plot opens the shared panel with its price; confirming with
// enough coins pays, stores the plot and makes it plantable at once and after a restart; every
// refusal costs nothing.
#include "GardenToolsFixture.h"

#include "core/Notice.h"

namespace verdant::test {
namespace {

// Drives a plot purchase through a built tools scene after two warm-up frames. Opening a plot
// makes it the target of the one shared panel, and the panel's confirm and cancel buttons are
// pressed through their onClick events. Outcomes are read from the coins, the plot's flag and
// layer, the stored key PlotUnlocked_YardPlot and the recorded event names. The refusal test calls
// OpenPanel and ConfirmUnlock directly, so the plot's own checks must hold without the panel's
// help.
class PlotTest : public GardenToolsTest {
protected:
    PlotTest() {
        StartRuntime();
        BuildToolsScene();
        Step(2);
    }
    void TapPlot() { Tap(kPlotAt + Vec3(1.0f, 0.5f, 0.0f)); }
    bool Plantable() const { return plot->gameObject().layer() == kPlantableLayer; }
};

TEST_F(PlotTest, ConfirmingWithEnoughCoinsBuysThePlotForGoodAndItCanBePlantedAtOnce) {
    EXPECT_EQ(plot->text->text, "100¢") << "its price floats over it";
    // Exactly the price, the lowest balance that may buy, so the coins must end at 0.
    Money::SetCoins(kPlotPrice);
    TapPlot();
    ASSERT_TRUE(plotPanel->activeSelf());
    EXPECT_EQ(gm->nameTextUnlockable->text, "Expansion");
    EXPECT_EQ(gm->titleTextUnlockable->text, "Buy a plot of garden?");
    EXPECT_EQ(gm->costTextUnlockable->text, "100¢");

    gm->confirmButtonUnlockable->onClick.Invoke();
    Step();
    EXPECT_EQ(Money::Coins(), 0);
    EXPECT_FALSE(plotPanel->activeSelf());
    EXPECT_TRUE(plot->isUnlocked);
    EXPECT_TRUE(Plantable());
    EXPECT_FALSE(plot->blockedVisual) << "the lock and the price label go";
    EXPECT_FALSE(plot->text);
    EXPECT_EQ(settings.GetInt("PlotUnlocked_YardPlot"), 1);
    EXPECT_EQ(recorder.Names(), std::vector<std::string>{"Unlock plot: 3"});

    // Planted at once: the planting ray now finds the bought ground.
    store->AddItem("Tomato Seed", 1.0f, 1);
    Select("Tomato Seed");
    // The same point as TapPlot: with a seed selected and the plot bought, the tap now plants
    // instead of opening the panel.
    Tap(kPlotAt + Vec3(1.0f, 0.5f, 0.0f));
    RunSeconds(3.0);
    EXPECT_EQ(InGarden<SeedGrowth>().size(), 1u);

    Restart();
    EXPECT_TRUE(plot->isUnlocked);
    EXPECT_TRUE(Plantable()) << "bought at every start";
    EXPECT_FALSE(plot->blockedVisual);
    TapPlot();
    EXPECT_FALSE(plotPanel->activeSelf()) << "a bought plot no longer offers itself";
}

TEST_F(PlotTest, RefusalsCostNothing) {
    struct Case {
        const char* what;
        int coins;
        int cost;
        const char* layer;
        bool boughtBefore;
    };
    // Each row breaks one condition and leaves the others good, so its refusal can have only that
    // cause. If the negative price were accepted, paying -5 from 500 would leave 505 coins.
    const Case cases[] = {
        {"one coin short", kPlotPrice - 1, kPlotPrice, "Plantable", false},
        {"a negative price", 500, -5, "Plantable", false},
        {"a layer the game does not have", 500, kPlotPrice, "PlanePlace", false},
        {"a plot already bought", 500, kPlotPrice, "Plantable", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Money::SetCoins(c.coins);
        plot->unlockCost = c.cost;
        plot->plantableLayerName = c.layer;
        plot->isUnlocked = c.boughtBefore;
        recorder.Clear();
        LogCapture quiet(true);
        plot->OpenPanel();
        EXPECT_FALSE(plot->ConfirmUnlock());
        EXPECT_EQ(Money::Coins(), c.coins);
        EXPECT_EQ(settings.GetInt("PlotUnlocked_YardPlot"), 0);
        EXPECT_TRUE(recorder.Names().empty());
        if (!c.boughtBefore) {
            EXPECT_FALSE(Plantable());
        }
    }
    // The last row left the plot marked as bought, so every field is put back and the missing coin
    // is the only reason to refuse.
    plot->isUnlocked = false;
    plot->plantableLayerName = "Plantable";
    plot->unlockCost = kPlotPrice;
    Money::SetCoins(kPlotPrice - 1);
    LogCapture log(true);
    plot->ConfirmUnlock();
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "[Notice] Not enough coins")) << "the player is told why";
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Debug, "Недостаточно монет"));
}

TEST_F(PlotTest, ThePanelAlwaysBuysThePlotOpenedLast) {
    GameObject& otherObject = GameObject::Create("OtherPlot");
    PlotUnlockable& other = otherObject.AddComponent<PlotUnlockable>();
    other.unlockCost = 10;
    Step();
    Money::SetCoins(500);
    plot->OpenPanel();
    // The first plot was opened and cancelled, so a target left over from it would show here:
    // confirming must take 10 from 500 and leave 490, not charge the first plot's price.
    gm->cancelButtonUnlockable->onClick.Invoke();
    EXPECT_FALSE(plotPanel->activeSelf());
    other.OpenPanel();
    gm->confirmButtonUnlockable->onClick.Invoke();
    EXPECT_TRUE(other.isUnlocked);
    EXPECT_FALSE(plot->isUnlocked);
    EXPECT_EQ(Money::Coins(), 490);
}

}  // namespace
}  // namespace verdant::test
