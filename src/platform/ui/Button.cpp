/*
 * Sends pointer and scripted clicks through one interactability check; pointer clicks count only
 * for button 0.
 */
#include "platform/ui/Button.h"

namespace verdant {

void Button::OnPointerClick(PointerEventData& data) {
    if (data.button != 0) return;
    Click();
}

bool Button::Click() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

}  // namespace verdant
