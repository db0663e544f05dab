// The item in the player's hand, run by the real runtime: selections announced by the real store
// over the test catalogue, hand models made from registered templates at a small player's hold point.
#include "ItemsFixture.h"

#include "core/GameManager.h"
#include "items/HeldItemDisplay.h"
#include "items/HeldItemOffset.h"
#include "items/HoldPoint.h"
#include "platform/physics/Physics.h"

namespace verdant::test {
namespace {

// Selecting an entry in the store announces it, and the display answers within the same call by
// dropping the old hand model and making a new one under the hold point. That is why most tests
// look at the model straight after Select, without a Step. Only a selection whose entry vanishes
// without an announcement is noticed by the display's own frame update. The layer number here is
// given to the hand alone, so finding it on a model shows that it was passed on.
constexpr int kHandLayer = 9;

class HeldItemTest : public ItemsTest {
protected:
    HeldItemTest() {
        // Hand models as the catalogue's templates would make them.
        AddTemplate("Carrot Fruit", [](GameObject& root) {
            root.AddComponent<SphereCollider>();  // a fruit keeps its collider
            auto& offset = root.AddComponent<HeldItemOffset>();
            offset.localPosition = Vec3(0.1f, 0.2f, 0.3f);
            offset.localEulerAngles = Vec3(0.0f, 90.0f, 0.0f);
            offset.overrideScale = true;           // carried, never applied
            offset.localScale = Vec3(3.0f, 3.0f, 3.0f);
        });
        AddTemplate("Bench", [](GameObject& root) {
            root.AddChild("Seat").AddComponent<BoxCollider>();
            root.AddChild("Back").AddComponent<BoxCollider>();
        });
        AddTemplate("Shovel", [](GameObject& root) { root.AddChild("Blade").AddComponent<BoxCollider>(); });

        World& w = runtime->world();
        w.BeginBuild();
        GameObject& player = GameObject::Create("Player");
        player.transform().SetPosition(Vec3(2.0f, 0.0f, 3.0f));
        // The player stands away from the origin and is turned, so a model placed in world
        // coordinates instead of the hand's would miss its expected place and rotation.
        player.transform().SetRotation(Euler(0.0f, 45.0f, 0.0f));
        hand = &player.AddChild("Hand");
        hand->SetLayer(kHandLayer);
        hand->transform().SetLocalPosition(Vec3(0.3f, 1.0f, 0.2f));
        hand->AddComponent<HoldPoint>();
        display = &player.AddComponent<HeldItemDisplay>();
        GameObject& manager = GameObject::Create("GameManager");
        // The manager's player reference is set before EndBuild, and the closing Step gives the
        // components a frame before any test selects something.
        manager.AddComponent<GameManager>().player = &player;
        w.EndBuild();
        store = MakeStore();
        Step();
    }

    // Adds the item and selects the first entry matching both id and weight, since one test may
    // hold several carrots of different weights. The exact float comparison works because the same
    // value was just passed to AddItem. Returns the index, so that a test can announce the same
    // entry again, or -1 after recording a failure.
    int Select(const char* id, float weight = 1.0f) {
        store->AddItem(id, weight, 1);
        for (size_t i = 0; i < store->items.size(); ++i) {
            if (store->items[i]->GetID() == id && store->items[i]->weight == weight) {
                store->SetSelectedIndex(static_cast<int>(i));
                return static_cast<int>(i);
            }
        }
        ADD_FAILURE() << id << " not in the inventory";
        return -1;
    }

    GameObject* Visual() const { return display->currentVisual.Get(); }

    GameObject* hand = nullptr;
    HeldItemDisplay* display = nullptr;
    InventoryManager* store = nullptr;
};

TEST_F(HeldItemTest, FruitsAreSizedByWeightOtherItemsKeepTheTemplateSize) {
    struct Case {
        const char* id;
        float weight;
        float scale;
    };
    // A carrot of 0.5 kg is held at scale 0.5 and one of 2.5 kg at 2.5. The 3.0 in the carrot's
    // offset must not show up in either.
    for (const Case& c : {Case{"Carrot", 0.5f, 0.5f}, Case{"Carrot", 2.5f, 2.5f}, Case{"Carrot Seed", 1.0f, 1.0f},
                          Case{"Shovel", 1.0f, 1.0f}, Case{"Lantern", 1.0f, 1.0f}}) {
        Select(c.id, c.weight);
        GameObject* model = Visual();
        ASSERT_NE(model, nullptr) << c.id;
        EXPECT_TRUE(display->isHasItem);
        EXPECT_EQ(&model->transform().parent()->gameObject(), hand) << c.id;
        Vec3 s = model->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, c.scale) << c.id << " " << c.weight;
        EXPECT_FLOAT_EQ(s.y, c.scale);
        EXPECT_FLOAT_EQ(s.z, c.scale);
    }
}

TEST_F(HeldItemTest, TheOffsetPlacesTheModelInTheHandWhereNoneSitsAtTheGrip) {
    Select("Carrot", 0.5f);
    Transform& fruit = Visual()->transform();
    EXPECT_NEAR(Distance(fruit.localPosition(), Vec3(0.1f, 0.2f, 0.3f)), 0.0f, 1e-5f);
    EXPECT_NEAR(Angle(fruit.localRotation(), Euler(0.0f, 90.0f, 0.0f)), 0.0f, 0.01f);
    EXPECT_FLOAT_EQ(fruit.localScale().x, 0.5f);  // the offset's own scale is never applied

    Select("Shovel");
    Transform& shovel = Visual()->transform();
    // The shovel template has no offset, so its world position and rotation must equal the hand's.
    EXPECT_NEAR(Distance(shovel.position(), hand->transform().position()), 0.0f, 1e-5f);
    EXPECT_NEAR(Angle(shovel.rotation(), hand->transform().rotation()), 0.0f, 0.01f);
}

TEST_F(HeldItemTest, OnlyADecorationLosesItsFirstCollider) {
    Select("Bench");
    ASSERT_NE(Visual(), nullptr);
    // Two colliders went into the template and one is left, already gone without a Step.
    std::vector<Collider*> bench = Visual()->GetComponentsInChildren<Collider>(true);
    ASSERT_EQ(bench.size(), 1u);
    EXPECT_EQ(bench[0]->gameObject().name(), "Back");  // the seat's, found first, went

    Select("Shovel");
    EXPECT_EQ(Visual()->GetComponentsInChildren<Collider>(true).size(), 1u);
    Select("Carrot", 1.0f);
    EXPECT_EQ(Visual()->GetComponentsInChildren<Collider>(true).size(), 1u);
}

TEST_F(HeldItemTest, AHeldModelTakesTheHandsLayerSoItIsNeverGroundOrWall) {
    Select("Shovel");
    ASSERT_NE(Visual(), nullptr);
    EXPECT_EQ(Visual()->layer(), kHandLayer);
    // The child is checked too, since the blade carries the collider and a layer set only on the
    // root would leave it behind.
    EXPECT_EQ(Visual()->transform().GetChild(0)->gameObject().layer(), kHandLayer);
}

TEST_F(HeldItemTest, NoHandModelOrNoHoldPointLeavesTheHandEmpty) {
    Select("Puppy");  // no slotPrefab
    EXPECT_EQ(Visual(), nullptr);
    EXPECT_FALSE(display->isHasItem);
    EXPECT_EQ(hand->transform().childCount(), 0);

    // A player model without a hold point (and no hand found before): nothing to hold it in.
    display->holdPoint = nullptr;
    // The cached hold point was cleared above. Switching the component off and destroying its
    // object leaves nothing for a new search to find either.
    hand->GetComponent<HoldPoint>()->SetEnabled(false);
    runtime->world().Destroy(*hand);
    Select("Shovel");
    EXPECT_EQ(Visual(), nullptr);
    EXPECT_FALSE(display->isHasItem);
}

TEST_F(HeldItemTest, EveryAnnouncementReplacesTheModelAndNoneEmptiesTheHand) {
    int index = Select("Shovel");
    // Watches the first model without keeping it alive: it must read as null once the same entry
    // is announced again, and the single child of the hand shows that models do not pile up.
    Ref<GameObject> first = Visual();
    store->SetSelectedIndex(index);  // the same entry again
    EXPECT_EQ(first.Get(), nullptr);
    ASSERT_NE(Visual(), nullptr);
    EXPECT_EQ(hand->transform().childCount(), 1);

    // An index of -1 means that nothing is selected, and it clears the model, the flag and the
    // current item together.
    store->SetSelectedIndex(-1);
    EXPECT_EQ(Visual(), nullptr);
    EXPECT_FALSE(display->isHasItem);
    EXPECT_EQ(display->currentItem, nullptr);
    EXPECT_EQ(hand->transform().childCount(), 0);
}

TEST_F(HeldItemTest, SellingTheSelectedEntryEmptiesTheHandWithinAFrame) {
    Select("Carrot Seed");
    Select("Carrot", 0.7f);
    ASSERT_TRUE(display->isHasItem);
    Step();
    EXPECT_TRUE(display->isHasItem);  // a selection that still points at an entry keeps its model

    // Clearing the list directly announces nothing, so the display has to discover the lost entry
    // itself, which takes the following Step.
    store->items.clear();  // what the sell counter does with everything it bought
    Step();
    EXPECT_FALSE(display->isHasItem);
    EXPECT_EQ(Visual(), nullptr);
    EXPECT_EQ(hand->transform().childCount(), 0);
}

TEST_F(HeldItemTest, ADisabledDisplayStopsListening) {
    // While disabled, the display ignores the shovel's announcement. Once enabled it listens
    // again, so the axe gets a model.
    display->SetEnabled(false);
    Select("Shovel");
    EXPECT_EQ(Visual(), nullptr);
    display->SetEnabled(true);
    Select("Axe");
    EXPECT_NE(Visual(), nullptr);
}

}  // namespace
}  // namespace verdant::test
