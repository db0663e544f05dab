// Harvesting through the collect button: the nearest ripe fruit within reach, its outline, the
// button shown only while one is in reach, a click, and the hold that takes one fruit per half
// second; unlike a tap it reports no tutorial step and raises no OnHarvest. Also the markers that
// lead a collider to its growing thing.
#include "GardenFixture.h"

#include "core/Feedback.h"
#include "garden/SeedCollector.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"

namespace verdant::test {
namespace {

// Runs the fruit collector in a simulated garden and checks what ends up in the inventory, the
// save count and the tutorial reports. The fixture supplies a game manager and a hidden button,
// the helpers add loose fruits and a player, and stepping the world lets the collector's search
// choose a target and show the button. A test then clicks, holds or taps, and often has to let
// time pass, because the search and the hold work at intervals. Fruits differ in weight, so an
// inventory entry tells which one was taken.
class HarvestTest : public GardenTest {
protected:
    HarvestTest() {
        gm = &MakeGameManager();
        world().BeginBuild();
        GameObject& canvas = GameObject::Create("HudCanvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& buttonObject = canvas.AddChild("CollectButton");
        buttonObject.AddComponent<RectTransform>().sizeDelta = Vec2(200, 200);
        buttonObject.AddComponent<Image>();
        button = &buttonObject.AddComponent<Button>();
        // Starts hidden, so a test that later finds it shown knows the collector did it.
        buttonObject.SetActive(false);
        world().EndBuild();
    }
    /// A loose ripe (or unripe) fruit at a place.
    FruitGrowth& Fruit(Vec3 at, float weight, bool ripe = true) {
        GameObject* go = Instantiate(*tomatoFruit, at, Quat::identity, &garden->transform());
        FruitGrowth& fruit = *go->GetComponent<FruitGrowth>();
        fruit.SetWeight(weight);
        fruit.SetGrowDuration(10.0f);
        // Ripe means the timer has reached the grow duration of 10; a timer of 1 is a tenth of the
        // way there.
        fruit.SetTimer(ripe ? 10.0f : 1.0f);
        return fruit;
    }
    SeedCollector& Collector(Vec3 at = Vec3::zero) {
        world().BeginBuild();
        GameObject& player = GameObject::Create("Player");
        player.transform().SetPosition(at);
        SeedCollector& c = player.AddComponent<SeedCollector>();
        // Assigned before EndBuild, so the collector has its button and manager from the moment it
        // is enabled.
        c.collectButton = button;
        c.gm = gm;
        world().EndBuild();
        return c;
    }
    static bool Outlined(FruitGrowth& f) {
        // An outline that is missing and one that is disabled both count as not outlined.
        Outline* o = f.GetComponent<Outline>();
        return o && o->enabled();
    }
    bool ButtonShown() const { return button->gameObject().activeSelf(); }

    GameManager* gm = nullptr;
    Button* button = nullptr;
};

TEST_F(HarvestTest, TheNearestRipeFruitInReachIsOutlinedAndAClickTakesItWithItsOwnWeight) {
    // The unripe fruit is the closest of the four, so distance alone would pick it. The others are
    // 1.2, 1.9 and 2.5 away, which puts the limit of reach between 1.9 and 2.5.
    FruitGrowth& unripe = Fruit(Vec3(0.5f, 0, 0), 1.0f, false);
    FruitGrowth& near = Fruit(Vec3(1.2f, 0, 0), 0.8f);
    FruitGrowth& far = Fruit(Vec3(0, 0, -1.9f), 1.5f);
    FruitGrowth& outOfReach = Fruit(Vec3(-2.5f, 0, 0), 2.0f);
    int tapHarvests = 0;
    for (FruitGrowth* f : {&near, &far}) f->OnHarvest.AddListener([&] { ++tapHarvests; });
    Collector();
    Step(2);
    ASSERT_TRUE(ButtonShown());
    EXPECT_TRUE(Outlined(near));
    EXPECT_FALSE(Outlined(far));
    EXPECT_FALSE(Outlined(unripe));
    EXPECT_TRUE(gm->collectPanelShow);
    EXPECT_EQ(gm->collectObj.Get(), &near.transform());

    ASSERT_TRUE(button->Click());
    // No frame runs between the click and this check: the fruit is taken inside the click itself.
    EXPECT_TRUE(near.gameObject().IsDestroyed());
    EXPECT_EQ(saves, 1);
    // The next target is found by a search that runs at intervals, not by the click, so time must
    // pass before the outline moves on.
    RunSeconds(0.35);
    EXPECT_TRUE(Outlined(far)) << "the next search outlines the other fruit";
    ASSERT_TRUE(button->Click());
    EXPECT_TRUE(far.gameObject().IsDestroyed());
    RunSeconds(0.35);
    EXPECT_FALSE(ButtonShown()) << "only an unripe fruit and one out of reach are left";
    EXPECT_FALSE(gm->collectPanelShow);
    EXPECT_FALSE(outOfReach.gameObject().IsDestroyed());
    EXPECT_FALSE(unripe.gameObject().IsDestroyed());

    std::vector<InventoryItemPtr> taken = Entries("Tomato");
    // Two entries, not one with a quantity of two, because each fruit keeps its own weight. They
    // stand in the order of picking.
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_FLOAT_EQ(taken[0]->weight, 0.8f);
    EXPECT_FLOAT_EQ(taken[1]->weight, 1.5f);
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(tapHarvests, 0) << "the button raises no OnHarvest";
    EXPECT_TRUE(reports.empty()) << "and reports no tutorial step";
    EXPECT_EQ(settings.GetInt("tutor_step_3"), 0);
}

TEST_F(HarvestTest, APickShowsABurstAndWhatTheFruitWillFetchWhereItWas) {
    Feedback& feedback = Feedback::Build(nullptr, nullptr);
    const Vec3 at(1.0f, 0, 0);
    FruitGrowth& tapped = Fruit(at, 2.0f);
    // Held through a Ref because the fruit is destroyed during the test; the Ref then tests false,
    // where a plain reference would dangle.
    Ref<GameObject> collected(Fruit(Vec3(0, 0, 1.0f), 0.5f).gameObject());
    // Read before the tap, since the fruit is gone when the label is checked.
    const int worth = tapped.SaleWorth();
    ASSERT_GT(worth, 0);
    // The player stands right on the second fruit, while the tapped one is about 1.41 away, so the
    // button is bound to take the second.
    Collector(Vec3(0, 0, 1.0f));
    Step(2);
    tapped.MouseDownEvent();
    ASSERT_TRUE(button->Click());  // the collect button's path shows the same
    Step();
    EXPECT_FALSE(collected) << "taken by the collect button";

    std::vector<Text*> gains;
    for (Text* t : feedback.gameObject().GetComponentsInChildren<Text>()) {
        if (t->gameObject().name() == "HarvestGain") gains.push_back(t);
    }
    ASSERT_EQ(gains.size(), 2u);
    EXPECT_EQ(gains[0]->text, "+" + std::to_string(worth) + "\u00A2");
    EXPECT_EQ(gains[0]->GetComponent<WorldSpaceLabel>()->worldPosition, at);
    int bursts = 0;
    for (ParticleSystem* p : world().FindObjectsOfType<ParticleSystem>()) {
        if (p->gameObject().name() != "HarvestBurst") continue;
        ++bursts;
        EXPECT_GT(p->particleCount(), 0);
    }
    EXPECT_EQ(bursts, 2);
    // Two picks, each with one label and one burst.
    EXPECT_EQ(feedback.ShownCount(), 4);

    // All of it floats away and is gone a moment later.
    RunSeconds(feedback.lifeSeconds + 0.1);
    EXPECT_EQ(feedback.ShownCount(), 0);
    Step();
    EXPECT_TRUE(feedback.gameObject().GetComponentsInChildren<Text>().empty());
}

TEST_F(HarvestTest, AFruitJustOutOfReachKeepsTheButtonHidden) {
    Fruit(Vec3(2.5f, 0, 0), 1.0f);
    Fruit(Vec3(0, 0, 0.8f), 1.0f, false);
    Collector();
    Step(2);
    // The first two steps cover the first search and this wait a later one; the button must stay
    // hidden through both.
    RunSeconds(0.35);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(gm->collectPanelShow);
}

TEST_F(HarvestTest, HoldingTheButtonTakesAFruitHalfASecondAfterThePressAndThenEveryHalfSecond) {
    // Weights rise with distance, so they reveal the order of picking. Three of the four fruits
    // get taken; the one left over keeps the button shown, so that the harvesting can stop only
    // because of the release.
    Fruit(Vec3(0.5f, 0, 0), 1.0f);
    Fruit(Vec3(1.0f, 0, 0), 1.1f);
    Fruit(Vec3(1.5f, 0, 0), 1.2f);
    Fruit(Vec3(1.8f, 0, 0), 1.3f);
    Collector();
    Step(2);
    ASSERT_TRUE(ButtonShown());
    ScriptedInput input(world());
    input.TouchBegin(0, Vec2(640, 360));  // a finger goes down on the button and stays
    Step();
    RunSeconds(0.45);
    EXPECT_TRUE(Entries("Tomato").empty());
    RunSeconds(0.1);
    ASSERT_EQ(Entries("Tomato").size(), 1u);
    EXPECT_FLOAT_EQ(Entries("Tomato")[0]->weight, 1.0f) << "nearest first";
    RunSeconds(0.4);  // 0.95 s after the press
    EXPECT_EQ(Entries("Tomato").size(), 1u);
    RunSeconds(0.1);  // 1.05 s
    ASSERT_EQ(Entries("Tomato").size(), 2u);
    EXPECT_FLOAT_EQ(Entries("Tomato")[1]->weight, 1.1f);
    input.TouchEnd(0, Vec2(640, 360));
    Step();
    EXPECT_EQ(Entries("Tomato").size(), 3u) << "letting go over the button is also a click, which takes one at once";
    // Long enough for a hold still running to take the fourth fruit.
    RunSeconds(1.0);
    EXPECT_EQ(Entries("Tomato").size(), 3u) << "released: the hold ends";
}

TEST_F(HarvestTest, ReleasingBeforeHalfASecondHarvestsNothing) {
    Fruit(Vec3(0.5f, 0, 0), 1.0f);
    SeedCollector& collector = Collector();
    Step(2);
    // Calls the hold directly instead of touching the button, because letting go over the button
    // would also count as a click and take a fruit.
    collector.StartHold();
    RunSeconds(0.4);
    collector.StopHold();
    EXPECT_FALSE(collector.isHolding);
    // Runs well past the half-second mark, where a hold that had not really ended would harvest.
    RunSeconds(1.0);
    EXPECT_TRUE(Entries("Tomato").empty());
}

TEST_F(HarvestTest, AHoldEndsWhenTheLastFruitInReachIsGone) {
    FruitGrowth& only = Fruit(Vec3(0.5f, 0, 0), 1.0f);
    SeedCollector& collector = Collector();
    Step(2);
    collector.StartHold();
    Destroy(only.gameObject());  // dug up, say
    // Enough for a search to notice the loss and hide the button, yet still before the first
    // harvest falls due at 0.5 s.
    RunSeconds(0.35);
    EXPECT_FALSE(ButtonShown());
    RunSeconds(0.3);  // the harvest due at 0.5 s finds the button hidden
    // StopHold was never called; the harvest that came due ended the hold by itself.
    EXPECT_FALSE(collector.isHolding);
    EXPECT_TRUE(Entries("Tomato").empty());
    EXPECT_EQ(saves, 0);
}

TEST_F(HarvestTest, ACollectedSlotFruitIsReplacedAfterTheRespawnInterval) {
    GameObject* plantObject = Instantiate(*tomatoPlant, Vec3(0, -1, 0), Quat::identity, &garden->transform());
    FruitPlantSpawner& plant = *plantObject->GetComponent<FruitPlantSpawner>();
    Step();
    for (int i = 0; i < 3; ++i) plant.SpawnFruit(i, 100.0f, 1.0f);
    Collector();
    Step(2);
    RunSeconds(0.35);  // the fruits ripened after the first search
    ASSERT_TRUE(ButtonShown());
    FruitGrowth* first = gm->collectObj->gameObject().GetComponent<FruitGrowth>();
    int slot = -1;
    for (int i = 0; i < 3; ++i) {
        // Which slot lies nearest is not assumed: the slot is found by comparing its fruit with
        // the collector's current target.
        if (plant.states[i].instance.Get() == first) slot = i;
    }
    // Stops the test here if no slot matched, because -1 would index outside the states.
    ASSERT_GE(slot, 0);
    button->Click();
    EXPECT_EQ(plant.states[slot].instance.Get(), nullptr) << "the slot sees its fruit gone";
    // 9.9 s and then 0.2 s more bracket a respawn interval of ten seconds.
    RunSeconds(9.9);
    EXPECT_EQ(plant.states[slot].instance.Get(), nullptr);
    RunSeconds(0.2);
    EXPECT_NE(plant.states[slot].instance.Get(), nullptr);
}

TEST_F(HarvestTest, MarkersFindTheirTargetUpToThreeLevelsAboveAndPassATapOn) {
    world().BeginBuild();
    GameObject& top = GameObject::Create("Top");
    SeedGrowth& seed = top.AddComponent<SeedGrowth>();
    seed.itemId = "Tomato Seed";
    // C lies three levels below Top, and D, added next, lies four below.
    GameObject& three = top.AddChild("A").AddChild("B").AddChild("C");
    SeedInfo& reaches = three.AddComponent<SeedInfo>();
    GameObject& four = three.AddChild("D");
    SeedInfo& tooDeep = four.AddComponent<SeedInfo>();
    world().EndBuild();
    // No step has run since EndBuild, so the marker looks up its target while being woken.
    EXPECT_EQ(reaches.seedGrowth.Get(), &seed);
    EXPECT_EQ(tooDeep.seedGrowth.Get(), nullptr);

    FruitGrowth& fruit = Fruit(Vec3(3, 0, 3), 0.9f);
    FruitInfo* marker = fruit.GetComponent<FruitInfo>();
    ASSERT_EQ(marker->fruitGrowth.Get(), &fruit);
    int tapHarvests = 0;
    fruit.OnHarvest.AddListener([&] { ++tapHarvests; });
    // A tap through the marker takes the fruit's own path, which raises OnHarvest and reports step
    // 3, unlike the collect button.
    marker->OnMouseDown();
    EXPECT_EQ(tapHarvests, 1);
    EXPECT_EQ(reports, std::vector<int>{3});
    EXPECT_EQ(Entries("Tomato").size(), 1u);
}

}  // namespace
}  // namespace verdant::test
