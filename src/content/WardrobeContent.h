// src/content/WardrobeContent.h
// The wardrobe's authored content: the outfit list (every look built with the character rig, no two
// alike), the accessories worn on top of any outfit (accessory 0 is the bare look), the model
// template of each outfit with all its accessories on it (hidden), and the icons of both.
//
// Outfit models: a root carrying the PlayerInfo accessory holder, with the rig character "Model"
// under it (its Animator plays the player's clips) and a HoldPoint on its right hand. Icons are
// drawn from the same templates, so a card shows the outfit itself.
#pragma once

#include "customisation/PlayerCustomItemInfo.h"
#include "platform/procedural/CharacterRig.h"

#include <string>
#include <string_view>
#include <vector>

namespace verdant {

class Template;

namespace WardrobeContent {

/// Where an accessory sits.
enum class AccessorySlot { Head, Face, Back, Neck };

/// One outfit of the list.
struct OutfitEntry {
    std::string name;  ///< shown on its card
    int price = 0;     ///< coins; 0 free
    bool vip = false;  ///< VIP styling, owned from the start
    Outfit look;       ///< what the rig builds
};

/// One accessory of the list.
struct AccessoryEntry {
    std::string name;               ///< shown in the detail area
    int price = 0;                  ///< coins; 0 free
    bool vip = false;               ///< VIP styling, owned from the start
    AccessorySlot slot = AccessorySlot::Head;  ///< where it sits
    bool coversHead = false;        ///< a hat: the outfit's own headwear hides under it
};

/// The outfits, by index.
const std::vector<OutfitEntry>& Outfits();
/// The accessories, by index; 0 is the bare look.
const std::vector<AccessoryEntry>& Accessories();
/// The outfit worn when nothing is stored (index).
inline constexpr int kStartOutfit = 1;

/// The model template of outfit index (never null for an index of Outfits()).
const Template* OutfitTemplate(int index);
/// The sprite name of an outfit's card icon ("Outfit Icon N", N = index + 1).
std::string OutfitSprite(int index);
/// The sprite name of an accessory's card icon ("Accessory Icon N").
std::string AccessorySprite(int index);
/// The template a wardrobe icon is drawn from, or null for a name the wardrobe does not use.
const Template* IconTemplate(std::string_view spriteName);

/// The outfit catalogue filled from Outfits() (models left for the wardrobe).
PlayerCustomItemInfo OutfitCatalogue();
/// The accessory catalogue filled from Accessories().
SmileItemCustomItemInfo AccessoryCatalogue();

}  // namespace WardrobeContent

}  // namespace verdant
