// src/shops/GoodsItemUI.h
// One row of the tool or decoration shop: the item's icon, name, rarity (named and coloured), units
// in stock, the unit price (or "NO STOCK", or "Owned"), and one buy button that always shows the unit
// price and works only while the row has stock and the item is not owned. A row keeps the price it
// was made with. Tool rows also show the tool's description.
#pragma once

#include "items/ItemTypes.h"
#include "platform/core/Engine.h"
#include "platform/render/Color.h"

#include <string>

namespace verdant {

class Button;
class GameManager;
class GoodsShopManager;
class Image;
class Text;
struct ItemDefinition;

/// A row of a goods shop (see the top of this file).
class GoodsItemUI : public Component {
public:
    Ref<Text> nameText;             ///< the item's id
    Ref<Text> countText;            ///< "x5 Stock"
    Ref<Text> priceText;            ///< unit price, "NO STOCK" or "Owned"
    Ref<Text> rarityText;           ///< the rarity's name
    Ref<Image> rarityBackground;    ///< behind the rarity text; may be absent
    Ref<Button> buyOneButton;       ///< buys one unit
    Ref<Text> priceOnButtonText;    ///< the unit price on the buy button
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

    std::string itemId;             ///< the item the row sells
    int price = 0;                  ///< the unit price the row charges
    Ref<GoodsShopManager> shop;     ///< the shop that owns the row
    Ref<GameManager> gm;            ///< plays the purchase click

    /// Fills the row for an item with its stock, unit price, shop and rarity.
    void Initialize(const std::string& itemId, int count, int price, GoodsShopManager* shop, ItemRarity rarity);
    /// The colour field of a rarity; opaque white for a value outside the enumeration.
    Color GetColorByRarity(ItemRarity rarity) const;
    /// Shows the row's stock as the shop holds it now (count, price text, button).
    void UpdateCount();

protected:
    /// Called after the rarity and before the icon: what a kind of row adds.
    virtual void FillExtra(const ItemDefinition*) {}

private:
    void OnBuyOne();
};

/// A tool shop row: also the tool's description.
class ToolItemUI : public GoodsItemUI {
public:
    Ref<Text> lorText;  ///< the item's aboutItem

protected:
    void FillExtra(const ItemDefinition* def) override;
};

/// A decoration shop row.
class DecorItemUI : public GoodsItemUI {};

}  // namespace verdant
