#include "items/HotbarKeys.h"

#include "items/InventoryManager.h"
#include "items/InventoryUI.h"
#include "items/SlotItem.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <vector>

namespace verdant {

void HotbarKeys::Update() {
    InventoryUI* ui = InventoryUI::Instance;
    InventoryManager* store = InventoryManager::Instance;
    if (!ui || !store) return;
    for (int key = 0; key < 9; ++key) {
        if (!Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + key))) continue;
        // Slots sit left to right in their container's order; dragging reorders the container, not the list.
        std::vector<const SlotItem*> shown;
        for (const Ref<SlotItem>& slot : ui->hotbarSlots) {
            if (slot && slot->gameObject().activeInHierarchy()) shown.push_back(slot.Get());
        }
        std::sort(shown.begin(), shown.end(), [](const SlotItem* a, const SlotItem* b) {
            return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
        });
        if (key >= static_cast<int>(shown.size())) return;
        const int index = shown[static_cast<size_t>(key)]->slotIndex;
        ui->SelectSlot(store->selectedIndex == index ? -1 : index);
        return;
    }
}

}  // namespace verdant
