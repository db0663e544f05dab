/*
 * Runs a shop whose stock is drawn at random on a timer. RefreshShop empties currentStock, draws a
 * count for each item shown in this shop's category and builds its row; Update repeats this once
 * nextRefreshTime is reached and writes the countdown. Rows read currentStock for display and call
 * BuyOne, which checks the purchase, takes the coins, lowers the stock and adds the item to the
 * inventory.
 */
#include "shops/GoodsShop.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "core/Money.h"
#include "core/Notice.h"
#include "core/StringManager.h"
#include "items/InventoryManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/ui/UI.h"
#include "shops/GoodsItemUI.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace verdant {

namespace {

// A whole number from min to max, both included (an upper end below min gives min).
int RollStock(int minStock, int maxStock) {
    // The whole-number Range leaves out its upper end, hence the + 1 below: 2 to 5 becomes
    // Range(2, 6). The largest int is lowered first because adding 1 to it would overflow.
    if (maxStock == std::numeric_limits<int>::max()) maxStock -= 1;
    return Random::Range(minStock, maxStock + 1);
}

std::string Countdown(std::string_view prefix, float remaining) {
    const float minutes = std::floor(remaining / 60.0f);
    const float seconds = std::floor(std::fmod(remaining, 60.0f));
    // The cap keeps minutes * 60 plus up to 59 seconds within int. For 125.7 s the result is 2
    // minutes and 5 seconds, 125 in total.
    const float cappedMinutes = std::min(minutes, static_cast<float>(std::numeric_limits<int>::max() / 60 - 1));
    const int total = static_cast<int>(std::max(cappedMinutes, 0.0f)) * 60 + static_cast<int>(std::max(seconds, 0.0f));
    return std::string(prefix) + StringManager::ConvertNumberToTime(total);
}

}  // namespace

void GoodsShopManager::Start() {
    CloseShop();
    RefreshShop();
    nextRefreshTime = Time::time() + refreshInterval;
}

void GoodsShopManager::Update() {
    float remaining = nextRefreshTime - Time::time();
    if (remaining <= 0.0f) {
        RefreshShop();
        // Counted from now, not from the missed moment, so a long stall brings one restock rather
        // than several in a row.
        nextRefreshTime = Time::time() + refreshInterval;
        remaining = refreshInterval;
    }
    if (Text* timer = timerText) timer->text = Countdown(TimerPrefix(), remaining);
}

void GoodsShopManager::RefreshShop() {
    currentStock.clear();
    if (Transform* parent = contentParent) {
        // Held in a separate list, so destroying rows cannot disturb the loop.
        const std::vector<Transform*> rows = parent->Children();
        for (Transform* row : rows) Destroy(row->gameObject());
    }
    const InventoryManager* store = InventoryManager::Instance;
    // The stock is already empty here, so without an inventory nothing is for sale until a later
    // restock.
    if (!store) return;
    for (const Item* item : store->itemDefinitions) {
        if (!item || item->def.category != Category() || !item->def.isShowShop) continue;
        const ItemDefinition& def = item->def;
        const float roll = Random::Range(0.0f, 100.0f);
        // With a spawnChance of 30, a roll up to 30 draws a stock; a higher one gives 0, and the
        // item still gets its row, shown as out of stock.
        const int count = roll <= def.spawnChance ? RollStock(def.minStock, def.maxStock) : 0;
        currentStock[def.id] = count;
        Transform* parent = contentParent;
        if (!seedItemUIPrefab || !parent) continue;
        GameObject* row = Instantiate(*seedItemUIPrefab, parent);
        if (!row) continue;
        row->SetName(def.id);  // rows read by their item ("Content/Pickaxe/BuyOne")
        if (GoodsItemUI* ui = row->GetComponent<GoodsItemUI>()) {
            ui->Initialize(def.id, count, def.priceToBuy, this, def.rarity);
        }
    }
}

void GoodsShopManager::OpenShop() {
    // Owning a tool changes its row; the player may have got one since the restock.
    if (Transform* parent = contentParent) {
        for (Transform* row : parent->Children()) {
            if (GoodsItemUI* ui = row->gameObject().GetComponent<GoodsItemUI>()) ui->UpdateCount();
        }
    }
    if (GameObject* panel = shopPanel) panel->SetActive(true);
}

void GoodsShopManager::CloseShop() {
    if (GameObject* panel = shopPanel) panel->SetActive(false);
}

bool GoodsShopManager::IsShopOpen() const {
    const GameObject* panel = shopPanel;
    return panel && panel->activeSelf();
}

bool GoodsShopManager::IsOwned(std::string_view itemId) const {
    const InventoryManager* store = InventoryManager::Instance;
    if (!store) return false;
    const Item* item = store->GetItemDefinition(itemId);
    // Goods that stack, or are not tools, never count as owned and can be bought again while stock
    // lasts.
    return item && item->def.category == ItemCategory::Tool && !item->def.Stacks() && store->HasItem(itemId);
}

// The checks come before the first change, so a refusal leaves coins, stock and inventory as they
// were. The price is the caller's; a row passes the one it was made with.
bool GoodsShopManager::BuyOne(std::string_view itemId, int price) {
    InventoryManager* store = InventoryManager::Instance;
    // Looked up before anything is taken: coins must never go for an item that cannot be given.
    const Item* item = store ? store->GetItemDefinition(itemId) : nullptr;
    auto stock = currentStock.find(itemId);
    if (!item || stock == currentStock.end()) {
        Log::Warning("[GoodsShop] Not for sale here: " + std::string(itemId));
        return false;
    }
    if (price < 0) {
        Log::Warning("[GoodsShop] Negative price for " + std::string(itemId) + ": purchase refused.");
        return false;
    }
    if (stock->second <= 0) {
        Notice::Show("No stock");
        return false;
    }
    if (IsOwned(itemId)) {
        Notice::Show("You already have a " + std::string(itemId));
        return false;
    }
    if (Money::Coins() < price) {
        Notice::Show("Not enough coins");
        return false;
    }
    // The balance was compared with the price above; a free item skips the spend.
    if (price > 0) Money::TrySpend(price);
    stock->second -= 1;
    store->AddItem(itemId, 1.0f, 1);
    const std::string event = std::string(BuyEventPrefix()) + std::string(itemId);
    if (FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance) {
        analytics->LogEvent(event);
    } else {
        FirebaseAnalyticsManager::Send(event);
    }
    return true;
}

}  // namespace verdant
