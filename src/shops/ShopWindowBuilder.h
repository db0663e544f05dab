// src/shops/ShopWindowBuilder.h
// Makes the shops' objects in code, wired the way the game scene needs them: the sell counter's
// window, the seed shop's window with its row template, and the approach zones in front of the shop
// buildings. The game scene and the tests use the same builders; the final artwork replaces colours
// and sprites, not the structure.
//
//   ShopManager* counter = ShopWindowBuilder::BuildSellCounter();        // "SellShopCanvas/SellShop"
//   SeedShopManager* seeds = ShopWindowBuilder::BuildSeedShop();          // "SeedShopCanvas/SeedShop"
//   ShopWindowBuilder::BuildApproachZone("SellZone", Vec3(0, 1, 5), Vec3(3, 2, 3),
//                                        counter->sellShopPanel, [counter] { counter->OpenSellShop(); });
#pragma once

#include "core/UiBuilder.h"
#include "platform/core/Engine.h"

#include <functional>
#include <string>
#include <string_view>

namespace verdant {

class Button;
class SeedShopManager;
class ShopManager;
class ShopTrigger;
class Text;

namespace ShopWindowBuilder {
/// Height of one seed shop row, canvas units.
inline constexpr float kRowHeight = 96.0f;

/// Size of every shop window with rows, canvas units.
inline constexpr Vec2 kShopWindowSize{900.0f, 620.0f};

/// The parts of a shop window that every shop with rows shares.
struct ShopFrame {
    GameObject* window = nullptr;  ///< the window (open while active)
    Text* timer = nullptr;         ///< the restock countdown, top left
    Button* close = nullptr;       ///< the close button, top right
    UiBuilder::ScrollList list;    ///< the rows, below the header
};

/// A shop window named name in root: centred, titled, with its countdown line, close button and the
/// scrolling list of rows starting listTop below its top edge.
ShopFrame BuildShopFrame(Transform& root, const std::string& name, const std::string& title, float listTop);

/// The seed shop row: icon, name, rarity with its background, stock, price, buy one and buy all.
const Template& SeedRowTemplate();
/// Builds the sell counter (as a root canvas, or under parent) and returns it.
ShopManager* BuildSellCounter(Transform* parent = nullptr);
/// Builds the seed shop (as a root canvas, or under parent) and returns it.
SeedShopManager* BuildSeedShop(Transform* parent = nullptr);
/// Builds an approach zone: a trigger box of size at position that opens shopPanel, and its button
/// (reading caption) on a canvas of its own; onOpen (when given) also runs on every press, before the
/// window is shown.
ShopTrigger* BuildApproachZone(std::string_view name, Vec3 position, Vec3 size, GameObject* shopPanel,
                               std::function<void()> onOpen = {}, const std::string& caption = "Open");
}  // namespace ShopWindowBuilder

}  // namespace verdant
