// src/shops/ShopTrigger.h
// The approach zone of a shop building: a trigger volume that shows an on-screen button while the
// player stands in it and opens the shop's window when the button is pressed. Only colliders tagged
// "Player" count, so the bots that walk past never show it. Opening only shows the window; a
// window that wants to refresh on opening binds its own open call to the same button.
//
// The zone's object needs a trigger collider (BoxCollider with SetTrigger(true)); the player needs a
// Rigidbody for contacts to be reported.
#pragma once

#include "platform/core/Engine.h"

#include <string_view>

namespace verdant {

/// A shop's approach zone (see the top of this file).
class ShopTrigger : public Component {
public:
    /// The tag of the colliders that show the button.
    static constexpr std::string_view kPlayerTag = "Player";

    Ref<GameObject> buttonUI;   ///< on-screen button that opens the shop; may be absent
    Ref<GameObject> shopPanel;  ///< the window to open

    /// Shows the window and hides the button (the button's click handler).
    void OpenShop();
    /// True while any approach zone shows its button (the ad banner keeps clear of it).
    static bool AnyButtonShown() { return buttonsShown > 0; }

    void Start() override;
    void OnDestroy() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void ShowButton(bool shown);

    static inline int buttonsShown = 0;  // zones whose button is up now, across the scene
    bool showing = false;
};

}  // namespace verdant
