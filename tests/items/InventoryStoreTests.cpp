// The inventory store: stacking, removal, swapping, selection, the start items and the stored form.
#include "ItemsFixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace verdant::test {
namespace {

// Checks a store by turning its entries into text lines, so ids, order, quantities and weights are
// compared in one step. Load tests put text under SAVE_KEY before MakeStore, because the store
// reads it while it comes up. Write tests change a store, let a frame end with Step, or call Quit
// or Pause, and compare the text from Stored. StartRuntime acts as a new launch over the same
// settings, so a store pointer has to be fetched again after it.
class StoreTest : public ItemsTest {
protected:
    StoreTest() {
        settings.SetInt(InventoryManager::FIRST_OPEN_KEY, 1);  // no start items unless a test wants them
    }

    /// The inventory as "id xquantity @weight" lines, in order.
    static std::vector<std::string> Contents(const InventoryManager& store) {
        std::vector<std::string> out;
        for (const InventoryItemPtr& e : store.items) {
            char weight[32];
            // %g drops trailing zeros and rounds to six significant digits, so 1.0f reads "1" and
            // 0.8f reads "0.8" although its double value has a longer tail.
            std::snprintf(weight, sizeof weight, "%g", static_cast<double>(e->weight));
            out.push_back(e->GetID() + " x" + std::to_string(e->quantity) + " @" + weight);
        }
        return out;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(StoreTest, SeedsAndStackingItemsCollectInOneEntryOthersGetEntriesOfTheirOwn) {
    InventoryManager* store = MakeStore();
    store->AddItem("Carrot Seed", 3.7f, 1);  // a stack ignores the weight
    store->AddItem("Tomato", 1.25f, 1);
    store->AddItem("Carrot Seed", 1.0f, 4);
    store->AddItem("Tomato", 0.5f, 1);        // fruits never merge
    store->AddItem("Fertilizer", 1.0f, 2);    // a tool marked IsStack stacks like a seed
    store->AddItem("Fertilizer", 1.0f, 3);
    store->AddItem("Bench", 2.0f, 1);
    store->AddItem("Bench", 1.0f, 1);
    // An entry keeps the place of its first unit: the seeds are 1 + 4 = 5 ahead of the tomatoes,
    // the fertilizer 2 + 3 = 5. The 3.7 given for the seeds has left no trace, their weight is 1.
    EXPECT_EQ(Contents(*store), (Lines{"Carrot Seed x5 @1", "Tomato x1 @1.25", "Tomato x1 @0.5", "Fertilizer x5 @1",
                                       "Bench x1 @2", "Bench x1 @1"}));
    LogCapture log(true);
    store->AddItem("Golden Turnip", 1.0f, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[InventoryManager] Не найден предмет с ID: Golden Turnip"));
    // The six entries from above: an id that the catalogue lacks gives a warning and no entry.
    EXPECT_EQ(store->items.size(), 6u);
}

TEST_F(StoreTest, RemovalTakesUnitsOrTheFirstEntryAndTheSelectionGoesWithItsEntry) {
    InventoryUI* window = InventoryWindowBuilder::Build();
    InventoryManager* store = MakeStore();
    store->AddItem("Tomato", 1.5f, 1);
    store->AddItem("Carrot Seed", 1.0f, 2);
    store->AddItem("Tomato", 0.7f, 1);
    store->AddItem("Tomato", 0.9f, 1);
    // Position 1 is the seed stack. Window and store hold an index of their own, so both are
    // checked after a removal.
    window->SelectSlot(1);

    // Taking from a stack is all or nothing: asking 3 of 2 returns false and leaves both units and
    // the selection in place.
    EXPECT_FALSE(store->RemoveItem("Carrot Seed", 3));  // more than the stack holds
    EXPECT_EQ(store->items[1]->quantity, 2);
    EXPECT_EQ(window->selectedSlotIndex, 1);
    EXPECT_FALSE(store->RemoveItem("Golden Turnip", 1));
    // Unlike the turnip, the bench is in the catalogue, but none is held; the answer is the same
    // false.
    EXPECT_FALSE(store->RemoveItem("Bench", 1));

    // Exactly the last two units go, so the entry itself leaves the list and takes the selection
    // with it.
    EXPECT_TRUE(store->RemoveItem("Carrot Seed", 2));
    EXPECT_EQ(window->selectedSlotIndex, -1);
    EXPECT_EQ(store->selectedIndex, -1);  // not left on the tomato that moved up into the place
    EXPECT_EQ(Contents(*store), (Lines{"Tomato x1 @1.5", "Tomato x1 @0.7", "Tomato x1 @0.9"}));

    // Position 2 is the 0.9 tomato. The removal below takes the 1.5 one at position 0, so the
    // selected entry moves from 2 to 1 and both indices have to follow.
    window->SelectSlot(2);
    EXPECT_TRUE(store->RemoveItem("Tomato", 5));  // a fruit goes one entry at a time, whatever the count
    EXPECT_EQ(Contents(*store), (Lines{"Tomato x1 @0.7", "Tomato x1 @0.9"}));
    EXPECT_EQ(window->selectedSlotIndex, 1) << "the 0.9 kg tomato stays selected where it moved";
    EXPECT_EQ(store->selectedIndex, 1);
}

TEST_F(StoreTest, HasItemNeedsAUnitAndSwapsStayInRange) {
    InventoryManager* store = MakeStore();
    store->AddItem("Shovel", 1.0f, 1);
    // Adding zero units still makes an entry, so HasItem has to look at the quantity and not just
    // for the id.
    store->AddItem("Axe", 1.0f, 0);
    store->AddItem("Carrot", 0.4f, 1);
    EXPECT_TRUE(store->HasItem("Shovel"));
    EXPECT_FALSE(store->HasItem("Axe"));  // an entry of zero units
    EXPECT_FALSE(store->HasItem("Pickaxe"));

    const Lines before = Contents(*store);
    // With three entries the valid positions are 0 to 2. The pairs try 3 (one past the end) and -1
    // on either side, since both arguments need the check.
    for (auto [a, b] : {std::pair{0, 3}, {-1, 0}, {3, 0}, {0, -1}}) {
        store->SwapItems(a, b);
        EXPECT_EQ(Contents(*store), before) << a << ", " << b;
    }
    store->selectedIndex = 0;
    store->SwapItems(0, 2);
    EXPECT_EQ(Contents(*store), (Lines{"Carrot x1 @0.4", "Axe x0 @1", "Shovel x1 @1"}));
    EXPECT_EQ(store->selectedIndex, 0);  // the selection stays on the position
}

TEST_F(StoreTest, SelectionIsAnnouncedWithTheEntryOrNone) {
    InventoryManager* store = MakeStore();
    for (const char* id : {"Shovel", "Carrot Seed", "Tomato", "Bench", "Puppy"}) store->AddItem(id, 1.0f, 1);
    std::vector<InventoryItemPtr> heard;
    InventoryManager::OnItemSelected.AddListener(*store, [&](InventoryItemPtr item) { heard.push_back(item); });

    store->SetSelectedIndex(2);
    EXPECT_EQ(store->selectedIndex, 2);
    EXPECT_EQ(store->GetSelectedItem(), store->items[2]);
    // Five entries end at index 4, so 7 is turned into "none" (-1) and not kept as a dangling
    // position.
    store->SetSelectedIndex(7);
    EXPECT_EQ(store->selectedIndex, -1);
    EXPECT_EQ(store->GetSelectedItem(), nullptr);
    // Nothing is selected at this point, yet the call is announced again; that makes the third
    // event.
    store->SetSelectedIndex(-1);
    ASSERT_EQ(heard.size(), 3u);
    // Compares pointers: listeners get the very entry in the list, not an equal copy.
    EXPECT_EQ(heard[0], store->items[2]);
    EXPECT_EQ(heard[0]->GetID(), "Tomato");
    EXPECT_EQ(heard[1], nullptr);
    EXPECT_EQ(heard[2], nullptr);
}

TEST_F(StoreTest, TheStoredFormIsExactAndReadsBack) {
    InventoryManager* store = MakeStore();
    store->AddItem("Carrot Seed", 1.0f, 5);
    store->AddItem("Tomato", 1.25f, 1);
    store->AddItem("Shovel", 1.0f, 1);
    store->AddItem("Carrot", 0.8f, 1);
    // The comparison is character by character: key order, no spaces, a whole weight written as
    // 1.0, and 0.8f written as 0.8 without its binary tail.
    const std::string expected =
        R"({"ids":["Carrot Seed","Tomato","Shovel","Carrot"],"quantities":[5,1,1,1],"weights":[1.0,1.25,1.0,0.8]})";
    EXPECT_EQ(store->StoredForm(), expected);
    // No Step has run since the additions, so quitting has to write the inventory by itself.
    runtime->Quit();
    EXPECT_EQ(Stored(), expected);

    StartRuntime();
    store = MakeStore();
    EXPECT_EQ(Contents(*store), (Lines{"Carrot Seed x5 @1", "Tomato x1 @1.25", "Shovel x1 @1", "Carrot x1 @0.8"}));
    EXPECT_EQ(store->StoredForm(), expected);
}

TEST_F(StoreTest, OlderOrShorterStoredFormsFillTheGapsFromTheCatalogue) {
    struct Case {
        const char* stored;
        Lines loaded;
    };
    const Case cases[] = {
        // no weights at all: each entry gets its record's weight (Carrot 0.8, Tomato 1.1, seeds 1.0)
        {R"({"ids":["Carrot","Tomato","Carrot Seed"],"quantities":[1,1,3]})",
         {"Carrot x1 @0.8", "Tomato x1 @1.1", "Carrot Seed x3 @1"}},
        // fewer weights than ids
        {R"({"ids":["Tomato","Tomato"],"quantities":[1,1],"weights":[0.3]})", {"Tomato x1 @0.3", "Tomato x1 @1.1"}},
        // fewer quantities than ids: a missing quantity is one unit
        {R"({"ids":["Carrot Seed","Bench"],"quantities":[4],"weights":[1.0,1.0]})",
         {"Carrot Seed x4 @1", "Bench x1 @1"}},
        // ids the catalogue no longer has are left out of the list (kept in the stored form); stacks are taken one for one
        {R"({"ids":["Golden Turnip","Carrot Seed","Carrot Seed"],"quantities":[9,2,3],"weights":[1.0,1.0,1.0]})",
         {"Carrot Seed x2 @1", "Carrot Seed x3 @1"}},
    };
    for (const Case& c : cases) {
        // A fresh runtime per case, because a second store in the same world would remove itself.
        // The text is set after the restart and before MakeStore, so it is what the store loads.
        StartRuntime();
        settings.SetString(InventoryManager::SAVE_KEY, c.stored);
        InventoryManager* store = MakeStore();
        EXPECT_EQ(Contents(*store), c.loaded) << c.stored;
    }
}

TEST_F(StoreTest, BadStoredQuantitiesAndWeightsComeBackWithinBoundsWithAWarning) {
    struct Case {
        const char* stored;
        Lines loaded;
    };
    // A quantity below one becomes 1, and a weight is held between 0 and 1000: 1e30 gives 1000,
    // -2.5 gives 0. The third case is the lowest int, whose negation does not fit in an int.
    const Case cases[] = {
        {R"({"ids":["Carrot Seed"],"quantities":[0],"weights":[1.0]})", {"Carrot Seed x1 @1"}},
        {R"({"ids":["Carrot Seed"],"quantities":[-40],"weights":[1.0]})", {"Carrot Seed x1 @1"}},
        {R"({"ids":["Carrot Seed"],"quantities":[-2147483648],"weights":[1.0]})", {"Carrot Seed x1 @1"}},
        {R"({"ids":["Tomato"],"quantities":[1],"weights":[1e30]})", {"Tomato x1 @1000"}},
        {R"({"ids":["Tomato"],"quantities":[1],"weights":[-2.5]})", {"Tomato x1 @0"}},
    };
    for (const Case& c : cases) {
        StartRuntime();
        settings.SetString(InventoryManager::SAVE_KEY, c.stored);
        // The capture has to exist before MakeStore, as the warnings come while the store loads.
        LogCapture log(true);
        InventoryManager* store = MakeStore();
        EXPECT_EQ(Contents(*store), c.loaded) << c.stored;
        // One bad value, one warning; two lines for the same entry would fail here too.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.stored;
    }
}

TEST_F(StoreTest, EntriesOfUnknownItemsAreLoggedOnceAndWrittenBackUnchanged) {
    settings.SetString(InventoryManager::SAVE_KEY,
                       R"({"ids":["Golden Turnip","Carrot Seed","Golden Turnip"],"quantities":[9,2,1],"weights":[2.5,1.0,0.5]})");
    LogCapture log(true);
    InventoryManager* store = MakeStore();
    EXPECT_EQ(Contents(*store), Lines{"Carrot Seed x2 @1"});
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "one line for the unknown id, however many entries name it";
    // The addition is what makes the store write at the end of the frame; it raises the seeds from
    // 2 to 3.
    store->AddItem("Carrot Seed", 1.0f, 1);
    Step();
    // Known entries are written first and the unknown ones after them, in their old order and with
    // their own quantities (9, 1) and weights (2.5, 0.5).
    EXPECT_EQ(Stored(), R"({"ids":["Carrot Seed","Golden Turnip","Golden Turnip"],"quantities":[3,9,1],"weights":[1.0,2.5,0.5]})")
        << "a later catalogue that knows the item again finds it";
}

TEST_F(StoreTest, AddingToTheLargestStackStopsThereInsteadOfOverflowing) {
    settings.SetString(InventoryManager::SAVE_KEY, R"({"ids":["Carrot Seed"],"quantities":[2147483640],"weights":[1.0]})");
    InventoryManager* store = MakeStore();
    // There is room for 7 more units (2147483647 - 2147483640); the other 93 are dropped.
    store->AddItem("Carrot Seed", 1.0f, 100);
    EXPECT_EQ(Contents(*store), Lines{"Carrot Seed x2147483647 @1"});
    // The stack is full and the amount is itself the largest int, so a plain sum would overflow.
    store->AddItem("Carrot Seed", 1.0f, 2147483647);
    EXPECT_EQ(Contents(*store), Lines{"Carrot Seed x2147483647 @1"});
    // Subtracting -5 would raise the full stack past the int limit; the call is refused instead.
    EXPECT_FALSE(store->RemoveItem("Carrot Seed", -5)) << "a negative removal is no addition";
    EXPECT_EQ(Contents(*store), Lines{"Carrot Seed x2147483647 @1"});
}

TEST_F(StoreTest, UnreadableStoredTextIsKeptAsideAndTheRunStartsEmpty) {
    // In turn: text cut off in the middle, ids that are a string, an array at the top level, and
    // weights that are an object. The last has a usable id list, but the text is refused as a
    // whole.
    for (const char* bad : {R"({"ids":["Carrot Seed","Tom)", R"({"ids":"Carrot Seed","quantities":[1]})",
                            R"(["Carrot Seed"])", R"({"ids":["Carrot"],"weights":{"x":1}})"}) {
        StartRuntime();
        settings.SetString(InventoryManager::SAVE_KEY, bad);
        LogCapture log(true);
        // A shovel is offered as start item so that an empty list proves something: FIRST_OPEN_KEY
        // is already 1 from the constructor.
        InventoryManager* store = MakeStore({{"Shovel", 1}});
        EXPECT_TRUE(store->items.empty()) << bad;  // and no start items: this is not a first run
        EXPECT_EQ(settings.GetString(InventoryManager::UNREADABLE_KEY), bad);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "[InventoryManager] The stored inventory cannot be read"))
            << bad;
        // The next write replaces the unreadable text; the kept copy stays.
        store->AddItem("Carrot Seed", 1.0f, 2);
        Step();
        EXPECT_EQ(Stored(), R"({"ids":["Carrot Seed"],"quantities":[2],"weights":[1.0]})");
        EXPECT_EQ(settings.GetString(InventoryManager::UNREADABLE_KEY), bad);
    }
}

TEST_F(StoreTest, TheFirstRunGivesTheStartItemsOnceAndSkipsMissingIds) {
    // Clears the FIRST_OPEN_KEY that the constructor set, so the next store sees a first run.
    settings.DeleteAll();
    LogCapture log(true);
    InventoryManager* store = MakeStore({{"Carrot Seed", 3}, {"Golden Turnip", 2}, {"Shovel", 1}, {"Carrot Seed", 2}});
    // The two seed lines of the start list end up in one stack, 3 + 2 = 5, at the place of the
    // first.
    EXPECT_EQ(Contents(*store), (Lines{"Carrot Seed x5 @1", "Shovel x1 @1"}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[InventoryManager] Не найден предмет с ID: Golden Turnip"));
    EXPECT_EQ(settings.GetInt(InventoryManager::FIRST_OPEN_KEY), 1);
    store->RemoveItem("Shovel", 1);
    Step();

    StartRuntime();
    // Offers start items again. Were they given twice, the seeds would be 8 and the removed shovel
    // would be back.
    store = MakeStore({{"Carrot Seed", 3}, {"Shovel", 1}});
    EXPECT_EQ(Contents(*store), (Lines{"Carrot Seed x5 @1"}));
}

TEST_F(StoreTest, NoCatalogueMeansEveryLookUpFindsNothing) {
    LogCapture log(true);
    World& w = runtime->world();
    w.BeginBuild();
    // Added by hand with no catalogue assigned. The warning is expected as soon as the build has
    // ended, before a frame runs.
    InventoryManager& store = GameObject::Create("InventoryManager").AddComponent<InventoryManager>();
    w.EndBuild();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[InventoryManager] categoryDatabase не назначен!"));
    EXPECT_TRUE(store.itemDefinitions.empty());
    EXPECT_EQ(store.GetItemDefinition("Shovel"), nullptr);
}

TEST_F(StoreTest, ASecondStoreRemovesItselfAndTheFirstSurvivesSceneLoads) {
    InventoryManager* first = MakeStore();
    InventoryManager* second = MakeStore();
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(InventoryManager::Instance.Get(), first);
    // Clears the scene as a scene change would; the Step after it gives a delayed removal the time
    // to show.
    runtime->world().DestroySceneObjects();
    Step();
    EXPECT_EQ(InventoryManager::Instance.Get(), first);
}

// ---- writing after changes --------------------------------------------------------------------

TEST_F(StoreTest, EveryChangeIsStoredAtTheEndOfItsFrameAndAtPause) {
    InventoryManager* store = MakeStore();
    Step();
    EXPECT_FALSE(settings.HasKey(InventoryManager::SAVE_KEY));  // nothing changed yet: nothing written

    store->AddItem("Carrot Seed", 1.0f, 2);
    store->AddItem("Tomato", 1.5f, 1);
    Step();
    EXPECT_EQ(Stored(), R"({"ids":["Carrot Seed","Tomato"],"quantities":[2,1],"weights":[1.0,1.5]})");

    // The sell counter takes sold entries out of the list itself; that is a change too.
    store->items.pop_back();
    // pop_back goes through no method of the store, so the end of the frame has to find the change
    // from the list itself.
    Step();
    EXPECT_EQ(Stored(), R"({"ids":["Carrot Seed"],"quantities":[2],"weights":[1.0]})");

    store->AddItem("Carrot Seed", 1.0f, 1);
    runtime->Pause(true);  // a phone's home button: no frame runs before the app may be killed
    EXPECT_EQ(Stored(), R"({"ids":["Carrot Seed"],"quantities":[3],"weights":[1.0]})");
}

TEST_F(StoreTest, AGameDroppedWithoutQuitKeepsItsInventory) {
    InventoryManager* store = MakeStore();
    store->AddItem("Tomato Seed", 1.0f, 2);
    store->AddItem("Carrot", 0.55f, 1);
    Step();
    // The running game is replaced without Quit, so what loads next was written by the Step above.
    StartRuntime();  // no quit call
    store = MakeStore();
    EXPECT_EQ(Contents(*store), (Lines{"Tomato Seed x2 @1", "Carrot x1 @0.55"}));
}

TEST_F(StoreTest, AKilledProcessKeepsTheInventoryOfItsLastFrame) {
    // No runtime is alive in the parent when it forks, so the child does not inherit a copy of a
    // running game.
    runtime.reset();  // the child makes its own
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StartRuntime();
        InventoryManager* store = MakeStore();
        store->AddItem("Carrot Seed", 1.0f, 7);
        store->AddItem("Tomato", 2.25f, 1);
        Step();
        _exit(0);  // no destructors, no quit, no flush: like a killed game
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Exit status 0 proves that the child got as far as _exit; a crash or an early end would make
    // the comparison below meaningless.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The child worked on its own copy of memory, so the items found here can only have come
    // through storage outside both processes.
    StartRuntime();
    InventoryManager* store = MakeStore();
    EXPECT_EQ(Contents(*store), (Lines{"Carrot Seed x7 @1", "Tomato x1 @2.25"}));
}

}  // namespace
}  // namespace verdant::test
