/*
 * Sells fruit from the inventory and shows what it would bring. A price comes from the entry's
 * weight and the item's present catalogue record, through SalePrice, for the total, the price
 * check and the sales alike, so these agree. Both sales price an entry, add the coins and then
 * remove it, and afterwards clear the old price answer and refresh the inventory window and the
 * total. The total is worked out when the window opens and after a sale.
 */
#include "shops/ShopManager.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "core/Feedback.h"
#include "core/Money.h"
#include "core/Notice.h"
#include "core/StringManager.h"
#include "items/InventoryManager.h"
#include "platform/log/Log.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "core/TutorialHooks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace verdant {

namespace {

// The counter's record of an entry, by the entry's id, as the catalogue holds it now.
const ItemDefinition* CatalogueRecordOf(const InventoryManager& store, const InventoryItem& entry) {
    // Null when the catalogue no longer holds the id; callers must check, since such an entry has
    // no price.
    const Item* item = store.GetItemDefinition(entry.GetID());
    return item ? &item->def : nullptr;
}

void LogShopEvent(std::string_view name) {
    if (FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance) {
        analytics->LogEvent(name);
    } else {
        FirebaseAnalyticsManager::Send(name);
    }
}

void RemoveEntry(InventoryManager& store, const InventoryItemPtr& entry) {
    // Looks up the present index each time, because earlier removals shift the entries behind
    // them. An entry that is no longer in the list is left alone.
    auto it = std::find(store.items.begin(), store.items.end(), entry);
    if (it != store.items.end()) store.RemoveAt(static_cast<int>(it - store.items.begin()));
}

void RefreshInventoryWindow() {
    if (InventoryUI* window = InventoryUI::Instance) window->RefreshUI();
}

}  // namespace

// Multiplies the unit price by the weight, counting at least 0.1, and rounds to whole coins. A
// weight of 0.04 at a price of 30 counts as 0.1 and brings 3.
int ShopManager::SalePrice(float weight, int priceToSell) {
    // A weight that is not a number counts like the lightest fruit rather than poisoning the sum.
    const float counted = std::isnan(weight) ? 0.1f : std::max(weight, 0.1f);
    const float product = static_cast<float>(priceToSell) * counted;
    // nearbyint rounds in the default mode: to nearest, ties to even (12.5 -> 12, 17.5 -> 18).
    const float rounded = std::nearbyint(product);
    // Written as a negated comparison so that a product that is not a number, such as an infinite
    // weight times a price of 0, also gives 0.
    if (!(rounded > 0.0f)) return 0;  // a sale never takes coins, whatever the catalogue says
    // The bound is 2 to the power 31, because a float cannot hold the largest int exactly;
    // converting a value from there on to int would be undefined.
    if (rounded >= 2147483648.0f) return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

void ShopManager::Start() {
    isCanTuror = settings.GetInt(TutorialHooks::kSellStepKey, 0) != 1;
    SetupSellShop();
    CloseShop();
    if (Button* check = checkPriceButton) check->onClick.AddListener([self = Ref<ShopManager>(this)] {
        if (ShopManager* s = self) s->OnCheckSelectedItemPrice();
    });
}

// Adds listeners without removing earlier ones, so it must run once per shop: a second call would
// make each click act twice. The listeners hold a Ref and do nothing once the shop is gone.
void ShopManager::SetupSellShop() {
    const Ref<ShopManager> self(this);
    if (Button* b = sellAllButton) b->onClick.AddListener([self] {
        if (ShopManager* s = self) s->OnSellAll();
    });
    if (Button* b = sellSelectedButton) b->onClick.AddListener([self] {
        if (ShopManager* s = self) s->OnSellSelected();
    });
    if (Button* b = cancelSellButton) b->onClick.AddListener([self] {
        if (ShopManager* s = self) s->CloseShop();
    });
}

void ShopManager::OpenSellShop() {
    if (GameObject* panel = sellShopPanel) panel->SetActive(true);
    RefreshSellInfo();
}

void ShopManager::CloseShop() {
    if (GameObject* panel = sellShopPanel) panel->SetActive(false);
}

void ShopManager::RefreshSellInfo() {
    // Each price can reach the int limit, so the sum is kept in 64 bits.
    int64_t total = 0;
    if (InventoryManager* store = InventoryManager::Instance) {
        for (const InventoryItemPtr& entry : store->items) {
            if (!entry || !entry->IsFruit()) continue;
            // Each entry is rounded before it is added, just as OnSellAll pays: two fruits worth
            // 12.5 show 24, not 25. Entries without a record are left out in both places.
            if (const ItemDefinition* def = CatalogueRecordOf(*store, *entry)) total += SalePrice(*entry, *def);
        }
    }
    if (Text* info = sellInfoText) info->text = "Total: " + StringManager::FormatMoney(total);
}

void ShopManager::OnSellAll() {
    int64_t paid = 0;
    if (InventoryManager* store = InventoryManager::Instance) {
        // The fruits are gathered first because RemoveEntry changes the inventory list, which
        // would break a loop running over it.
        std::vector<InventoryItemPtr> fruits;
        for (const InventoryItemPtr& entry : store->items) {
            if (entry && entry->IsFruit()) fruits.push_back(entry);
        }
        for (const InventoryItemPtr& entry : fruits) {
            const ItemDefinition* def = CatalogueRecordOf(*store, *entry);
            // An entry without a record is neither paid for nor removed, so the player does not
            // lose it for nothing.
            if (!def) continue;
            const int price = SalePrice(*entry, *def);
            Money::Add(price);
            paid += price;
            RemoveEntry(*store, entry);
        }
        if (fruits.empty()) Notice::Show("No fruit to sell");
    }
    if (paid > 0) Feedback::Sold(paid);
    ClearPriceAnswer();
    RefreshInventoryWindow();
    LogShopEvent("shop seed sell all");
    RefreshSellInfo();
    SetTutor();
}

void ShopManager::OnSellSelected() {
    InventoryUI* window = InventoryUI::Instance;
    InventoryManager* store = InventoryManager::Instance;
    // Kept as a local copy of the handle, so it still names the sold entry after the removal moves
    // the selection on.
    const InventoryItemPtr entry = window ? window->GetSelectedItem() : nullptr;
    if (!entry || !entry->IsFruit() || !store) {
        Log::Warning("Choose a fruit to sell.");
        Notice::Show(entry ? "Only fruit can be sold" : "Choose a fruit to sell");
        return;
    }
    const ItemDefinition* def = CatalogueRecordOf(*store, *entry);
    if (!def) {
        Log::Warning("No information about the item was found.");
        return;
    }
    // Priced before the removal, while the entry still belongs to the inventory.
    const int price = SalePrice(*entry, *def);
    Money::Add(price);
    // The selection goes on to the next fruit of the kind (the hotbar's stack), or ends with the
    // last one: nothing else slides into it looking chosen.
    RemoveEntry(*store, entry);
    Feedback::Sold(price);
    ClearPriceAnswer();
    LogShopEvent("shop seed sell selected");
    RefreshInventoryWindow();
    RefreshSellInfo();
    SetTutor();
}

void ShopManager::ClearPriceAnswer() {
    // A price checked before the sale no longer belongs to anything.
    if (Text* answer = selectedItemPriceText) answer->text.clear();
}

void ShopManager::OnCheckSelectedItemPrice() {
    Text* answer = selectedItemPriceText;
    InventoryUI* window = InventoryUI::Instance;
    InventoryManager* store = InventoryManager::Instance;
    // The price check sells nothing. Without a selection it says so, and an inventory or record
    // that cannot be found gives the unknown-price answer.
    const InventoryItemPtr entry = window ? window->GetSelectedItem() : nullptr;
    std::string text;
    if (!entry) {
        text = "The item is not selected.";
    } else if (const ItemDefinition* def = store ? CatalogueRecordOf(*store, *entry) : nullptr) {
        text = "Sale price: " + StringManager::FormatMoney(SalePrice(*entry, *def));
    } else {
        text = "The price is unknown.";
    }
    if (answer) answer->text = text;
}

// Reports the selling step once: the member guards this run, and the stored flag, which Start
// reads, guards later ones.
void ShopManager::SetTutor() {
    if (!isCanTuror) return;
    isCanTuror = false;
    settings.SetInt(TutorialHooks::kSellStepKey, 1);
    TutorialHooks::Done(TutorialHooks::kSellStep);
}

}  // namespace verdant
