// src/shops/ShopManager.h
// The selling counter: its window shows what every fruit in the inventory is worth together and
// sells all fruits, or the one selected in the inventory window, for coins. A fruit is worth its
// weight (never counted below 0.1 kg) times its item's priceToSell, rounded to the nearest coin with
// ties going to the even coin. The counter also answers a price check on any selected entry.
//
// The first sale action of any kind (a sell all with nothing to sell included) reports the selling
// step of the tutorial, once per device (flag "tutor_step_5").
//
// The window's objects come from the scene or from ShopWindowBuilder.h; set the fields before the
// counter starts.
#pragma once

#include "items/InventoryItem.h"
#include "platform/core/Engine.h"

#include <cstdint>

namespace verdant {

class Button;
class Text;

/// The selling counter's window logic (see the top of this file).
class ShopManager : public Component {
public:
    /// Sale price of one fruit: round-half-even(max(weight, 0.1) x priceToSell) in single precision;
    /// never below 0 and at most the largest balance.
    static int SalePrice(float weight, int priceToSell);
    /// Sale price of an entry priced as the catalogue record def.
    static int SalePrice(const InventoryItem& entry, const ItemDefinition& def) {
        return SalePrice(entry.weight, def.priceToSell);
    }

    Ref<GameObject> sellShopPanel;      ///< the counter window
    Ref<Text> sellInfoText;             ///< total value of all fruits
    Ref<Button> sellAllButton;          ///< sells every fruit
    Ref<Button> sellSelectedButton;     ///< sells the selected fruit
    Ref<Button> cancelSellButton;       ///< closes the window
    Ref<Button> checkPriceButton;       ///< price check of the selected entry; may be absent
    Ref<Text> selectedItemPriceText;    ///< the price check's answer

    /// Shows the window and refreshes the total.
    void OpenSellShop();
    /// Hides the window.
    void CloseShop();
    /// True while the first sale still has to be reported to the tutorial.
    bool CanReportTutorial() const { return isCanTuror; }

    void Start() override;

private:
    void SetupSellShop();
    void RefreshSellInfo();
    void OnSellAll();
    void OnSellSelected();
    void OnCheckSelectedItemPrice();
    void SetTutor();
    void ClearPriceAnswer();

    bool isCanTuror = true;
};

}  // namespace verdant
