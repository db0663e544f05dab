/*
 * Fills one seed row and passes its button clicks to the shop. Initialize stores the id, price and
 * shop, looks the item up in the catalogue for its texts and icon, and wires the buttons. A click
 * calls the shop's BuyOne or BuyAll with the stored price, and after a success AfterPurchase reads
 * the remaining stock back from the shop, which holds the real count.
 */
#include "shops/SeedItemUI.h"

#include "core/GameManager.h"
#include "core/StringManager.h"
#include "items/InventoryManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UI.h"
#include "shops/RainbowImage.h"
#include "shops/SeedShopManager.h"

namespace verdant {

void SeedItemUI::Initialize(const std::string& id, int count, int unitPrice, SeedShopManager* owner,
                            ItemRarity rarity) {
    gm = GameManager::Instance.Get();
    itemId = id;
    price = unitPrice;
    shop = owner;

    const InventoryManager* store = InventoryManager::Instance;
    const Item* item = store ? store->GetItemDefinition(itemId) : nullptr;
    if (Text* name = nameText) name->text = item ? item->def.id : itemId;
    if (Text* kind = kindText) {
        const bool reusable = item && item->def.plantType == PlantType::Reusable;
        kind->text = !item ? "" : reusable ? "Reusable" : "Single-use";
    }
    // ShowStock prints the price member, so the price has to be stored before this point.
    UpdateCount(count);
    ShowStock(count);

    const Ref<SeedItemUI> self(this);
    if (Button* one = buyOneButton) {
        // Old listeners go first, so filling the same row twice does not make one click buy twice.
        one->onClick.RemoveAllListeners();
        one->onClick.AddListener([self] {
            if (SeedItemUI* row = self) row->OnBuyOne();
        });
    }
    if (Button* all = buyAllButton) {
        all->onClick.RemoveAllListeners();
        all->onClick.AddListener([self] {
            if (SeedItemUI* row = self) row->OnBuyAll();
        });
    }

    if (Text* label = rarityText) {
        const std::string_view name = ToString(rarity);
        // A rarity without a name is shown as its number.
        label->text = name == "Unknown" ? std::to_string(static_cast<int>(rarity)) : std::string(name);
    }
    if (Image* background = rarityBackground) {
        RainbowImage* rainbow = background->GetComponent<RainbowImage>();
        if (rarity == ItemRarity::Prismatic && !rainbow) background->AddComponent<RainbowImage>();
        if (rarity != ItemRarity::Prismatic && rainbow) Destroy(rainbow);
        // For a prismatic row this is the colour until the RainbowImage's first Update replaces
        // it.
        background->color = GetColorByRarity(rarity);
    }

    if (Image* picture = icon) {
        const std::shared_ptr<Sprite>& sprite = item ? item->def.icon : nullptr;
        if (sprite) picture->sprite = sprite->name;
        // Without a sprite the image is switched off, so the row does not show an empty or
        // leftover picture.
        picture->SetEnabled(sprite != nullptr);
    }
}

Color SeedItemUI::GetColorByRarity(ItemRarity rarity) const {
    // With no default case, a compiler can warn when a rarity is added without a colour.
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

void SeedItemUI::UpdateCount(int count) {
    if (Text* label = countText) label->text = count <= 0 ? "x0 Stock" : "x" + std::to_string(count) + " Stock";
}

// The buttons follow the stock alone; a player with too few coins can still click and is refused
// by the shop.
void SeedItemUI::ShowStock(int count) {
    const bool inStock = count > 0;
    if (Text* label = priceText) {
        label->text = inStock ? StringManager::FormatMoney(price) : "NO STOCK";
        label->color = inStock ? greenColor : redColor;
    }
    if (Button* one = buyOneButton) one->SetInteractable(inStock);
    if (Button* all = buyAllButton) all->SetInteractable(inStock);
}

void SeedItemUI::OnBuyOne() {
    SeedShopManager* owner = shop;
    if (owner && owner->BuyOne(itemId, price)) AfterPurchase();
}

void SeedItemUI::OnBuyAll() {
    SeedShopManager* owner = shop;
    if (owner && owner->BuyAll(itemId, price) > 0) AfterPurchase();
}

// Runs right after a successful purchase through the same shop, which is why the owner is not
// checked for null. An item missing from the stock counts as zero.
void SeedItemUI::AfterPurchase() {
    SeedShopManager* owner = shop;
    auto stock = owner->currentStock.find(itemId);
    const int count = stock != owner->currentStock.end() ? stock->second : 0;
    UpdateCount(count);
    ShowStock(count);
    if (GameManager* manager = gm) manager->OnClickBtnSound2();
}

}  // namespace verdant
