/*
 * Shows the inventory store's list as a hotbar and a backpack of reusable slots. Store changes
 * arrive through QueueRefreshUI, which gathers them into one RefreshUI on the next frame, while
 * tabs and slot selection redraw at once. Each redraw orders the entries with BuildView, folds
 * fruits into stacks for the hotbar only, and hands both lists to UpdateSlotList. Selection
 * indexes are positions in the store's own list, not in the reordered view.
 */
#include "items/InventoryUI.h"

#include "items/InventoryManager.h"
#include "items/SlotItem.h"

#include <algorithm>

namespace verdant {

void InventoryUI::Awake() {
    if (Instance && Instance.Get() != this) {
        // The flag makes QueueRefreshUI ignore this copy, and returning here keeps it from adding
        // listeners to the tabs.
        isDuplicate = true;
        Destroy(gameObject());
        return;
    }
    Instance = this;
    WireTab(allTab, std::nullopt);
    WireTab(seedTab, ItemCategory::Seed);
    WireTab(fruitTab, ItemCategory::Fruit);
    WireTab(gearTab, ItemCategory::Decoration);
    WireTab(petTab, ItemCategory::Pet);
}

void InventoryUI::WireTab(Button* tab, std::optional<ItemCategory> filter) {
    if (!tab) return;
    // The tab may outlive the window (scene data): it reaches the window only while the window exists.
    Ref<InventoryUI> self(this);
    tab->onClick.AddListener([self, filter] {
        if (InventoryUI* ui = self) ui->SetFilter(filter);
    });
}

void InventoryUI::Start() {
    hasStarted = true;
    if (GameObject* backpack = backpackWindow) backpack->SetActive(false);
    RefreshUI();
}

void InventoryUI::OnEnable() {
    // Changes made while the window was inactive asked for no refresh.
    if (hasStarted) RefreshUI();
}

void InventoryUI::OnDisable() {
    // Deactivation ends the waiting refresh; the next request must be able to start a new one.
    StopAllCoroutines();
    refreshQueued = false;
}

void InventoryUI::SelectSlot(int index) {
    // Set before the store announces the selection, so listeners to that event already see the new
    // index here. The store turns an out-of-range index into -1, but this field keeps the raw
    // value, so its readers check the range.
    selectedSlotIndex = index;
    if (InventoryManager* store = InventoryManager::Instance) store->SetSelectedIndex(index);
    RefreshUI();
}

void InventoryUI::SetFilter(std::optional<ItemCategory> filter) {
    currentFilter = filter;
    RefreshUI();
}

InventoryItemPtr InventoryUI::GetSelectedItem() const {
    InventoryManager* store = InventoryManager::Instance;
    // The store's list can be edited directly and shrink below the index, hence the upper bound
    // check on each read.
    if (!store || selectedSlotIndex < 0 || selectedSlotIndex >= static_cast<int>(store->items.size())) return nullptr;
    return store->items[static_cast<size_t>(selectedSlotIndex)];
}

void InventoryUI::QueueRefreshUI() {
    // Three items added in one frame cause a single redraw: the first request starts the wait, the
    // other two return here. A request to an inactive window is dropped, as OnEnable redraws
    // later.
    if (refreshQueued || isDuplicate || !isActiveAndEnabled()) return;
    refreshQueued = true;
    StartCoroutine(RefreshNextFrame());
}

Routine InventoryUI::RefreshNextFrame() {
    co_await NextFrame();
    // Cleared before the redraw, so that a request made while it runs can queue another one.
    refreshQueued = false;
    RefreshUI();
}

namespace {

// Each fruit is an entry of its own (its weight is its own): without this, three carrots picked
// between two tomatoes would lie scattered over the list.
void GroupFruitsByKind(std::vector<InventoryItemPtr>& view) {
    // Each fruit pulls the later ones of its kind up behind it; everything else keeps its order.
    // Tomato A, carrot 1, tomato B, carrot 2 becomes tomato A, tomato B, carrot 1, carrot 2.
    std::vector<InventoryItemPtr> grouped;
    grouped.reserve(view.size());
    std::vector<bool> taken(view.size(), false);
    for (size_t i = 0; i < view.size(); ++i) {
        if (taken[i]) continue;
        grouped.push_back(view[i]);
        const InventoryItemPtr& e = view[i];
        if (!e || !e->definition || e->definition->category != ItemCategory::Fruit) continue;
        for (size_t j = i + 1; j < view.size(); ++j) {
            // Kinds are compared by record pointer, and taken keeps the outer loop from adding a
            // moved fruit twice.
            if (!taken[j] && view[j] && view[j]->definition == e->definition) {
                grouped.push_back(view[j]);
                taken[j] = true;
            }
        }
    }
    view = std::move(grouped);
}

}  // namespace

std::vector<InventoryItemPtr> InventoryUI::BuildView(std::optional<ItemCategory> filter) const {
    std::vector<InventoryItemPtr> view;
    InventoryManager* store = InventoryManager::Instance;
    if (!store) return view;
    auto categoryOf = [](const InventoryItemPtr& e) -> std::optional<ItemCategory> {
        // An entry without a record has no category, so it matches no tab filter but still appears
        // in the unfiltered view.
        if (!e || !e->definition) return std::nullopt;
        return e->definition->category;
    };
    if (filter) {
        for (const InventoryItemPtr& e : store->items) {
            if (categoryOf(e) == filter) view.push_back(e);
        }
    } else {
        // Without a filter, tools come first and the rest follow in store order; null entries are
        // dropped from both passes.
        for (const InventoryItemPtr& e : store->items) {
            if (categoryOf(e) == ItemCategory::Tool) view.push_back(e);
        }
        for (const InventoryItemPtr& e : store->items) {
            if (e && categoryOf(e) != ItemCategory::Tool) view.push_back(e);
        }
    }
    GroupFruitsByKind(view);
    return view;
}

void InventoryUI::MarkTabs() {
    const std::pair<Button*, std::optional<ItemCategory>> tabs[] = {
        {allTab, std::nullopt},           {seedTab, ItemCategory::Seed}, {fruitTab, ItemCategory::Fruit},
        {gearTab, ItemCategory::Decoration}, {petTab, ItemCategory::Pet}};
    for (auto [tab, filter] : tabs) {
        if (!tab) continue;
        // No filter equals no filter, so the first tab is the lit one when currentFilter is empty.
        if (Image* look = tab->GetComponent<Image>()) look->color = filter == currentFilter ? activeTabColor : tabColor;
    }
}

std::vector<InventoryUI::SlotContent> InventoryUI::HotbarContents() const {
    // The view groups the fruits of a kind next to each other; each run becomes one stack.
    std::vector<SlotContent> slots;
    for (const InventoryItemPtr& e : BuildView(std::nullopt)) {
        const bool fruit = e && e->IsFruit();
        // Reading the last slot's entry needs no null check, since the unfiltered view holds no
        // null entries. Carrots of 1.0, 1.5 and 0.5 kg end as one slot with count 3 and 3.0 kg,
        // represented by the first carrot.
        if (fruit && !slots.empty() && slots.back().entry->IsFruit() && slots.back().entry->definition == e->definition) {
            ++slots.back().count;
            slots.back().totalWeight += e->weight;
            continue;
        }
        // Tested after the merge above, so a stack in the last slot still collects its remaining
        // fruits before a further kind ends the loop.
        if (slots.size() == static_cast<size_t>(kHotbarSize)) break;
        slots.push_back(SlotContent{e, 1, e ? e->weight : 0.0f});
    }
    return slots;
}

void InventoryUI::RefreshUI() {
    ++refreshes;
    InventoryManager* store = InventoryManager::Instance;
    const std::vector<InventoryItemPtr> view = BuildView();
    if (Text* name = inventoryNameText) {
        const bool shown = store && selectedSlotIndex >= 0 && selectedSlotIndex < static_cast<int>(store->items.size());
        const InventoryItemPtr* entry = shown ? &store->items[static_cast<size_t>(selectedSlotIndex)] : nullptr;
        name->text = entry && *entry ? (*entry)->GetID() : std::string();
    }
    // The hotbar is the player's hand: a backpack tab never takes the shovel out of it.
    UpdateSlotList(hotbarParent, hotbarSlots, HotbarContents());
    std::vector<SlotContent> singles;
    singles.reserve(view.size());
    // The backpack gives each fruit its own slot with count 1, so single fruits can be picked by
    // weight.
    for (const InventoryItemPtr& e : view) singles.push_back(SlotContent{e, 1, e ? e->weight : 0.0f});
    UpdateSlotList(backpackParent, backpackSlots, singles);
    if (Text* empty = emptyText) empty->gameObject().SetActive(view.empty());
    MarkTabs();
}

void InventoryUI::UpdateSlotList(Transform* parent, std::vector<Ref<SlotItem>>& slotList,
                                 std::span<const SlotContent> displayItems) {
    // A slot dropped on another one removed itself; its entry gets a fresh slot at the end.
    std::erase_if(slotList, [](const Ref<SlotItem>& slot) { return !slot; });
    // The list only grows here; surplus slots are hidden below and reused later. With five slots
    // and three entries, the last two are deactivated.
    if (slotList.size() < displayItems.size()) {
        if (!parent || !slotPrefab) {
            Log::Error("[InventoryUI] No slot container or slot template: the inventory cannot show its items.");
        } else {
            while (slotList.size() < displayItems.size()) {
                GameObject* made = Instantiate(*slotPrefab, parent);
                SlotItem* slot = made ? made->GetComponent<SlotItem>() : nullptr;
                if (!slot) {
                    Log::Error("[InventoryUI] The slot template " + slotPrefab->name() + " has no SlotItem.");
                    Destroy(made);
                    // Without a new slot the list would never reach the wanted size, so the loop
                    // must end here.
                    break;
                }
                made->transform().SetAsLastSibling();
                slotList.push_back(slot);
            }
        }
    }
    InventoryManager* store = InventoryManager::Instance;
    const InventoryItemPtr selected = store ? store->GetSelectedItem() : nullptr;
    for (size_t k = 0; k < slotList.size(); ++k) {
        SlotItem* slot = slotList[k];
        if (k >= displayItems.size() || !store || !displayItems[k].entry) {
            slot->gameObject().SetActive(false);
            continue;
        }
        const SlotContent& content = displayItems[k];
        // The slot needs the entry's place in the store, not k: with a seed at 0 and a tool at 1,
        // the first hotbar slot shows the tool and gets position 1.
        const auto found = std::find(store->items.begin(), store->items.end(), content.entry);
        const int position = static_cast<int>(found - store->items.begin());
        // A stack is lit while any fruit of it is the selected one, whichever the backpack picked.
        const bool isSelected = position == store->selectedIndex ||
                                (content.count > 1 && selected && selected->IsFruit() &&
                                 selected->definition == content.entry->definition);
        slot->gameObject().SetActive(true);
        slot->Initialize(position, *content.entry, isSelected);
        // Comes after Initialize, which is given only the stack's first fruit and knows nothing of
        // the count or total weight.
        if (content.count > 1) slot->ShowStack(content.count, content.totalWeight);
    }
}

}  // namespace verdant
