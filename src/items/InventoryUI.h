// src/items/InventoryUI.h
// The inventory window: a hotbar that is always on screen with the first nine slots of the
// whole inventory (tools first), and a backpack window with the current view. Category tabs choose
// the backpack's view only (there is no tab for tools); the chosen tab is marked, a tab with nothing
// in it says so, and closing the backpack goes back to every item. Fruits of one kind are listed
// next to each other, in the order their kinds first appear. In the hotbar the fruits of one kind share
// one slot, a stack with their count and their total weight; the backpack shows each fruit with its
// own weight. Tapping a slot selects its entry (a stack: its first fruit, which the hand then holds),
// tapping it again deselects it; dragging a slot onto another swaps the two entries in the inventory.
// A stack stays selected while it shrinks: the store hands the selection on to the next fruit of the
// kind when the selected one is sold (InventoryManager::RemoveAt).
//
// The store never rebuilds the slots itself: every change asks for one refresh on the next frame
// (QueueRefreshUI), so any number of changes in a frame cost one rebuild. Slots are made from
// slotPrefab on demand and then reused: a refresh hides the ones it does not need.
//
// The window's objects come from the scene or from InventoryWindowBuilder.h; set the fields before
// the window wakes.
#pragma once

#include "items/InventoryItem.h"
#include "items/ItemTypes.h"
#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

#include <optional>
#include <span>
#include <vector>

namespace verdant {

class SlotItem;

/// The inventory window and hotbar (see the top of this file).
class InventoryUI : public Component {
public:
    /// What one slot shows: an entry, or a hotbar stack of the fruits of one kind led by its first.
    struct SlotContent {
        InventoryItemPtr entry;    ///< the entry a tap selects (a stack's first fruit)
        int count = 1;             ///< fruits in the stack; 1 for a slot of one entry
        float totalWeight = 0.0f;  ///< kilograms of the whole stack (a stack only)
    };

    /// The live window.
    static inline Ref<InventoryUI> Instance;
    /// Slots of the hotbar.
    static constexpr int kHotbarSize = 9;

    Ref<Canvas> uiCanvas;                       ///< canvas a dragged slot is lifted into
    const Template* slotPrefab = nullptr;       ///< slot template; carries a SlotItem
    Ref<Transform> hotbarParent;                ///< container of the hotbar's slots
    Ref<Transform> backpackParent;              ///< container of the backpack's slots
    Ref<GameObject> backpackWindow;             ///< while active, taps on the world do not plant or place
    Ref<Text> inventoryNameText;                ///< name of the selected entry
    Ref<Button> allTab;                         ///< tab: everything
    Ref<Button> seedTab;                        ///< tab: seeds
    Ref<Button> fruitTab;                       ///< tab: fruits
    Ref<Button> gearTab;                        ///< tab: decorations
    Ref<Button> petTab;                         ///< tab: pets
    Ref<Text> emptyText;                        ///< shown in the backpack while its view is empty
    Color tabColor{0.27f, 0.55f, 0.30f, 1.0f};  ///< a tab's colour
    Color activeTabColor{0.95f, 0.78f, 0.25f, 1.0f};  ///< the chosen tab's colour
    std::optional<ItemCategory> currentFilter;  ///< the view's category; none shows everything
    int selectedSlotIndex = -1;                 ///< store index whose name is shown; -1 none
    std::vector<Ref<SlotItem>> hotbarSlots;     ///< the hotbar's slots, in container order
    std::vector<Ref<SlotItem>> backpackSlots;   ///< the backpack's slots, in container order
    bool refreshQueued = false;                 ///< a refresh waits for the next frame

    /// Selects a store index for the name line and the store's selection (which announces it), then refreshes.
    void SelectSlot(int index);
    /// Shows one category (or everything), then refreshes.
    void SetFilter(std::optional<ItemCategory> filter);
    /// The store's entry at selectedSlotIndex, or null.
    InventoryItemPtr GetSelectedItem() const;
    /// Refreshes once on the next frame, however often it is asked in this one.
    void QueueRefreshUI();
    /// Rebuilds the name line and both slot lists now.
    void RefreshUI();
    /// The backpack's entries, in view order (the filter's category, or tools first).
    std::vector<InventoryItemPtr> BuildView() const { return BuildView(currentFilter); }
    /// The entries of one category (none: everything, tools first), fruits of a kind together.
    std::vector<InventoryItemPtr> BuildView(std::optional<ItemCategory> filter) const;
    /// The hotbar's slots in order: the view without a filter, the fruits of a kind stacked in one
    /// slot, at most kHotbarSize of them.
    std::vector<SlotContent> HotbarContents() const;
    /// Number of rebuilds so far (for the automation script and tests).
    int RefreshCount() const { return refreshes; }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine RefreshNextFrame();
    void WireTab(Button* tab, std::optional<ItemCategory> filter);
    void MarkTabs();
    void UpdateSlotList(Transform* parent, std::vector<Ref<SlotItem>>& slotList,
                        std::span<const SlotContent> displayItems);

    bool isDuplicate = false;
    bool hasStarted = false;
    int refreshes = 0;
};

}  // namespace verdant
