// src/shops/GoodsShop.h
// The tool shop and the decoration shop. Both run like the seed shop (SeedShopManager.h): the same
// restock every refreshInterval seconds of game time with the same stock roll, rows with the item's
// icon, name, rarity, stock and unit price, and stock that lives in memory only. They differ from
// it in this:
//  - the candidates are every catalogue entry of the shop's category whose isShowShop is set (an
//    entry with isShowShop off gets no row, no stock and no roll);
//  - one buy button per row, which always shows the unit price, also out of stock; tool rows also
//    show the tool's description (aboutItem);
//  - no restock notice, no tutorial report; analytics "shop tool buy one: " / "shop decor buy one: "
//    followed by the id;
//  - the countdown names the shop's goods ("New tools in 02:59", "New decorations in 02:59");
//  - a tool that is never used up (one that does not stack: the shovel, the watering can, the axe)
//    is sold once: while the player owns one its row reads "Owned" and its button is off.
// A refused purchase (no stock, too few coins, already owned, an item the catalogue lacks) costs
// nothing and, except for an unknown item, tells the player why on the message strip.
//
// The window's objects come from the scene or from GoodsShopBuilder.h; set the fields before the
// shop starts. Keep the shop on an object that stays enabled, not inside its own window.
#pragma once

#include "items/ItemTypes.h"
#include "platform/core/Engine.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace verdant {

class Text;

/// What the tool and decoration shops share (see the top of this file).
class GoodsShopManager : public Component {
public:
    Ref<GameObject> shopPanel;                   ///< the shop window, hidden when the shop starts
    const Template* seedItemUIPrefab = nullptr;  ///< one row; carries a ToolItemUI or a DecorItemUI
    Ref<Transform> contentParent;                ///< container the rows are made under
    Ref<Text> timerText;                         ///< the countdown; may be absent
    float refreshInterval = 180.0f;              ///< seconds of game time between restocks
    std::map<std::string, int, std::less<>> currentStock;  ///< units left per item id

    /// The category of the goods.
    virtual ItemCategory Category() const = 0;
    /// The analytics event of one purchase, before the item id.
    virtual std::string_view BuyEventPrefix() const = 0;
    /// The countdown's words before the minutes and seconds.
    virtual std::string_view TimerPrefix() const = 0;

    /// Rolls a new stock and rebuilds the rows.
    void RefreshShop();
    /// Shows the window (its rows brought up to date with what the player owns).
    void OpenShop();
    /// Hides the window.
    void CloseShop();
    /// Whether the window itself is active.
    bool IsShopOpen() const;
    /// Buys one unit at price; false (and no change) when refused.
    bool BuyOne(std::string_view itemId, int price);
    /// True for a tool the player already owns and will never use up (sold only once).
    bool IsOwned(std::string_view itemId) const;
    /// Game time of the next restock.
    float NextRefreshTime() const { return nextRefreshTime; }

    void Start() override;
    void Update() override;

private:
    float nextRefreshTime = 0.0f;
};

/// The tool shop.
class ToolShopManager : public GoodsShopManager {
public:
    ItemCategory Category() const override { return ItemCategory::Tool; }
    std::string_view BuyEventPrefix() const override { return "shop tool buy one: "; }
    std::string_view TimerPrefix() const override { return "New tools in "; }
};

/// The decoration shop.
class DecorShopManager : public GoodsShopManager {
public:
    ItemCategory Category() const override { return ItemCategory::Decoration; }
    std::string_view BuyEventPrefix() const override { return "shop decor buy one: "; }
    std::string_view TimerPrefix() const override { return "New decorations in "; }
};

}  // namespace verdant
