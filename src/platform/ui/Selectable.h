// src/platform/ui/Selectable.h
// Base of the controls the player presses (Button, Slider): the interactable switch and the colour
// tint of a target graphic for the normal, highlighted (hovered), pressed and disabled states.
// A control is interactable when its own switch is on and every canvas group above allows it.
// Tints are refreshed on every pointer change and in each UI pass, so a CanvasGroup turning
// interactable off shows as disabled by the next pass.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UITypes.h"

namespace verdant {

class Graphic;

/// The tints of a control's states.
struct ColorBlock {
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

/// A control's visual state.
enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

/// Base of pressable controls.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public CanvasUpkeep {
public:
    Ref<Graphic> targetGraphic;  ///< the graphic that shows the state (empty: the one on this object)
    ColorBlock colors;           ///< tints per state

    /// The control's own switch.
    bool interactable() const { return interactableSelf; }
    /// Turns the control on or off (the tint follows at once).
    void SetInteractable(bool value);
    /// The own switch and every canvas group above allow interaction.
    bool IsInteractable() const;
    /// The state the tint shows.
    SelectionState currentState() const;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;
    void AfterLayout() override { RefreshTint(); }

protected:
    /// Puts the current state's tint on the target graphic.
    void RefreshTint();
    /// The graphic the tint goes on, or null.
    Graphic* Target() const;

private:
    bool interactableSelf = true;
    bool pointerInside = false;
    bool pointerDown = false;
};

}  // namespace verdant
