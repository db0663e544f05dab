// src/items/InventoryManager.h
// The inventory store: everything the player carries, as one ordered list of entries, plus the
// item catalogue that every other part of the game looks items up in. Seeds (and items marked
// IsStack) collect in one counted entry per kind; every other item, above all each harvested fruit
// with its own weight, gets an entry of its own. Positions in the list are the indexes that
// selection, swapping and the window's slots use.
//
// One store lives for the whole run (it survives scene loads; a second one removes itself). When it
// wakes it joins the catalogue's lists, loads the stored inventory, and on the very first run gives
// the start items. Set categoryDatabase and startItems before it wakes (build it inside
// BeginBuild/EndBuild or from a template).
//
// Stored form: JSON text under "MY_GAME_INVENTORY", {"ids":[...],"quantities":[...],"weights":[...]}.
// It is written at the end of every frame in which the list changed (by the store's operations or
// by anyone editing `items` directly, such as the sell counter), when the game is paused or sent to
// the background, and at quit, so a game that is killed keeps what the player bought and harvested.
// Stored text that cannot be read is kept under "MY_GAME_INVENTORY_unreadable" and the run starts
// with an empty inventory.
// Entries of items the catalogue does not know are logged once and written back unchanged after the
// known ones, so a later catalogue brings them back; a stored quantity below 1 reads as 1, a weight
// out of StoredValues' bounds is brought within them (warning logged), and adding saturates.
//
// This is the items subsystem's chief header: it brings in the catalogue, the entries and the window.
#pragma once

#include "core/GameEvent.h"
#include "items/CatalogueValidation.h"
#include "items/InventoryItem.h"
#include "items/InventorySaveData.h"
#include "items/InventoryUI.h"
#include "items/ItemCatalogueFile.h"
#include "items/ItemCategoryDatabase.h"
#include "items/ItemDefinition.h"
#include "items/ItemIcons.h"
#include "items/SlotItem.h"
#include "platform/core/Engine.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// The player's inventory and the item catalogue look-up (see the top of this file).
class InventoryManager : public Component {
public:
    /// The live store.
    static inline Ref<InventoryManager> Instance;
    /// Raised whenever the selected index is set, with the selected entry or null.
    static inline GameEvent<InventoryItemPtr> OnItemSelected;

    /// Settings-store key of the stored inventory.
    static constexpr std::string_view SAVE_KEY = "MY_GAME_INVENTORY";
    /// Where stored text that could not be read is kept.
    static constexpr std::string_view UNREADABLE_KEY = "MY_GAME_INVENTORY_unreadable";
    /// Settings-store int: 1 once the start items have been given.
    static constexpr std::string_view FIRST_OPEN_KEY = "first_open_inv";

    std::shared_ptr<const ItemCategoryDatabase> categoryDatabase;  ///< the catalogue
    std::vector<StartInventoryItem> startItems;                     ///< what a first run starts with
    std::vector<const Item*> itemDefinitions;                       ///< the combined catalogue, in catalogue order
    std::vector<InventoryItemPtr> items;                            ///< the inventory, in inventory order
    int selectedIndex = -1;                                         ///< index into items of the selection; -1 none

    /// Adds value units of an item; weight counts only for items that do not stack.
    void AddItem(std::string_view itemId, float weight, int value);
    /// Takes count units of a stack, or the first entry of a non-stacking item; false when nothing was removed.
    bool RemoveItem(std::string_view itemId, int count);
    /// Takes out the entry at a position (out of range: nothing). A fruit's place is taken by the next
    /// fruit of its kind further down, if any (the hotbar shows them as one stack). The selection
    /// stays on its entry, which may have moved. When the entry taken out was the selected one, the
    /// selection goes on to another fruit of the same kind or, when there is none, ends; either way
    /// it is announced.
    void RemoveAt(int position);
    /// Exchanges two entries; out-of-range indexes do nothing. Selections stay on their positions.
    void SwapItems(int idxA, int idxB);
    /// Moves the other fruits of the kind of the fruit at position to follow it, in their order, so
    /// that the kind's hotbar stack stands where that fruit stands (not a fruit: nothing). The
    /// selections stay on their entries.
    void GatherKindAfter(int position);
    /// Writes the stored form into the settings store (the frame's, pause's or quit's commit saves it).
    void SaveInventory();
    /// Replaces the list by the stored form (nothing happens when there is none).
    void LoadInventory();
    /// The first catalogue entry with that id, or null.
    const Item* GetItemDefinition(std::string_view id) const;
    /// Selects an entry (out of range: none) and announces it.
    void SetSelectedIndex(int index);
    /// The entry at selectedIndex, or null.
    InventoryItemPtr GetSelectedItem() const;
    /// True when some entry of that id holds at least one unit.
    bool HasItem(std::string_view itemId) const;
    /// The stored form of the current list, exactly as it is written.
    std::string StoredForm() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    // What the settings store holds, entry by entry, so that any change shows up, however made.
    struct StoredEntry {
        const ItemDefinition* definition;
        int quantity;
        uint32_t weightBits;
        friend bool operator==(const StoredEntry&, const StoredEntry&) = default;
    };

    void BuildCombinedCatalogue();
    void RequestRefresh() const;
    InventoryItemPtr* FirstEntryOf(std::string_view itemId);
    bool StoredFormIsCurrent() const;
    void TakeSnapshot(std::vector<StoredEntry>& out) const;
    void WriteStoredForm();

    std::vector<StoredEntry> stored;      // the list as last written
    std::string text;                     // reused buffer of the stored form
    SaveWrapper kept;                     // stored entries of items the catalogue does not know, written back as read
    bool storedIsStale = false;           // the settings store holds text that does not match the list
    bool isDuplicate = false;             // a second store that removed itself
};

}  // namespace verdant
