// src/shops/SeedShopManager.h
// The seed shop: the player's one source of new seeds. It lists the first maxSeedToShow seed kinds
// of the catalogue, always the same kinds in catalogue order, and every refreshInterval seconds of
// game time rolls again how many units of each are on sale (a kind whose roll fails stays listed,
// out of stock). The window counts down to the next restock whether it is open or not, and a
// restock while it is open replaces its rows in place. Stock lives in memory only: every launch
// starts with a fresh roll and a full interval.
//
// Purchases take coins first and put seeds into the inventory (weight 1, one stack per kind); the
// first one on this device reports the buying step of the tutorial (flag "tutor_step_7").
//
// The window's objects come from the scene or from ShopWindowBuilder.h; set the fields before the
// shop starts. Keep the shop on an object that stays enabled, not inside its own window.
#pragma once

#include "platform/core/Engine.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace verdant {

class Text;

/// The seed shop (see the top of this file).
class SeedShopManager : public Component {
public:
    /// The countdown's words before the minutes and seconds.
    static constexpr std::string_view kTimerPrefix = "New seeds in ";
    /// Seconds of game time the restock notice stays up.
    static constexpr float kRefreshNoticeSeconds = 4.0f;

    Ref<GameObject> shopPanel;                 ///< the shop window, hidden when the shop starts
    const Template* seedItemUIPrefab = nullptr;  ///< one row; carries a SeedItemUI
    Ref<Transform> contentParent;              ///< container the rows are made under
    Ref<Text> timerText;                       ///< the countdown; may be absent
    Ref<GameObject> refreshText;               ///< notice shown for a few seconds after every restock
    float refreshInterval = 180.0f;            ///< seconds of game time between restocks
    float maxSeedToShow = 10.0f;               ///< seed kinds listed (truncated to a whole number)
    std::map<std::string, int, std::less<>> currentStock;  ///< units left per item id

    /// Rolls a new stock and rebuilds the rows.
    void RefreshShop();
    /// Shows the window.
    void OpenShop();
    /// Hides the window.
    void CloseShop();
    /// Whether the window itself is active.
    bool IsShopOpen() const;
    /// Buys one unit at price; false (and no change) without stock, coins or an inventory.
    bool BuyOne(std::string_view itemId, int price);
    /// Buys as many units as stock and coins allow; how many were bought (0: no change).
    int BuyAll(std::string_view itemId, int price);
    /// Game time of the next restock.
    float NextRefreshTime() const { return nextRefreshTime; }
    /// True while the first purchase still has to be reported to the tutorial.
    bool CanReportTutorial() const { return isCanTuror; }

    void Start() override;
    void Update() override;

private:
    bool CanBuy(std::string_view itemId, int price) const;
    void SetTutor();
    Routine HideRefreshNotice();

    float nextRefreshTime = 0.0f;
    bool isCanTuror = true;
    bool stockedOnce = false;  // the first roll of a run is no news
    RoutineHandle noticeRoutine;
};

}  // namespace verdant
