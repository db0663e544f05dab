// src/customisation/PlayerCustomTrigger.h
// Switches between the world and the wardrobe: while the wardrobe is open its camera, canvas and
// preview stand show and the player's camera, screen and character are hidden; closing swaps back.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class GameManager;

/// The wardrobe's open and closed views.
class PlayerCustomTrigger : public Component {
public:
    /// The scene's wardrobe switch.
    static inline Ref<PlayerCustomTrigger> Instance;

    Ref<GameObject> Point;         ///< the preview stand
    Ref<GameObject> CustomCamera;  ///< the wardrobe's camera
    Ref<GameObject> CustomCanvas;  ///< the wardrobe's screen
    Ref<GameObject> PlayerCamera;  ///< the player's camera
    Ref<GameObject> PlayerCanvas;  ///< the game screen
    Ref<GameManager> gm;           ///< its player is hidden while the wardrobe is open

    /// Shows the wardrobe (isOpen) or the world; isShowPlayer also hides the player while open.
    void OnClickOpenPlayerPanel(bool isOpen, bool isShowPlayer);
    /// True while the wardrobe's view is shown.
    bool IsOpen() const { return open; }

    void Awake() override;

private:
    bool open = false;
};

}  // namespace verdant
