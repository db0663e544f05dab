// src/platform/ui/Button.h
// A pressable button: a left click or a tap released over it calls its listeners.
//   button->onClick.AddListener([this] { Buy(); });
#pragma once

#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace verdant {

/// A button with click listeners.
class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;  ///< called on each click while interactable

    /// A left click or tap: calls onClick when interactable.
    void OnPointerClick(PointerEventData& data) override;
    /// Clicks from code (the automation script): false, and nothing happens, when the button is
    /// inactive or not interactable.
    bool Click();
};

}  // namespace verdant
