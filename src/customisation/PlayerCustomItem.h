// src/customisation/PlayerCustomItem.h
// One card of the wardrobe's grid: the outfit's or accessory's icon and name, the lock over it
// while it is not owned, VIP styling (gold panels and stars) and the outline that marks the card
// being looked at and the one worn.
#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/UITypes.h"

#include <vector>

namespace verdant {

class Button;
class Image;
class Text;
class UIOutline;

/// A wardrobe card.
class PlayerCustomItem : public Component {
public:
    Ref<GameObject> vipColorPanel;    ///< VIP background (VIP cards only)
    Ref<GameObject> vipIconPanel;     ///< VIP frame behind the icon (VIP cards only)
    Ref<GameObject> defaultIconPanel; ///< plain frame behind the icon (other cards)
    Ref<Button> openButton;           ///< the card itself
    Ref<Button> closeButton;          ///< the lock over a card not owned
    Ref<Text> nameText;               ///< the name
    Ref<Text> priceText;              ///< the price under the name (empty when owned)
    std::vector<Ref<Image>> iconImage;  ///< every image that shows the icon
    Ref<UIOutline> outline;           ///< the frame around the card
    Color vipColor{1.0f, 0.80f, 0.20f, 1.0f};     ///< star colour of VIP cards
    Color deafaultColor{0.75f, 0.78f, 0.80f, 1.0f}; ///< star colour of other cards
    std::vector<Ref<Image>> starsImage;  ///< the stars

    /// Every star takes vipColor.
    void PaintVip();
    /// Every star takes deafaultColor.
    void PaintDefault();
    /// Switches the outline on in color, or off.
    void SetOutline(bool on, Color color = Color(1, 1, 1, 1));
    /// True while the outline is on.
    bool OutlineOn() const;
};

}  // namespace verdant
