/*
 * Turns pointer events and the interactable switch into one of four tints on a graphic. The
 * handlers record whether the pointer is down and inside, and each refresh works the state out
 * afresh from those flags, so it is not stored. While enabled, the control is registered for
 * canvas upkeep, whose layout callback refreshes the tint again.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"

namespace verdant {

void Selectable::SetInteractable(bool value) {
    interactableSelf = value;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactableSelf && CanvasGroup::EffectiveAt(gameObject()).interactable;
}

// The order of the tests is the priority: disabled hides any pointer state. Pressed needs both
// flags, so holding the button and sliding off shows Normal, and sliding back shows Pressed again.
SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown && pointerInside) return SelectionState::Pressed;
    if (pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::RefreshTint() {
    Graphic* g = Target();
    if (!g) return;
    switch (currentState()) {
        case SelectionState::Normal: g->SetTint(colors.normalColor); break;
        case SelectionState::Highlighted: g->SetTint(colors.highlightedColor); break;
        case SelectionState::Pressed: g->SetTint(colors.pressedColor); break;
        case SelectionState::Disabled: g->SetTint(colors.disabledColor); break;
    }
}

void Selectable::OnPointerDown(PointerEventData& data) {
    if (data.button != 0) return;
    pointerDown = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData& data) {
    if (data.button != 0) return;
    pointerDown = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside = true;
    RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside = false;
    RefreshTint();
}

void Selectable::OnEnable() {
    world().GetOrAddService<CanvasSystem>().AddUpkeep(*this);
    RefreshTint();
}

void Selectable::OnDisable() {
    // Cleared before the refresh, so an old press or hover does not show when the control is
    // enabled again.
    pointerInside = pointerDown = false;
    RefreshTint();
    world().GetOrAddService<CanvasSystem>().RemoveUpkeep(*this);
}

}  // namespace verdant
