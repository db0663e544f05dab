// src/shops/GoodsShopBuilder.h
// Makes the tool shop's and the decoration shop's windows in code, laid out like the seed shop's
// (ShopWindowBuilder.h): a title, the countdown, a close button and a scrolling list of rows.
//
//   ToolShopManager* tools = GoodsShopBuilder::BuildToolShop();     // "ToolShopCanvas/ToolShop"
//   DecorShopManager* decor = GoodsShopBuilder::BuildDecorShop();   // "DecorShopCanvas/DecorShop"
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

class DecorShopManager;
class ToolShopManager;

namespace GoodsShopBuilder {
/// Height of one row, canvas units.
inline constexpr float kRowHeight = 104.0f;

/// The tool shop row: icon, name, rarity, stock, description, price and the buy button with the price.
const Template& ToolRowTemplate();
/// The decoration shop row: as the tool row without the description.
const Template& DecorRowTemplate();
/// Builds the tool shop (as a root canvas, or under parent) and returns it.
ToolShopManager* BuildToolShop(Transform* parent = nullptr);
/// Builds the decoration shop (as a root canvas, or under parent) and returns it.
DecorShopManager* BuildDecorShop(Transform* parent = nullptr);
}  // namespace GoodsShopBuilder

}  // namespace verdant
