#include "items/SlotItem.h"

#include "items/InventoryManager.h"
#include "items/InventoryUI.h"
#include "platform/render/Sprite.h"

#include <algorithm>
#include <string>

namespace verdant {

void SlotItem::Awake() {
    if (InventoryUI* ui = InventoryUI::Instance) uiCanvas = ui->uiCanvas;
    rectTransform = GetComponent<RectTransform>();
    canvasGroup = GetComponent<CanvasGroup>();
    if (!canvasGroup) canvasGroup = &AddComponent<CanvasGroup>();
}

void SlotItem::Initialize(int index, const InventoryItem& item, bool isSelected) {
    slotIndex = index;
    const std::shared_ptr<Sprite>& icon = item.definition ? item.definition->icon : nullptr;
    for (const Ref<Image>& image : icons) {
        if (!image) continue;
        image->sprite = icon ? icon->name : std::string();
        image->SetEnabled(true);
    }
    Image* plainIcon = icons.empty() ? nullptr : icons.front().Get();
    std::string quantity;
    if (item.IsSeed()) {
        if (GameObject* panel = seedPanel) panel->SetActive(true);
        if (plainIcon) plainIcon->gameObject().SetActive(false);
        quantity = std::to_string(item.quantity);
    } else {
        if (GameObject* panel = seedPanel) panel->SetActive(false);
        if (plainIcon) plainIcon->gameObject().SetActive(true);
        if (item.IsFruit()) {
            quantity = item.GetFormattedWeight();
        } else if (item.quantity > 1) {
            quantity = std::to_string(item.quantity);
        }
    }
    if (Text* label = quantityText) label->text = quantity;
    if (Text* count = countText) count->text.clear();
    stackCount = 1;
    if (GameObject* highlight = outline) highlight->SetActive(isSelected);
}

void SlotItem::ShowStack(int count, float totalWeight) {
    stackCount = count;
    if (Text* badge = countText) badge->text = count > 1 ? "x" + std::to_string(count) : std::string();
    if (Text* label = quantityText) label->text = InventoryItem{nullptr, count, totalWeight}.GetFormattedWeight();
}

void SlotItem::OnPointerClick(PointerEventData&) { Toggle(); }

void SlotItem::Toggle() {
    InventoryManager* store = InventoryManager::Instance;
    InventoryUI* ui = InventoryUI::Instance;
    if (!store || !ui) return;
    // A second tap deselects what the hotbar shows selected. The store's own index is no guide:
    // after a used-up entry leaves, it names the entry that slid into its place, which the player
    // sees unselected and taps to select. A stack shows the selection while any of its fruits is
    // the one selected (the backpack may have picked another than the first).
    bool showsSelection = ui->selectedSlotIndex == slotIndex;
    if (!showsSelection && stackCount > 1 && slotIndex >= 0 && slotIndex < static_cast<int>(store->items.size())) {
        const InventoryItemPtr selected = ui->GetSelectedItem();
        const InventoryItemPtr& mine = store->items[static_cast<size_t>(slotIndex)];
        showsSelection = selected && mine && selected->IsFruit() && selected->definition == mine->definition;
    }
    ui->SelectSlot(showsSelection ? -1 : slotIndex);
}

void SlotItem::OnBeginDrag(PointerEventData&) {
    dropped = false;
    lifted = true;
    originalParent = transform().parent();
    originalSiblingIndex = transform().GetSiblingIndex();
    if (placeholderPrefab && originalParent) {
        if (GameObject* stand = Instantiate(*placeholderPrefab, originalParent)) {
            stand->transform().SetSiblingIndex(originalSiblingIndex);
            placeholder = stand;
        }
    }
    if (Canvas* canvas = uiCanvas) {
        // Lifted above everything, staying where it is on the screen.
        const Vec2 onScreen = rectTransform ? rectTransform->placement().origin : Vec2();
        transform().SetParent(&canvas->transform(), false);
        transform().SetAsLastSibling();
        if (rectTransform) rectTransform->SetScreenPosition(onScreen);
    }
    // Transparent to the pointer, so the slot under it receives the drop.
    if (canvasGroup) canvasGroup->blocksRaycasts = false;
}

void SlotItem::OnDrag(PointerEventData& data) {
    if (!rectTransform) return;
    const float scale = uiCanvas ? uiCanvas->ScaleFactor() : 1.0f;
    rectTransform->anchoredPosition =
        Vec2(glm::vec2(rectTransform->anchoredPosition) + glm::vec2(data.delta) / (scale > 0.0f ? scale : 1.0f));
}

void SlotItem::OnDrop(PointerEventData& data) {
    GameObject* draggedObject = data.pointerDrag;
    SlotItem* dragged = draggedObject ? draggedObject->GetComponent<SlotItem>() : nullptr;
    if (!dragged) return;
    if (InventoryManager* store = InventoryManager::Instance) {
        const int here = slotIndex, there = dragged->slotIndex;
        const bool stacks = stackCount > 1 || dragged->stackCount > 1;
        store->SwapItems(here, there);
        // A fruit stack is its first fruit's place in the list: the rest of the kind goes along with it,
        // or the stack would land where the kind's next fruit happens to lie.
        if (stacks && here >= 0 && there >= 0 && here < static_cast<int>(store->items.size()) &&
            there < static_cast<int>(store->items.size())) {
            const InventoryItemPtr a = store->items[static_cast<size_t>(here)];
            const InventoryItemPtr b = store->items[static_cast<size_t>(there)];
            auto gather = [store](const InventoryItemPtr& lead) {
                const auto found = std::find(store->items.begin(), store->items.end(), lead);
                if (found != store->items.end()) store->GatherKindAfter(static_cast<int>(found - store->items.begin()));
            };
            gather(a);
            gather(b);
        }
    }
    dragged->dropped = true;
}

void SlotItem::OnEndDrag(PointerEventData&) {
    if (dropped) {
        // The swap already asked for a refresh, which gives the entry a fresh slot.
        lifted = false;
        if (canvasGroup) canvasGroup->blocksRaycasts = true;
        if (GameObject* stand = placeholder) Destroy(stand);
        placeholder = nullptr;
        Destroy(gameObject());
        return;
    }
    PutBack();
}

void SlotItem::OnDisable() {
    // Hidden or removed in the middle of a drag, the slot gets no end of drag: end it here.
    if (lifted) PutBack();
}

void SlotItem::PutBack() {
    lifted = false;
    if (canvasGroup) canvasGroup->blocksRaycasts = true;
    if (GameObject* stand = placeholder) Destroy(stand);
    placeholder = nullptr;
    if (gameObject().IsDestroyed()) return;
    if (Transform* home = originalParent) {
        transform().SetParent(home, false);
        transform().SetSiblingIndex(originalSiblingIndex);
    } else {
        Destroy(gameObject());  // its container is gone; a refresh makes a fresh slot where one is needed
        return;
    }
    if (rectTransform) rectTransform->anchoredPosition = Vec2(0.0f, 0.0f);
}

}  // namespace verdant
