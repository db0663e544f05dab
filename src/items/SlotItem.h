// src/items/SlotItem.h
// One slot of the inventory window: the item's icon (or the seed-packet look for seeds), its count
// or its weight, and the selection outline. A hotbar slot may stand for a stack of the fruits of one
// kind: it then shows their count and their total weight, and selects the stack's first fruit. Tapping it selects or deselects its entry; dragging it
// lifts it above the window, and dropping it on another slot swaps the two entries.
#pragma once

#include "items/InventoryItem.h"
#include "platform/core/Engine.h"
#include "platform/ui/UI.h"

#include <vector>

namespace verdant {

/// One inventory slot (see the top of this file).
class SlotItem : public Component,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IDropHandler,
                 public IEndDragHandler {
public:
    std::vector<Ref<Image>> icons;              ///< all show the icon; the first is the plain one, the rest the packet's
    Ref<Text> quantityText;                     ///< count or weight
    Ref<Text> countText;                        ///< a fruit stack's count ("x3"); empty otherwise (may be null)
    Ref<GameObject> outline;                    ///< selection highlight
    Ref<GameObject> seedPanel;                  ///< seed-packet look
    const Template* placeholderPrefab = nullptr;  ///< holds the slot's place while it is dragged (may be null)
    int slotIndex = -1;                         ///< store index of the entry shown
    int stackCount = 1;                         ///< fruits this slot stands for; 1 for a single entry
    Ref<Canvas> uiCanvas;                       ///< taken from the window when the slot wakes
    Ref<RectTransform> rectTransform;           ///< the slot's own
    Ref<CanvasGroup> canvasGroup;               ///< the slot's own (added when missing)
    Ref<Transform> originalParent;              ///< drag: where the slot came from
    int originalSiblingIndex = 0;               ///< drag: its place among its siblings
    bool dropped = false;                       ///< drag: it was dropped on another slot
    Ref<GameObject> placeholder;                ///< drag: the placeholder made for this drag

    /// Shows an entry: icon, packet or plain look, count or weight, and the outline.
    void Initialize(int index, const InventoryItem& item, bool isSelected);
    /// After Initialize: the slot stands for count fruits of its entry's kind weighing totalWeight together.
    void ShowStack(int count, float totalWeight);
    /// A tap: selects the slot's entry, or deselects it when the slot shows the selection.
    void Toggle();

    void Awake() override;
    void OnPointerClick(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnDrop(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnDisable() override;

private:
    void PutBack();

    bool lifted = false;  // between begin and end of a drag
};

}  // namespace verdant
