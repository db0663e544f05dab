// src/shops/SeedItemUI.h
// One row of the seed shop: the item's name, icon, rarity (named and coloured), units in stock and
// unit price, with buy-one and buy-all buttons that work only while the row has stock. A row keeps
// the price it was made with, so a purchase always charges the price of the restock that made it.
// Prismatic rows get a RainbowImage on their rarity background.
#pragma once

#include "items/ItemTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/Color.h"

#include <string>

namespace verdant {

class Button;
class GameManager;
class Image;
class SeedShopManager;
class Text;

/// One seed shop row (see the top of this file).
class SeedItemUI : public Component {
public:
    Ref<Text> nameText;             ///< the item's id
    Ref<Text> countText;            ///< "x5 Stock"
    Ref<Text> priceText;            ///< unit price, or "NO STOCK"
    Ref<Text> rarityText;           ///< the rarity's name
    Ref<Text> kindText;             ///< "Single-use" or "Reusable": whether the plant bears again
    Ref<Image> rarityBackground;    ///< behind the rarity text; may be absent
    Ref<Button> buyOneButton;       ///< buys one unit
    Ref<Button> buyAllButton;       ///< buys all it can
    Ref<Image> icon;                ///< the item's icon; may be absent

    Color commonColor{0.62f, 0.62f, 0.62f, 1.0f};     ///< rarity background of Common
    Color uncommonColor{0.30f, 0.75f, 0.30f, 1.0f};   ///< of Uncommon
    Color rareColor{0.20f, 0.45f, 0.95f, 1.0f};       ///< of Rare
    Color legendaryColor{1.00f, 0.65f, 0.10f, 1.0f};  ///< of Legendary
    Color mythicalColor{0.62f, 0.25f, 0.90f, 1.0f};   ///< of Mythical
    Color divineColor{1.00f, 0.85f, 0.25f, 1.0f};     ///< of Divine
    Color prismaticColor{1.00f, 1.00f, 1.00f, 1.0f};  ///< of Prismatic (a RainbowImage takes over)
    Color redColor{1.0f, 0.0f, 0.0f, 1.0f};           ///< price text when out of stock
    Color greenColor{0.0f, 1.0f, 0.0f, 1.0f};         ///< price text when in stock

    std::string itemId;            ///< the item the row sells
    int price = 0;                 ///< the unit price the row charges
    Ref<SeedShopManager> shop;     ///< the shop that owns the row
    Ref<GameManager> gm;           ///< plays the purchase click

    /// Fills the row for an item with its stock, unit price, shop and rarity.
    void Initialize(const std::string& itemId, int count, int price, SeedShopManager* shop, ItemRarity rarity);
    /// The colour field of a rarity; opaque white for a value outside the enumeration.
    Color GetColorByRarity(ItemRarity rarity) const;

private:
    void UpdateCount(int count);
    void ShowStock(int count);
    void OnBuyOne();
    void OnBuyAll();
    void AfterPurchase();
};

}  // namespace verdant
