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
        std::vector<SlotItem*> shown;
        for (const Ref<SlotItem>& slot : ui->hotbarSlots) {
            if (slot && slot->gameObject().activeInHierarchy()) shown.push_back(slot.Get());
        }
        std::sort(shown.begin(), shown.end(), [](SlotItem* a, SlotItem* b) {
            return a->transform().GetSiblingIndex() < b->transform().GetSiblingIndex();
        });
        if (key >= static_cast<int>(shown.size())) return;
        shown[static_cast<size_t>(key)]->Toggle();  // exactly as a tap on it
        return;
    }
}

}  // namespace verdant
