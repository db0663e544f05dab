#include "items/InventoryManager.h"

#include "items/StoredValues.h"

#include "platform/json/Json.h"
#include "platform/runtime/Settings.h"

#include <algorithm>
#include <bit>
#include <set>

namespace verdant {

namespace {

// The stored form as the store writes it: an object whose "ids" is an array, and whose
// "quantities" and "weights", when present, are arrays too. Anything else is not ours to read:
// reading it would silently drop the player's items at the next save.
bool ReadStoredForm(std::string_view stored, SaveWrapper& out, std::string& why) {
    JsonTree tree;
    if (JsonResult parsed = tree.Parse(stored); !parsed) {
        why = parsed.error;
        return false;
    }
    auto isArray = [&](std::string_view key, bool required) {
        const uint32_t member = tree.FindMember(0, key);
        if (member == JsonTree::kNone) return !required;
        return tree.At(member).kind == JsonKind::Array;
    };
    if (!isArray("ids", true) || !isArray("quantities", false) || !isArray("weights", false)) {
        why = "\"ids\", \"quantities\" or \"weights\" is not a list";
        return false;
    }
    JsonResult read = Json::Read(stored, out);
    if (!read) why = read.error;
    return static_cast<bool>(read);
}

}  // namespace

void InventoryManager::Awake() {
    if (Instance && Instance.Get() != this) {
        isDuplicate = true;
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    BuildCombinedCatalogue();
    LoadInventory();
    if (settings.GetInt(FIRST_OPEN_KEY, 0) != 1) {
        for (const StartInventoryItem& start : startItems) AddItem(start.ID, 1.0f, start.value);
        settings.SetInt(FIRST_OPEN_KEY, 1);
        // Into the same settings write as the flag, so the start items can never be lost while the flag stays.
        WriteStoredForm();
    }
}

void InventoryManager::BuildCombinedCatalogue() {
    itemDefinitions.clear();
    if (!categoryDatabase) {
        Log::Warning("[InventoryManager] categoryDatabase не назначен!");
        return;
    }
    itemDefinitions = categoryDatabase->Combined();
}

const Item* InventoryManager::GetItemDefinition(std::string_view id) const {
    for (const Item* item : itemDefinitions) {
        if (item && item->def.id == id) return item;
    }
    return nullptr;
}

InventoryItemPtr* InventoryManager::FirstEntryOf(std::string_view itemId) {
    for (InventoryItemPtr& entry : items) {
        if (entry && entry->definition && entry->definition->id == itemId) return &entry;
    }
    return nullptr;
}

void InventoryManager::RequestRefresh() const {
    if (InventoryUI* ui = InventoryUI::Instance) ui->QueueRefreshUI();
}

void InventoryManager::AddItem(std::string_view itemId, float weight, int value) {
    const Item* item = GetItemDefinition(itemId);
    if (!item) {
        Log::Warning("[InventoryManager] Не найден предмет с ID: " + std::string(itemId));
        return;
    }
    if (item->def.Stacks()) {
        if (InventoryItemPtr* entry = FirstEntryOf(itemId)) {
            (*entry)->quantity = StoredValues::SaturatingAdd((*entry)->quantity, value);
            RequestRefresh();
            return;
        }
        items.push_back(std::make_shared<InventoryItem>(InventoryItem{&item->def, value, 1.0f}));
    } else {
        items.push_back(std::make_shared<InventoryItem>(InventoryItem{&item->def, value, weight}));
    }
    RequestRefresh();
}

bool InventoryManager::RemoveItem(std::string_view itemId, int count) {
    if (count < 1) return false;  // a negative removal would be an addition
    const Item* item = GetItemDefinition(itemId);
    if (!item) return false;
    InventoryItemPtr* entry = FirstEntryOf(itemId);
    if (!entry) return false;
    if (item->def.Stacks()) {
        if ((*entry)->quantity < count) return false;
        (*entry)->quantity -= count;
        if ((*entry)->quantity <= 0) RemoveAt(static_cast<int>(entry - items.data()));
    } else {
        RemoveAt(static_cast<int>(entry - items.data()));
    }
    RequestRefresh();
    return true;
}

void InventoryManager::RemoveAt(int position) {
    if (position < 0 || position >= static_cast<int>(items.size())) return;
    const InventoryItemPtr leaving = items[static_cast<size_t>(position)];
    // A fruit leaving a stack (the fruits of its kind share one hotbar slot): the next fruit of the
    // kind takes its place in the list, so the stack neither moves in the hotbar nor leaves the hand.
    int later = -1;
    int earlier = -1;
    if (leaving && leaving->IsFruit()) {
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const InventoryItemPtr& e = items[static_cast<size_t>(i)];
            if (i == position || !e || e->definition != leaving->definition) continue;
            if (i < position && earlier < 0) earlier = i;
            if (i > position) {
                later = i;
                break;
            }
        }
    }
    int vacated = position;  // the place that closes up
    int heir = earlier;      // where the selection goes when it was on the entry that leaves
    if (later >= 0) {
        items[static_cast<size_t>(position)] = items[static_cast<size_t>(later)];
        vacated = later;
        heir = position;
    }
    items.erase(items.begin() + vacated);
    // The highlight must not stay behind on whatever slides into the emptied place, and a selection
    // further down moves up with its entry.
    auto follow = [&](int index) {
        if (index == position) return heir;
        if (later >= 0 && index == later) return position;
        return index > vacated ? index - 1 : index;
    };
    if (InventoryUI* ui = InventoryUI::Instance) {
        if (ui->selectedSlotIndex >= 0) ui->selectedSlotIndex = follow(ui->selectedSlotIndex);
    }
    if (position == selectedIndex) {
        SetSelectedIndex(heir);
    } else if (selectedIndex >= 0) {
        selectedIndex = follow(selectedIndex);
    }
    RequestRefresh();
}

void InventoryManager::SwapItems(int idxA, int idxB) {
    const int n = static_cast<int>(items.size());
    if (idxA < 0 || idxA >= n || idxB < 0 || idxB >= n) return;
    std::swap(items[static_cast<size_t>(idxA)], items[static_cast<size_t>(idxB)]);
    RequestRefresh();
}

void InventoryManager::GatherKindAfter(int position) {
    if (position < 0 || position >= static_cast<int>(items.size())) return;
    const InventoryItemPtr lead = items[static_cast<size_t>(position)];
    if (!lead || !lead->IsFruit()) return;
    const InventoryItemPtr selected = GetSelectedItem();
    InventoryUI* ui = InventoryUI::Instance;
    const InventoryItemPtr named = ui ? ui->GetSelectedItem() : nullptr;
    std::vector<InventoryItemPtr> kind;
    std::vector<InventoryItemPtr> rest;
    for (const InventoryItemPtr& e : items) {
        if (e != lead && e && e->definition == lead->definition) {
            kind.push_back(e);
        } else {
            rest.push_back(e);
        }
    }
    if (kind.empty()) return;
    const auto at = std::find(rest.begin(), rest.end(), lead);
    rest.insert(at + 1, kind.begin(), kind.end());
    if (rest == items) return;
    items = std::move(rest);
    auto positionOf = [this](const InventoryItemPtr& e) {
        const auto found = std::find(items.begin(), items.end(), e);
        return found == items.end() ? -1 : static_cast<int>(found - items.begin());
    };
    if (selected) selectedIndex = positionOf(selected);
    if (ui && named) ui->selectedSlotIndex = positionOf(named);
    RequestRefresh();
}

void InventoryManager::SetSelectedIndex(int index) {
    if (index >= 0 && index < static_cast<int>(items.size())) {
        selectedIndex = index;
        OnItemSelected.Invoke(items[static_cast<size_t>(index)]);
    } else {
        selectedIndex = -1;
        OnItemSelected.Invoke(nullptr);
    }
}

InventoryItemPtr InventoryManager::GetSelectedItem() const {
    if (selectedIndex < 0 || selectedIndex >= static_cast<int>(items.size())) return nullptr;
    return items[static_cast<size_t>(selectedIndex)];
}

bool InventoryManager::HasItem(std::string_view itemId) const {
    return std::any_of(items.begin(), items.end(), [&](const InventoryItemPtr& e) {
        return e && e->definition && e->definition->id == itemId && e->quantity > 0;
    });
}

// ---- stored form ------------------------------------------------------------------------------

std::string InventoryManager::StoredForm() const {
    SaveWrapper wrapper;
    for (const InventoryItemPtr& e : items) {
        if (!e || !e->definition) continue;  // nothing to name it by
        wrapper.ids.push_back(e->definition->id);
        wrapper.quantities.push_back(e->quantity);
        wrapper.weights.push_back(e->weight);
    }
    // Entries of items the catalogue does not know go back as they were read.
    wrapper.ids.insert(wrapper.ids.end(), kept.ids.begin(), kept.ids.end());
    wrapper.quantities.insert(wrapper.quantities.end(), kept.quantities.begin(), kept.quantities.end());
    wrapper.weights.insert(wrapper.weights.end(), kept.weights.begin(), kept.weights.end());
    return Json::Write(wrapper);
}

void InventoryManager::TakeSnapshot(std::vector<StoredEntry>& out) const {
    out.clear();
    for (const InventoryItemPtr& e : items) {
        if (!e || !e->definition) continue;
        out.push_back(StoredEntry{e->definition, e->quantity, std::bit_cast<uint32_t>(e->weight)});
    }
}

bool InventoryManager::StoredFormIsCurrent() const {
    if (storedIsStale) return false;
    size_t i = 0;
    for (const InventoryItemPtr& e : items) {
        if (!e || !e->definition) continue;  // never stored, as StoredForm leaves it out
        if (i == stored.size()) return false;
        const StoredEntry now{e->definition, e->quantity, std::bit_cast<uint32_t>(e->weight)};
        if (!(stored[i++] == now)) return false;
    }
    return i == stored.size();
}

void InventoryManager::WriteStoredForm() {
    text = StoredForm();
    settings.SetString(SAVE_KEY, text);
    TakeSnapshot(stored);
    storedIsStale = false;
}

void InventoryManager::SaveInventory() {
    // The runtime commits the store right after the pause and quit calls, and at the end of the frame.
    WriteStoredForm();
}

void InventoryManager::LoadInventory() {
    if (!settings.HasKey(SAVE_KEY)) return;
    const std::string storedText = settings.GetString(SAVE_KEY);
    SaveWrapper wrapper;
    std::string why;
    items.clear();
    kept = SaveWrapper{};
    if (!ReadStoredForm(storedText, wrapper, why)) {
        // Keep the player's data where a developer can get it back; the run goes on with an empty list.
        settings.SetString(UNREADABLE_KEY, storedText);
        Log::Error("[InventoryManager] The stored inventory cannot be read (" + why + "); it is kept under \"" +
                   std::string(UNREADABLE_KEY) + "\" and the inventory starts empty.");
        storedIsStale = true;
        RequestRefresh();
        return;
    }
    std::set<std::string> unknown;
    for (size_t i = 0; i < wrapper.ids.size(); ++i) {
        const Item* item = GetItemDefinition(wrapper.ids[i]);
        // A stored form never has fewer quantities than ids; one that does counts a missing quantity as one unit.
        int quantity = i < wrapper.quantities.size() ? wrapper.quantities[i] : 1;
        float weight = i < wrapper.weights.size() ? wrapper.weights[i] : item ? item->def.weight : 1.0f;
        if (!item) {
            // An item the catalogue does not have (any more, or yet): kept in the stored form as it was.
            if (unknown.insert(wrapper.ids[i]).second) {
                Log::Warning("[InventoryManager] The stored inventory holds \"" + wrapper.ids[i] +
                             "\", which the catalogue does not know; it is kept in the save unchanged.");
            }
            kept.ids.push_back(wrapper.ids[i]);
            kept.quantities.push_back(quantity);
            kept.weights.push_back(weight);
            continue;
        }
        const int storedQuantity = quantity;
        const float storedWeight = weight;
        if (StoredValues::ClampQuantity(quantity)) {
            Log::Warning("[InventoryManager] A stored quantity of " + std::to_string(storedQuantity) + " for \"" +
                         wrapper.ids[i] + "\" reads as 1.");
        }
        if (StoredValues::ClampWeight(weight, 0.0f, item->def.weight)) {
            Log::Warning("[InventoryManager] A stored weight of " + std::to_string(storedWeight) + " for \"" +
                         wrapper.ids[i] + "\" was out of bounds; it reads as " + std::to_string(weight) + ".");
        }
        items.push_back(std::make_shared<InventoryItem>(InventoryItem{&item->def, quantity, weight}));
    }
    TakeSnapshot(stored);
    RequestRefresh();
}

// ---- life cycle -------------------------------------------------------------------------------

void InventoryManager::LateUpdate() {
    if (!StoredFormIsCurrent()) WriteStoredForm();  // the runtime saves the store at the end of this frame
}

void InventoryManager::OnDestroy() {
    if (!isDuplicate && !StoredFormIsCurrent()) WriteStoredForm();
}

void InventoryManager::OnApplicationPause(bool paused) {
    if (paused) SaveInventory();
}

void InventoryManager::OnApplicationQuit() { SaveInventory(); }

}  // namespace verdant
