/*
 * Runs the seed shop's restock timer, rolls its stock and carries out purchases. Start hides the
 * window, makes the first roll and sets the next restock time; Update restocks when that time has
 * come and writes the countdown. RefreshShop replaces the stock map and the rows together, and the
 * rows call back into BuyOne and BuyAll. Both go through CanBuy first, then take coins, lower the
 * stock, add the seeds and log the purchase. The stock map is the single record of what is left.
 */
#include "shops/SeedShopManager.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "core/Money.h"
#include "core/Notice.h"
#include "core/StringManager.h"
#include "items/InventoryManager.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "shops/SeedItemUI.h"
#include "core/TutorialHooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace verdant {

namespace {

// Without a manager instance the event goes through the static Send, so it is reported either way.
void LogShopEvent(std::string_view name) {
    if (FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance) {
        analytics->LogEvent(name);
    } else {
        FirebaseAnalyticsManager::Send(name);
    }
}

// A whole number from min to max, both included (an upper end below min gives min).
int RollStock(int minStock, int maxStock) {
    if (maxStock == std::numeric_limits<int>::max()) maxStock -= 1;  // so that max + 1 stays a number
    // The integer Range leaves out its upper end, hence the added one: limits 2 and 5 can give 2,
    // 3, 4 or 5.
    return Random::Range(minStock, maxStock + 1);
}

// The countdown for the seconds left: whole minutes and seconds, as the shop window shows them.
std::string CountdownText(float remaining) {
    const float minutes = std::floor(remaining / 60.0f);
    const float seconds = std::floor(std::fmod(remaining, 60.0f));
    // A scene may set an absurd interval; the countdown then stops at the largest it can show.
    const float cappedMinutes = std::min(minutes, static_cast<float>(std::numeric_limits<int>::max() / 60 - 1));
    // The cap lies a minute below the int limit, which leaves room for up to 59 added seconds. For
    // 125.7 seconds left, 2 minutes and 5 seconds give a total of 125.
    const int total = static_cast<int>(cappedMinutes) * 60 + static_cast<int>(seconds);
    return std::string(SeedShopManager::kTimerPrefix) + StringManager::ConvertNumberToTime(total);
}

}  // namespace

void SeedShopManager::Start() {
    // The stored flag turns the tutorial report off for a player whose first purchase was reported
    // earlier.
    isCanTuror = settings.GetInt(TutorialHooks::kBuyStepKey, 0) != 1;
    CloseShop();
    RefreshShop();
    nextRefreshTime = Time::time() + refreshInterval;
}

void SeedShopManager::Update() {
    float remaining = nextRefreshTime - Time::time();
    if (remaining <= 0.0f) {
        RefreshShop();
        // Counted from now and not from the missed time, so a long stall leads to one restock
        // instead of several in a row. The countdown shows the full interval in the same frame.
        nextRefreshTime = Time::time() + refreshInterval;
        remaining = refreshInterval;
    }
    if (Text* timer = timerText) timer->text = CountdownText(remaining);
}

void SeedShopManager::RefreshShop() {
    currentStock.clear();
    if (Transform* parent = contentParent) {
        // The child list is copied before anything is destroyed, so removing rows cannot disturb
        // the loop.
        const std::vector<Transform*> rows = parent->Children();
        for (Transform* row : rows) Destroy(row->gameObject());
    }

    std::vector<const ItemDefinition*> candidates;
    // Clamped so that a stray scene value (negative, huge, not a number) still gives a sane count.
    const float wanted = std::trunc(maxSeedToShow);
    const size_t limit = wanted >= 1.0f ? static_cast<size_t>(std::min(wanted, 1.0e6f)) : 0;
    if (InventoryManager* store = InventoryManager::Instance) {
        for (const Item* item : store->itemDefinitions) {
            // Checked before adding, so a limit of 0 lists nothing.
            if (candidates.size() >= limit) break;
            if (item && item->def.category == ItemCategory::Seed) candidates.push_back(&item->def);
        }
    }
    if (!seedItemUIPrefab && !candidates.empty()) Log::Error("[SeedShopManager] No row template: the stock is rolled but not shown.");

    for (const ItemDefinition* def : candidates) {
        const float roll = Random::Range(0.0f, 100.0f);
        int count = 0;
        // With a spawnChance of 35, a roll of 20 puts the seed in stock and a roll of 60 leaves
        // its count at 0.
        if (roll <= def->spawnChance) count = RollStock(def->minStock, def->maxStock);
        // A count of 0 is stored too: CanBuy then still knows the item, and a purchase answers
        // "Out of stock". The entry is made before the row, so stock exists even when no row can
        // be shown.
        currentStock[def->id] = count;
        Transform* parent = contentParent;
        if (!seedItemUIPrefab || !parent) continue;
        GameObject* row = Instantiate(*seedItemUIPrefab, parent);
        if (row) row->SetName(def->id);  // rows read by their seed ("Content/Carrot Seed/BuyOne")
        if (SeedItemUI* ui = row ? row->GetComponent<SeedItemUI>() : nullptr) {
            ui->Initialize(def->id, count, def->priceToBuy, this, def->rarity);
        }
    }

    if (GameObject* notice = refreshText) {
        notice->SetActive(true);
        // A restock made by hand during the notice starts its four seconds again.
        if (noticeRoutine) StopCoroutine(noticeRoutine);
        noticeRoutine = StartCoroutine(HideRefreshNotice());
    }
}

Routine SeedShopManager::HideRefreshNotice() {
    co_await WaitSeconds(kRefreshNoticeSeconds);
    if (GameObject* notice = refreshText) notice->SetActive(false);
}

void SeedShopManager::OpenShop() {
    if (GameObject* panel = shopPanel) panel->SetActive(true);
}

void SeedShopManager::CloseShop() {
    if (GameObject* panel = shopPanel) panel->SetActive(false);
}

bool SeedShopManager::IsShopOpen() const {
    const GameObject* panel = shopPanel;
    return panel && panel->activeSelf();
}

// Checks what both purchases rely on afterwards: once it returns true, the item has a stock entry
// and the inventory exists, so the callers use both without testing them again. Stock and coins
// are left to the callers.
bool SeedShopManager::CanBuy(std::string_view itemId, int price) const {
    if (price < 0) {
        Log::Warning("[SeedShopManager] Negative price for " + std::string(itemId) + ": purchase refused.");
        return false;
    }
    if (!InventoryManager::Instance) {
        // Coins would be taken for seeds that have nowhere to go.
        Log::Warning("[SeedShopManager] No inventory: purchase refused.");
        return false;
    }
    return currentStock.find(itemId) != currentStock.end();
}

bool SeedShopManager::BuyOne(std::string_view itemId, int price) {
    if (!CanBuy(itemId, price)) return false;
    auto stock = currentStock.find(itemId);
    // The balance is compared here, before anything changes, so the result of TrySpend below is
    // not needed. When both stock and coins fall short, the player is told about the stock.
    if (stock->second <= 0 || Money::Coins() < price) {
        Notice::Show(stock->second <= 0 ? "Out of stock" : "Not enough coins");
        return false;
    }
    SetTutor();
    if (price > 0) Money::TrySpend(price);
    stock->second -= 1;
    InventoryManager::Instance->AddItem(itemId, 1.0f, 1);
    LogShopEvent("shop seed buy one: " + std::string(itemId));
    return true;
}

int SeedShopManager::BuyAll(std::string_view itemId, int price) {
    if (!CanBuy(itemId, price)) return 0;
    auto stock = currentStock.find(itemId);
    const int affordable = price > 0 ? Money::Coins() / price : 0;
    // The smaller of stock and purse decides. With 100 coins, a price of 30 and 5 in stock, 3 are
    // affordable, so 3 are bought for 90; with 2 in stock it is 2 for 60.
    const int n = std::min(stock->second, affordable);
    if (n <= 0) {
        Notice::Show(stock->second <= 0 ? "Out of stock" : "Not enough coins");
        return 0;
    }
    SetTutor();
    Money::TrySpend(price * n);  // at most the balance, so the product fits
    stock->second -= n;
    InventoryManager::Instance->AddItem(itemId, 1.0f, n);
    LogShopEvent("shop seed buy all");
    return n;
}

// Called after the refusals have returned, so a refused purchase does not complete the step. The
// member stops repeats in this run, the stored flag in later ones.
void SeedShopManager::SetTutor() {
    if (!isCanTuror) return;
    isCanTuror = false;
    settings.SetInt(TutorialHooks::kBuyStepKey, 1);
    TutorialHooks::Done(TutorialHooks::kBuyStep);
}

}  // namespace verdant
