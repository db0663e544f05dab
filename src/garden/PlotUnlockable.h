// src/garden/PlotUnlockable.h
// A plot of the garden that is for sale. While locked it lies on a layer planting does not accept,
// shows a blocking look and a floating price label; tapping it opens the shared "Buy a plot of
// garden?" panel of the game manager with its price. Confirming with enough coins pays, stores the
// plot as bought under "PlotUnlocked_" + its object's name, moves it to the plantable layer, gives it
// its unlocked look and removes the blocking look and the label; a bought plot stays bought at every
// start and no longer reacts to taps.
//
// Refusals cost nothing: too few coins (the player is told so), a plot already bought, a negative
// price, or a plantable layer the game does not define (an error: the plot could never be planted,
// so it is not sold).
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

#include <string>
#include <string_view>

namespace verdant {

class Button;
class GameManager;
class MeshRenderer;
class Text;
class TextMesh;

/// A buyable plot (see the top of this file).
class PlotUnlockable : public Component {
public:
    /// Prefix of the stored flag; the plot's object name follows it.
    static constexpr std::string_view kKeyPrefix = "PlotUnlocked_";

    int index = 1;                           ///< number of the plot, named in the analytics event
    int unlockCost = 100;                    ///< price in coins
    Ref<TextMesh> text;                      ///< the floating price label
    Ref<GameObject> blockedVisual;           ///< what marks the plot as locked
    std::string plantableLayerName = "Plantable";  ///< the layer a bought plot moves to (the game's plantable ground)
    MaterialPtr unlockedMaterial;            ///< the plot's look once bought
    Ref<GameManager> gm;                     ///< owner of the shared panel, taken when first started
    Ref<GameObject> unlockPanel;             ///< the shared confirmation panel
    Ref<Text> nameText;                      ///< its heading
    Ref<Text> titleText;                     ///< its question
    Ref<Text> costText;                      ///< its price
    Ref<Button> confirmButton;               ///< buys the plot opened last
    Ref<Button> cancelButton;                ///< closes the panel
    bool isUnlocked = false;                 ///< bought
    Ref<MeshRenderer> plotRenderer;          ///< receives unlockedMaterial

    /// "PlotUnlocked_" + the object's name.
    std::string GetSaveKey() const;
    /// Rewires the shared panel to this plot and shows it with the price.
    void OpenPanel();
    /// Buys the plot when it can (see the top of this file); true when bought now.
    bool ConfirmUnlock();
    /// Hides the shared panel.
    void ClosePanel();
    /// Gives the plot its bought state: plantable layer, unlocked look, no blocking look or label.
    void ApplyUnlockedState();

    void Start() override;
    void Update() override;
};

}  // namespace verdant
