// src/customisation/PlayerCustomManager.h
// The player's wardrobe. For now it holds the visible character model and can hide it (the
// first-person camera does, so the body does not block the view) and show it again; choosing and
// buying outfits will be added to this class later.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// The player character's look.
class PlayerCustomManager : public Component {
public:
    /// The scene's wardrobe.
    static inline Ref<PlayerCustomManager> Instance;

    Ref<GameObject> playerModel;  ///< the visible character (set by the scene)

    /// Hides (false) or shows (true) every renderer of the player model; while hidden, whatever is
    /// attached to the model later (an item taken into the hand) is hidden as well.
    void SetSkin(bool isOpen);
    /// True unless SetSkin(false) hid the model.
    bool IsSkinShown() const { return skinShown; }

    void Awake() override;
    void LateUpdate() override;

private:
    bool skinShown = true;
};

}  // namespace verdant
