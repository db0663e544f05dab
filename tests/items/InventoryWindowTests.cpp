// The inventory window: view order, name line, slot looks, taps and drag and drop through the
// real event system, and the one refresh per frame.
#include "ItemsFixture.h"

#include "items/HotbarKeys.h"
#include "platform/input/ScriptedInput.h"

namespace verdant::test {
namespace {

// Plays the window as a player would: items go into the store, Step lets the queued refresh run,
// and clicks, drags and keys from ScriptedInput reach the slots, which act on the store. Results
// are read from both ends, slots through Shown and entries through Ids. The link between them is
// slotIndex, a position in store->items and not a place in the view, and the two differ once tools
// are moved ahead or fruits are grouped. A change to the store shows in the slots after a later
// frame, while a click on a tab shows at once.
class WindowTest : public ItemsTest {
protected:
    WindowTest() {
        settings.SetInt(InventoryManager::FIRST_OPEN_KEY, 1);
        // Answers whatever icon name is asked for with a white sprite carrying that name, so the
        // tests need no artwork.
        ItemIcons::SetResolver([](std::string_view name) {
            auto sprite = Sprite::Create(Texture::Solid(Color::white));
            sprite->name = std::string(name);
            return sprite;
        });
        window = InventoryWindowBuilder::Build();
        store = MakeStore();
        input = std::make_unique<ScriptedInput>(runtime->world());
    }

    /// Ids shown by the active slots of a list, in container order.
    static std::vector<std::string> Shown(const std::vector<Ref<SlotItem>>& slots) {
        std::vector<std::string> out;
        for (SlotItem* slot : ActiveInOrder(slots)) out.push_back(IdOf(*slot));
        return out;
    }
    /// The active slots sorted by their place in the container.
    static std::vector<SlotItem*> ActiveInOrder(const std::vector<Ref<SlotItem>>& slots) {
        std::vector<SlotItem*> out;
        for (const Ref<SlotItem>& slot : slots) {
            // A Ref reads as false once its object is destroyed, as happens to a slot that was
            // dropped on another; hidden slots are skipped as well.
            if (slot && slot->gameObject().activeSelf()) out.push_back(slot);
        }
        // The order of the vector need not be what the player sees, so the sibling index decides
        // what counts as left to right.
        std::sort(out.begin(), out.end(), [](SlotItem* a, SlotItem* b) {
            return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
        });
        return out;
    }
    static std::string IdOf(const SlotItem& slot) {
        InventoryManager* s = InventoryManager::Instance;
        // The list may have become shorter since the slot was filled. Such an index gives "?",
        // which fails a comparison readably instead of reading past the end.
        return slot.slotIndex >= 0 && slot.slotIndex < static_cast<int>(s->items.size())
                   ? s->items[static_cast<size_t>(slot.slotIndex)]->GetID()
                   : "?";
    }
    std::vector<std::string> Ids() const {
        std::vector<std::string> out;
        for (const InventoryItemPtr& e : store->items) out.push_back(e->GetID());
        return out;
    }

    /// Where a slot is on the screen now.
    Vec2 Centre(SlotItem& slot) {
        // Layout is worked out before the rectangle is read; otherwise the centre could belong to
        // an arrangement from before the last change.
        runtime->world().GetOrAddService<CanvasSystem>().UpdateLayout();
        return slot.GetComponent<RectTransform>()->GetScreenRect().center();
    }
    void Tap(Vec2 at) {
        input->Click(at);
        // The second frame leaves time for a refresh queued by the click.
        Step(2);
    }
    /// Presses at from, moves in steps to to, releases there.
    void DragFromTo(Vec2 from, Vec2 to) {
        input->MoveMouse(from);
        input->PressMouse();
        // Press, moves and release get frames of their own, so that the event system sees a drag
        // and not a single jump.
        Step();
        for (int i = 1; i <= 4; ++i) {
            // Goes a quarter of the way per frame: from x = 100 to 200 the pointer passes 125,
            // 150, 175 and 200. The last step lands exactly on the target, where the button is
            // then released.
            input->MoveMouse(Vec2(glm::mix(glm::vec2(from), glm::vec2(to), i / 4.0f)));
            Step();
        }
        input->ReleaseMouse();
        Step();
    }

    InventoryUI* window = nullptr;
    InventoryManager* store = nullptr;
    std::unique_ptr<ScriptedInput> input;
    using Ids_ = std::vector<std::string>;
};

TEST_F(WindowTest, WithoutAFilterToolsComeFirstAndTheHotbarShowsTheFirstNine) {
    for (const char* id : {"Carrot Seed", "Tomato Seed", "Shovel", "Bench", "Puppy", "Lantern", "Axe", "Fertilizer",
                           "Bench", "Lantern", "Bench", "Watering"}) {
        store->AddItem(id, 1.0f, 1);
    }
    Step(2);
    // The four tools move to the front in the order they were added, though the watering can came
    // last. The other eight keep their own order behind them.
    const Ids_ view = {"Shovel", "Axe",     "Fertilizer", "Watering", "Carrot Seed", "Tomato Seed",
                       "Bench",  "Puppy",   "Lantern",    "Bench",    "Lantern",     "Bench"};
    EXPECT_EQ(Shown(window->backpackSlots), view);
    // Nine of the twelve fit, from the shovel to the first lantern; the last bench, lantern and
    // bench are in the backpack alone.
    EXPECT_EQ(Shown(window->hotbarSlots), Ids_(view.begin(), view.begin() + 9));

    ASSERT_TRUE(window->gearTab);
    // The backpack starts hidden, so it is opened before its tabs are clicked, as a player would
    // have to do.
    window->backpackWindow->SetActive(true);
    ASSERT_TRUE(window->gearTab->Click());
    // No Step in between: the click on the tab has already refreshed the list. Tools, seeds and
    // the puppy are gone from it, benches and lanterns keep their order.
    EXPECT_EQ(Shown(window->backpackSlots), (Ids_{"Bench", "Lantern", "Bench", "Lantern", "Bench"}));
    EXPECT_EQ(Shown(window->hotbarSlots), Ids_(view.begin(), view.begin() + 9)) << "a tab filters the backpack only";
    ASSERT_TRUE(window->seedTab->Click());
    EXPECT_EQ(Shown(window->backpackSlots), (Ids_{"Carrot Seed", "Tomato Seed"}));
    ASSERT_TRUE(window->petTab->Click());
    EXPECT_EQ(Shown(window->backpackSlots), (Ids_{"Puppy"}));
    ASSERT_TRUE(window->allTab->Click());
    EXPECT_EQ(Shown(window->backpackSlots), view);
    // Slots are only ever hidden: the backpack still has its twelve after showing one.
    EXPECT_EQ(window->backpackSlots.size(), 12u);
}

TEST_F(WindowTest, SlotsShowCountsForStacksWeightsForFruitsAndNumbersOnlyAboveOne) {
    store->AddItem("Carrot Seed", 1.0f, 1);
    store->AddItem("Tomato", 1.25f, 1);
    store->AddItem("Bench", 1.0f, 1);
    // Three units in one call make one entry of quantity 3. Three calls would make three entries,
    // as this kind does not stack.
    store->AddItem("Lantern", 1.0f, 3);
    store->AddItem("Fertilizer", 1.0f, 12);
    Step(2);
    struct Look {
        std::string quantity;
        bool packet;
        std::string icon;
    };
    std::vector<Look> looks;
    for (SlotItem* slot : ActiveInOrder(window->hotbarSlots)) {
        looks.push_back({slot->quantityText->text, slot->seedPanel->activeSelf(), slot->icons[1]->sprite});
        // The packet panel and the first icon take turns: a slot that shows one hides the other.
        EXPECT_EQ(slot->icons[0]->gameObject().activeSelf(), !slot->seedPanel->activeSelf());
    }
    ASSERT_EQ(looks.size(), 5u);
    auto expect = [&](size_t i, const char* quantity, bool packet, const char* icon) {
        EXPECT_EQ(looks[i].quantity, quantity) << i;
        EXPECT_EQ(looks[i].packet, packet) << i;
        EXPECT_EQ(looks[i].icon, icon) << i;
    };
    expect(0, "12", false, "fertilizer");  // the tool comes first
    expect(1, "1", true, "carrot_seed");   // a seed shows its count even when it is one
    expect(2, "1.25 kg", false, "tomato");
    // A single unit of something that is neither seed nor fruit gets no number; the entry of three
    // lanterns after it does.
    expect(3, "", false, "bench");
    expect(4, "3", false, "lantern");
}

TEST_F(WindowTest, TappingASlotSelectsItAndTappingItAgainDeselects) {
    store->AddItem("Carrot Seed", 1.0f, 4);
    store->AddItem("Tomato", 0.75f, 1);
    Step(2);
    std::vector<InventoryItemPtr> heard;
    InventoryManager::OnItemSelected.AddListener(*store, [&](InventoryItemPtr item) { heard.push_back(item); });
    // There is no tool in this list, so the second slot in the view is also entry 1 of the store.
    SlotItem* tomato = ActiveInOrder(window->hotbarSlots)[1];
    ASSERT_EQ(IdOf(*tomato), "Tomato");

    Tap(Centre(*tomato));
    EXPECT_EQ(store->selectedIndex, 1);
    EXPECT_EQ(window->selectedSlotIndex, 1);
    EXPECT_EQ(window->inventoryNameText->text, "Tomato");
    EXPECT_TRUE(tomato->outline->activeSelf());
    EXPECT_EQ(window->GetSelectedItem(), store->items[1]);

    // The second tap on the same slot clears store, name line and outline, and listeners hear one
    // more event, with a null entry.
    Tap(Centre(*tomato));
    EXPECT_EQ(store->selectedIndex, -1);
    EXPECT_EQ(window->inventoryNameText->text, "");
    EXPECT_FALSE(tomato->outline->activeSelf());
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], store->items[1]);
    EXPECT_EQ(heard[1], nullptr);

    // The name line follows the window's index into the whole list, not the view.
    window->selectedSlotIndex = 0;
    // Called directly after setting the index by hand, so the name can only come from the window's
    // own selectedSlotIndex.
    window->RefreshUI();
    EXPECT_EQ(window->inventoryNameText->text, "Carrot Seed");
    // Two entries end at index 1. An index one past the end has to give an empty name and not read
    // outside the list.
    window->selectedSlotIndex = 2;
    window->RefreshUI();
    EXPECT_EQ(window->inventoryNameText->text, "");
}

TEST_F(WindowTest, TabsMarkTheChosenOneSayWhenEmptyAndCloseBackToEverything) {
    store->AddItem("Carrot Seed", 1.0f, 2);
    store->AddItem("Tomato", 0.7f, 1);
    store->AddItem("Bench", 1.0f, 1);
    store->AddItem("Tomato", 0.9f, 1);  // picked later: listed beside the first one
    Step(2);
    // The store holds seed, tomato, bench, tomato. The view brings the second tomato up to the
    // first one; the store's own order is not touched.
    EXPECT_EQ(Shown(window->backpackSlots), (Ids_{"Carrot Seed", "Tomato", "Tomato", "Bench"}));
    window->backpackWindow->SetActive(true);
    ASSERT_TRUE(window->petTab->Click());
    EXPECT_TRUE(Shown(window->backpackSlots).empty());
    ASSERT_TRUE(window->emptyText);
    // Asks for the whole chain of parents, so this holds only because the backpack was opened
    // above.
    EXPECT_TRUE(window->emptyText->gameObject().activeInHierarchy());
    EXPECT_EQ(window->petTab->GetComponent<Image>()->color, window->activeTabColor);
    EXPECT_EQ(window->allTab->GetComponent<Image>()->color, window->tabColor);
    ASSERT_TRUE(window->fruitTab->Click());
    EXPECT_FALSE(window->emptyText->gameObject().activeInHierarchy());
    // The colour has to be taken back from the tab that was left, or two tabs would look chosen.
    EXPECT_EQ(window->petTab->GetComponent<Image>()->color, window->tabColor);

    Button* close = window->backpackWindow->transform().Find("Close")->gameObject().GetComponent<Button>();
    ASSERT_TRUE(close->Click());
    // Closing drops the filter, so the next opening starts with the full list and the "all" tab
    // marked.
    EXPECT_FALSE(window->currentFilter.has_value());
    EXPECT_EQ(window->allTab->GetComponent<Image>()->color, window->activeTabColor);
}

TEST_F(WindowTest, TheHighlightLeavesWithItsEntryAndStaysOnAnEntryThatMoves) {
    store->AddItem("Carrot Seed", 1.0f, 1);
    store->AddItem("Tomato", 0.75f, 1);
    store->AddItem("Tomato Seed", 1.0f, 3);
    Step(2);
    // Collects the ids of the lit hotbar slots. Comparing the whole list also proves that no
    // second slot is lit.
    auto highlighted = [&] {
        Ids_ out;
        for (SlotItem* slot : ActiveInOrder(window->hotbarSlots)) {
            if (slot->outline->activeSelf()) out.push_back(IdOf(*slot));
        }
        return out;
    };
    // The last carrot seed is used up while selected: the tomato slides into its slot, unselected.
    Tap(Centre(*ActiveInOrder(window->hotbarSlots)[0]));
    ASSERT_EQ(highlighted(), Ids_{"Carrot Seed"});
    ASSERT_TRUE(store->RemoveItem("Carrot Seed", 1));
    Step(2);
    // Index 0 is a valid position again, now the tomato's, so both store and window must have
    // given it up instead of keeping the number.
    EXPECT_EQ(store->selectedIndex, -1);
    EXPECT_EQ(window->GetSelectedItem(), nullptr);
    EXPECT_TRUE(highlighted().empty());
    // The next tap on the slot selects what is in it, rather than deselecting a ghost.
    Tap(Centre(*ActiveInOrder(window->hotbarSlots)[0]));
    EXPECT_EQ(highlighted(), Ids_{"Tomato"});
    EXPECT_EQ(store->GetSelectedItem()->GetID(), "Tomato");

    // An entry before the selected one leaves: the selection moves up with its entry.
    Tap(Centre(*ActiveInOrder(window->hotbarSlots)[1]));
    ASSERT_EQ(highlighted(), Ids_{"Tomato Seed"});
    // The list is tomato, tomato seed with index 1 selected. Without the tomato the seeds are at
    // index 0, and store, window and outline all have to move with them.
    ASSERT_TRUE(store->RemoveItem("Tomato", 1));
    Step(2);
    EXPECT_EQ(highlighted(), Ids_{"Tomato Seed"});
    EXPECT_EQ(store->GetSelectedItem()->GetID(), "Tomato Seed");
    EXPECT_EQ(window->GetSelectedItem()->GetID(), "Tomato Seed");
    EXPECT_EQ(window->inventoryNameText->text, "Tomato Seed");
}

TEST_F(WindowTest, NumberKeysPickTheHotbarsSlotsLeftToRightLikeATap) {
    runtime->world().BeginBuild();
    GameObject::Create("HotbarKeys").AddComponent<HotbarKeys>();
    runtime->world().EndBuild();
    store->AddItem("Carrot Seed", 1.0f, 4);
    store->AddItem("Tomato", 0.75f, 1);
    store->AddItem("Shovel", 1.0f, 1);  // a tool: shown first
    Step(2);
    // The keys count places on the screen, not entries: place 1 is entry 2 (shovel), place 2 is
    // entry 0 and place 3 is entry 1. That is why the third key below selects index 1 and the
    // first key index 2.
    ASSERT_EQ(Shown(window->hotbarSlots), (Ids_{"Shovel", "Carrot Seed", "Tomato"}));
    input->TapKey(KeyCode::Alpha3);
    Step(2);
    EXPECT_EQ(store->selectedIndex, 1) << "the third slot from the left holds the tomato";
    input->TapKey(KeyCode::Alpha1);
    Step(2);
    EXPECT_EQ(store->selectedIndex, 2) << "the shovel";
    input->TapKey(KeyCode::Alpha1);
    Step(2);
    EXPECT_EQ(store->selectedIndex, -1) << "the same key again puts it away";
    input->TapKey(KeyCode::Alpha9);
    Step(2);
    EXPECT_EQ(store->selectedIndex, -1) << "no ninth slot: nothing happens";
}

TEST_F(WindowTest, DroppingASlotOnAnotherSwapsTheEntriesAndSelectionStaysOnItsPosition) {
    for (const char* id : {"Carrot Seed", "Tomato Seed", "Bench"}) store->AddItem(id, 1.0f, 1);
    Step(2);
    window->SelectSlot(0);
    const std::vector<SlotItem*> slots = ActiveInOrder(window->hotbarSlots);
    ASSERT_EQ(slots.size(), 3u);
    // The slot is destroyed by its drop, and the plain pointer in slots cannot tell; the Ref turns
    // false and can be tested afterwards.
    Ref<SlotItem> dragged(slots[0]);

    DragFromTo(Centre(*slots[0]), Centre(*slots[2]));
    // Entries 0 and 2 have changed places in the store itself, not just on the screen.
    EXPECT_EQ(Ids(), (Ids_{"Bench", "Tomato Seed", "Carrot Seed"}));
    // The index stays 0, so the selected item is now the bench, as the name line shows after the
    // refresh.
    EXPECT_EQ(store->selectedIndex, 0);
    EXPECT_EQ(window->selectedSlotIndex, 0);
    EXPECT_FALSE(dragged);  // the dropped slot removed itself
    Step();                 // the queued refresh
    EXPECT_EQ(Shown(window->hotbarSlots), (Ids_{"Bench", "Tomato Seed", "Carrot Seed"}));
    EXPECT_EQ(window->inventoryNameText->text, "Bench");
    EXPECT_EQ(window->hotbarParent->childCount(), 3);  // no placeholder left behind

    // Dropped on empty screen, a slot goes back where it was and nothing changes.
    SlotItem* middle = ActiveInOrder(window->hotbarSlots)[1];
    const Vec2 home = Centre(*middle);
    // The pointer is let go far from any slot, so no swap happens and the slot has to find its own
    // way home.
    DragFromTo(home, Vec2(640, 600));
    Step();
    EXPECT_EQ(Ids(), (Ids_{"Bench", "Tomato Seed", "Carrot Seed"}));
    EXPECT_EQ(middle->transform().parent(), window->hotbarParent.Get());
    // The same place in the row as before, not the end of it, where a plain change of parent would
    // have put the slot.
    EXPECT_EQ(middle->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(window->hotbarParent->childCount(), 3);
    EXPECT_EQ(Centre(*middle), home);
    // Raycasts were off during the drag. Left off, the slot could no longer be tapped or dragged.
    EXPECT_TRUE(middle->canvasGroup->blocksRaycasts);
}

TEST_F(WindowTest, ADraggedSlotIsLiftedWithAPlaceholderInItsPlaceAndComesBackWhenHidden) {
    store->AddItem("Carrot Seed", 1.0f, 1);
    store->AddItem("Bench", 1.0f, 1);
    Step(2);
    SlotItem* first = ActiveInOrder(window->hotbarSlots)[0];
    const Vec2 from = Centre(*first);
    input->MoveMouse(from);
    input->PressMouse();
    Step();
    // Far enough from the press to count as a drag, and the button stays down, so the state in the
    // middle of it can be examined.
    input->MoveMouse(Vec2(from.x + 40, from.y + 30));
    Step();
    // Under the canvas the slot is outside the hotbar's layout and can follow the pointer freely.
    EXPECT_EQ(first->transform().parent(), &window->uiCanvas->transform());
    // With raycasts on, the lifted slot would lie under the pointer itself and hide the slot it is
    // meant to be dropped on.
    EXPECT_FALSE(first->canvasGroup->blocksRaycasts);
    ASSERT_EQ(window->hotbarParent->childCount(), 2);
    EXPECT_EQ(window->hotbarParent->GetChild(0)->gameObject().name(), "InventorySlotPlaceholder(Clone)");
    EXPECT_EQ(Centre(*first), Vec2(from.x + 40, from.y + 30));  // it follows the pointer

    // Sold while it is held: the refresh hides it, and hidden it goes back home without an end of drag.
    store->items.clear();
    // Runs the refresh directly, so the slot is hidden while the button is still down and no
    // release has been seen.
    window->RefreshUI();
    EXPECT_EQ(first->transform().parent(), window->hotbarParent.Get());
    // Both slots are hidden but still children of the hotbar; a third child would be a forgotten
    // placeholder.
    EXPECT_EQ(window->hotbarParent->childCount(), 2);
    EXPECT_TRUE(first->canvasGroup->blocksRaycasts);
    // The release comes after the slot has gone home. It must not end the drag a second time, and
    // the slots must still work for the tomato added next.
    input->ReleaseMouse();
    Step();
    store->AddItem("Tomato", 1.0f, 1);
    Step();
    EXPECT_EQ(Shown(window->hotbarSlots), (Ids_{"Tomato"}));
}

TEST_F(WindowTest, ManyChangesInOneFrameCostOneRefreshOnTheNextFrame) {
    // Lets the refreshes from building the window and the store run first, so they are not counted
    // below.
    Step(2);
    const int before = window->RefreshCount();
    for (int i = 0; i < 5; ++i) store->AddItem("Tomato", 1.0f + static_cast<float>(i), 1);
    store->SwapItems(0, 4);
    // Seven changes with this one: five additions, a swap and a removal. None of them may refresh
    // the window by itself; they share the refresh of the next frame.
    store->RemoveItem("Tomato", 1);
    EXPECT_EQ(window->RefreshCount(), before);
    Step();
    EXPECT_EQ(window->RefreshCount(), before + 1);
    // Five tomatoes less one; the backpack gives each fruit a slot of its own.
    EXPECT_EQ(Shown(window->backpackSlots).size(), 4u);
    Step(3);
    // Three frames without a change add nothing: a refresh needs a cause.
    EXPECT_EQ(window->RefreshCount(), before + 1);
}

TEST_F(WindowTest, TheBackpackStartsHiddenAndItsButtonsOpenAndCloseIt) {
    Step();
    EXPECT_FALSE(window->backpackWindow->activeSelf());
    Button* bag = runtime->world().Find("InventoryCanvas/BagButton")->GetComponent<Button>();
    Transform* closeObject = window->backpackWindow->transform().Find("Close");  // inactive: not found by name
    ASSERT_NE(closeObject, nullptr);
    Button* close = closeObject->gameObject().GetComponent<Button>();
    // Taps at the button's place on the screen instead of calling Click, so the test also fails if
    // something lies over the button.
    Tap(bag->GetComponent<RectTransform>()->GetScreenRect().center());
    EXPECT_TRUE(window->backpackWindow->activeSelf());
    // The backpack has just been shown, so its layout is worked out before the position of the
    // close button is read.
    runtime->world().GetOrAddService<CanvasSystem>().UpdateLayout();
    Tap(close->GetComponent<RectTransform>()->GetScreenRect().center());
    EXPECT_FALSE(window->backpackWindow->activeSelf());
}

TEST_F(WindowTest, TheHotbarStacksTheFruitsOfAKindInOneSlotWithTheirCountAndWeight) {
    store->AddItem("Carrot", 1.25f, 1);
    store->AddItem("Carrot Seed", 1.0f, 2);
    store->AddItem("Tomato", 0.5f, 1);
    store->AddItem("Carrot", 0.75f, 1);  // picked later: still in the carrots' slot
    // Eleven entries in all, ten once the two carrots share a slot; so the hotbar's nine end with
    // a bench and leave out the last lantern.
    for (const char* id : {"Bench", "Lantern", "Puppy", "Bench", "Lantern", "Bench", "Lantern"}) store->AddItem(id, 1.0f, 1);
    Step(2);
    // Nine slots of kinds: the two carrots take one, so the hotbar reaches one item further.
    EXPECT_EQ(Shown(window->hotbarSlots),
              (Ids_{"Carrot", "Carrot Seed", "Tomato", "Bench", "Lantern", "Puppy", "Bench", "Lantern", "Bench"}));
    EXPECT_EQ(Shown(window->backpackSlots).size(), 11u) << "the backpack shows every fruit with its own weight";
    struct Look {
        std::string count, weight;
    };
    std::vector<Look> looks;
    for (SlotItem* slot : ActiveInOrder(window->hotbarSlots)) looks.push_back({slot->countText->text, slot->quantityText->text});
    EXPECT_EQ(looks[0].count, "x2");
    // 1.25 + 0.75 = 2.00. The weight keeps two decimals even when it is whole.
    EXPECT_EQ(looks[0].weight, "2.00 kg") << "the stack's total weight";
    EXPECT_EQ(looks[1].count, "") << "a seed stack counts on its packet";
    EXPECT_EQ(looks[1].weight, "2");
    EXPECT_EQ(looks[2].count, "") << "a single fruit is no stack";
    EXPECT_EQ(looks[2].weight, "0.50 kg");

    // The stored form is the player's fruits one by one, as before.
    store->SaveInventory();
    // The two carrots stay at positions 0 and 3 in the store. The grouping belongs to the view and
    // must not leak into what is saved.
    EXPECT_NE(Stored().find(R"("ids":["Carrot","Carrot Seed","Tomato","Carrot",)"), std::string::npos) << Stored();
}

TEST_F(WindowTest, AStackSelectsItsFirstFruitStaysLitWhileItShrinksAndGoesDarkWhenEmpty) {
    store->AddItem("Tomato", 1.5f, 1);
    store->AddItem("Carrot", 0.5f, 1);
    store->AddItem("Tomato", 0.75f, 1);
    store->AddItem("Tomato Seed", 1.0f, 3);
    Step(2);
    std::vector<InventoryItemPtr> heard;
    InventoryManager::OnItemSelected.AddListener(*store, [&](InventoryItemPtr item) { heard.push_back(item); });
    auto hotbar = [&] { return ActiveInOrder(window->hotbarSlots); };
    // The store holds tomato, carrot, tomato, seeds, so the first hotbar slot speaks for entries 0
    // and 2, which are not neighbours.
    ASSERT_EQ(Shown(window->backpackSlots), (Ids_{"Tomato", "Tomato", "Carrot", "Tomato Seed"}));
    ASSERT_EQ(Shown(window->hotbarSlots), (Ids_{"Tomato", "Carrot", "Tomato Seed"}));

    Tap(Centre(*hotbar()[0]));
    ASSERT_EQ(store->GetSelectedItem(), store->items[0]) << "the stack's first tomato is in hand";
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard[0]->weight, 1.5f);
    EXPECT_TRUE(hotbar()[0]->outline->activeSelf());

    // One tomato leaves (as when it is sold): the other one is in hand now, the stack still lit.
    const InventoryItemPtr second = store->items[2];
    // Index 0 now holds the carrot. Keeping the number would put the carrot in hand; the selection
    // has to look for the next entry of the same kind.
    store->RemoveAt(0);
    Step(2);
    EXPECT_EQ(store->GetSelectedItem(), second);
    EXPECT_EQ(window->GetSelectedItem(), second);
    // Exactly one more event: the change of hand is announced once, without a null event in
    // between.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1], second) << "the hand shows the next tomato";
    EXPECT_TRUE(hotbar()[0]->outline->activeSelf());
    EXPECT_EQ(hotbar()[0]->countText->text, "") << "one tomato left: no count";
    EXPECT_EQ(window->inventoryNameText->text, "Tomato");

    // The last one leaves: nothing is selected, and the carrot sliding into the slot is not lit.
    store->RemoveAt(store->selectedIndex);
    Step(2);
    EXPECT_EQ(store->selectedIndex, -1);
    EXPECT_EQ(window->GetSelectedItem(), nullptr);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[2], nullptr);
    ASSERT_EQ(Shown(window->hotbarSlots), (Ids_{"Carrot", "Tomato Seed"}));
    // The carrot now sits in the slot that was lit, so the outline has to be cleared and not just
    // left on the place.
    for (SlotItem* slot : hotbar()) EXPECT_FALSE(slot->outline->activeSelf());
    Tap(Centre(*hotbar()[0]));
    EXPECT_EQ(store->GetSelectedItem()->GetID(), "Carrot") << "the first tap selects what is there";
}

TEST_F(WindowTest, AStackIsLitForAnyOfItsFruitsAndATapOrItsKeyThenPutsItAway) {
    runtime->world().BeginBuild();
    GameObject::Create("HotbarKeys").AddComponent<HotbarKeys>();
    runtime->world().EndBuild();
    store->AddItem("Carrot", 0.5f, 1);
    store->AddItem("Carrot", 0.9f, 1);
    store->AddItem("Carrot Seed", 1.0f, 1);
    Step(2);
    // The pointer is used until the end of the test. That works because a refresh reuses slots; it
    // is a drop that destroys one.
    SlotItem* stack = ActiveInOrder(window->hotbarSlots)[0];
    ASSERT_EQ(stack->countText->text, "x2");
    // The backpack picks the second carrot: the hotbar's carrot stack shows it selected.
    window->backpackWindow->SetActive(true);
    Step();
    // The backpack shows the carrots separately, so its second slot is entry 1, the 0.9 one.
    Tap(Centre(*ActiveInOrder(window->backpackSlots)[1]));
    ASSERT_EQ(store->selectedIndex, 1);
    EXPECT_TRUE(stack->outline->activeSelf());
    window->backpackWindow->SetActive(false);
    Step();
    // The slot stands for entry 0 while entry 1 is selected. A tap that compared just the two
    // indices would select entry 0 here; comparing the kind puts the stack away.
    Tap(Centre(*stack));
    EXPECT_EQ(store->selectedIndex, -1) << "a tap on the lit stack puts it away";
    EXPECT_FALSE(stack->outline->activeSelf());
    input->TapKey(KeyCode::Alpha1);
    Step(2);
    // With nothing selected the key starts from the front of the stack again, at entry 0, and not
    // at the carrot picked earlier.
    EXPECT_EQ(store->selectedIndex, 0) << "its key selects the first carrot";
    input->TapKey(KeyCode::Alpha1);
    Step(2);
    EXPECT_EQ(store->selectedIndex, -1);
}

TEST_F(WindowTest, ADroppedStackTakesTheWholeKindToItsNewPlace) {
    store->AddItem("Carrot", 0.5f, 1);
    store->AddItem("Carrot", 0.9f, 1);
    store->AddItem("Bench", 1.0f, 1);
    store->AddItem("Lantern", 1.0f, 1);
    Step(2);
    ASSERT_EQ(Shown(window->hotbarSlots), (Ids_{"Carrot", "Bench", "Lantern"}));
    std::vector<SlotItem*> slots = ActiveInOrder(window->hotbarSlots);
    DragFromTo(Centre(*slots[0]), Centre(*slots[2]));
    Step();
    EXPECT_EQ(Shown(window->hotbarSlots), (Ids_{"Lantern", "Bench", "Carrot"})) << "the stack and the lantern swapped";
    // Exchanging just entries 0 and 3 would give lantern, carrot, bench, carrot, and the carrot
    // slot would show up second. Moving both carrots puts their slot third, where it was dropped.
    EXPECT_EQ(Ids(), (Ids_{"Lantern", "Bench", "Carrot", "Carrot"}));
    EXPECT_EQ(ActiveInOrder(window->hotbarSlots)[2]->countText->text, "x2");

    // And back, dropping the lantern on the stack.
    slots = ActiveInOrder(window->hotbarSlots);
    // The other direction: a single entry is dropped on a stack, and the stack as a whole has to
    // give way to it.
    DragFromTo(Centre(*slots[0]), Centre(*slots[2]));
    Step();
    EXPECT_EQ(Shown(window->hotbarSlots), (Ids_{"Carrot", "Bench", "Lantern"}));
    EXPECT_EQ(window->hotbarParent->childCount(), 3) << "no placeholder left behind";
}

}  // namespace
}  // namespace verdant::test
