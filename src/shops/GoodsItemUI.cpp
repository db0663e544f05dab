/*
 * Fills a shop row's widgets from the item's definition and keeps its stock display in step with
 * the shop. Initialize stores the id, price and shop first, because UpdateCount looks up the stock
 * by them. A press of the buy button goes through OnBuyOne to the shop's BuyOne, and a sale leads
 * back to UpdateCount.
 */
#include "shops/GoodsItemUI.h"

#include "core/GameManager.h"
#include "core/StringManager.h"
#include "items/InventoryManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UI.h"
#include "shops/GoodsShop.h"
#include "shops/RainbowImage.h"

namespace verdant {

void GoodsItemUI::Initialize(const std::string& id, int count, int unitPrice, GoodsShopManager* owner,
                             ItemRarity rarity) {
    (void)count;  // the shop's stock entry, written before the row is made, is what the row shows
    gm = GameManager::Instance.Get();
    itemId = id;
    price = unitPrice;
    shop = owner;

    const InventoryManager* store = InventoryManager::Instance;
    const Item* item = store ? store->GetItemDefinition(itemId) : nullptr;
    if (Text* name = nameText) name->text = item ? item->def.id : itemId;
    UpdateCount();

    // The listener captures a Ref and tests it at the press instead of relying on a raw pointer to
    // the row.
    const Ref<GoodsItemUI> self(this);
    if (Button* one = buyOneButton) {
        // Without this, filling the same row again would make one press buy twice.
        one->onClick.RemoveAllListeners();
        one->onClick.AddListener([self] {
            if (GoodsItemUI* row = self) row->OnBuyOne();
        });
    }

    if (Text* label = rarityText) {
        const std::string_view rarityName = ToString(rarity);
        // A rarity that has no name shows its number instead.
        label->text = rarityName == "Unknown" ? std::to_string(static_cast<int>(rarity)) : std::string(rarityName);
    }
    if (Image* background = rarityBackground) {
        RainbowImage* rainbow = background->GetComponent<RainbowImage>();
        if (rarity == ItemRarity::Prismatic && !rainbow) background->AddComponent<RainbowImage>();
        // A row filled again with another rarity must lose the rainbow, which would otherwise stay
        // on the background.
        if (rarity != ItemRarity::Prismatic && rainbow) Destroy(rainbow);
        background->color = GetColorByRarity(rarity);
    }
    FillExtra(item ? &item->def : nullptr);

    if (Image* picture = icon) {
        // The conditional makes a shared_ptr of its own, which the reference keeps alive to the
        // end of the block.
        const std::shared_ptr<Sprite>& sprite = item ? item->def.icon : nullptr;
        if (sprite) picture->sprite = sprite->name;
        picture->SetEnabled(sprite != nullptr);
    }
}

Color GoodsItemUI::GetColorByRarity(ItemRarity rarity) const {
    switch (rarity) {
        case ItemRarity::Common: return commonColor;
        case ItemRarity::Uncommon: return uncommonColor;
        case ItemRarity::Rare: return rareColor;
        case ItemRarity::Legendary: return legendaryColor;
        case ItemRarity::Mythical: return mythicalColor;
        case ItemRarity::Divine: return divineColor;
        case ItemRarity::Prismatic: return prismaticColor;
    }
    return Color::white;
}

// An id without a stock entry counts as 0. With 3 left the row shows "x3 Stock" and the price; an
// owned item reads "Owned" whatever the stock, and its button is off.
void GoodsItemUI::UpdateCount() {
    const GoodsShopManager* owner = shop;
    int count = 0;
    if (owner) {
        auto stock = owner->currentStock.find(itemId);
        if (stock != owner->currentStock.end()) count = stock->second;
    }
    const bool owned = owner && owner->IsOwned(itemId);
    const bool inStock = count > 0;
    if (Text* label = countText) label->text = inStock ? "x" + std::to_string(count) + " Stock" : "x0 Stock";
    if (Text* label = priceText) {
        label->text = owned ? "Owned" : inStock ? StringManager::FormatMoney(price) : "NO STOCK";
        label->color = owned ? Color::white : inStock ? greenColor : redColor;
    }
    if (Text* onButton = priceOnButtonText) onButton->text = StringManager::FormatMoney(price);
    if (Button* one = buyOneButton) one->SetInteractable(inStock && !owned);
}

void GoodsItemUI::OnBuyOne() {
    GoodsShopManager* owner = shop;
    // A refused purchase ends here, with the row unchanged and no click sound.
    if (!owner || !owner->BuyOne(itemId, price)) return;
    UpdateCount();
    if (GameManager* manager = gm) manager->OnClickBtnSound2();
}

void ToolItemUI::FillExtra(const ItemDefinition* def) {
    if (Text* lore = lorText) lore->text = def ? def->aboutItem : std::string();
}

}  // namespace verdant
