// src/items/ItemDefinition.h
// One kind of item the game knows (a carrot seed, a carrot, a garden bench, the shovel): the record
// the catalogue holds for it, authored as data and never changed while the game runs. Everything
// else names an item kind by its `id`, which is also the name the player sees.
#pragma once

#include "items/ItemTypes.h"
#include "platform/math/Math.h"

#include <memory>
#include <string>

namespace verdant {

class Sprite;
class Template;

/// The catalogue record of one item kind; a default-made record has the catalogue's defaults.
struct ItemDefinition {
    bool isActive = true;                          ///< catalogue flag; nothing in the game consults it
    std::string id;                                ///< unique key and display name; compared exactly
    ItemCategory category = ItemCategory::Seed;    ///< stacking, window tab, what planting and selling accept
    std::shared_ptr<Sprite> icon;                  ///< picture in slots, shop rows and the missing-tool panel
    int priceToBuy = 0;                            ///< shop price in coins for one unit
    int minStock = 0;                              ///< smallest stock a restock gives
    int maxStock = 0;                              ///< largest stock a restock gives, inclusive
    float spawnChance = 100.0f;                    ///< percent chance a restock stocks the item at all
    ItemRarity rarity = ItemRarity::Common;        ///< grade shown in shop rows
    const Template* seed = nullptr;                ///< seed: what planting puts in the ground; decoration: what the garden save re-creates
    PlantType plantType = PlantType::Reusable;     ///< seed: what the grown seed turns into
    const Template* plant = nullptr;               ///< reusable seed: the grown plant with fruit slots
    const Template* fruit = nullptr;               ///< single-use seed: its one fruit; fruit: the object grown in a slot
    const Template* slotPrefab = nullptr;          ///< model held in the hand while selected
    float fruitMinWeight = 0.1f;                   ///< kilograms, lower end of the weight roll
    float fruitMaxWeight = 2.0f;                   ///< kilograms, upper end of the weight roll
    float time = 15.0f;                            ///< seed: seconds to grow; fruit: seconds per kilogram
    int priceToSell = 0;                           ///< fruit: coins per kilogram at the sell counter
    float weight = 1.0f;                           ///< kilograms given to a restored entry stored without a weight
    float respawnInterval = 0.0f;                  ///< fruit: seconds an empty slot waits for a new fruit
    float rareWeightChance = 5.0f;                 ///< seed: percent chance of a rare weight roll
    float rareWeightMultiplier = 1.5f;             ///< seed: a rare roll lies up to fruitMaxWeight times this
    float fruitWeightVariance = 0.6f;              ///< seed: upper bound of the fraction an ordinary roll uses
    Vec3 startScale{0.1f, 0.1f, 0.1f};             ///< growth visual's scale at progress 0, times the weight
    Vec3 endScale{1.0f, 1.0f, 1.0f};               ///< growth visual's scale at progress 1, times the weight
    std::string aboutItem;                         ///< description shown in a tool shop row
    bool isShowShop = true;                        ///< false keeps it out of the tool and decoration shops
    bool IsStack = false;                          ///< true makes a non-seed item stack like seeds
    const Template* decorPref = nullptr;           ///< decoration: what placement puts in the garden

    std::string iconName;                          ///< the sprite name the catalogue file gives for icon

    /// True when inventory entries of this kind collect in one counted stack.
    bool Stacks() const { return category == ItemCategory::Seed || IsStack; }
};

/// A catalogue entry holding exactly one record; owned by the catalogue for the whole run.
struct Item {
    ItemDefinition def;  ///< the record
};

}  // namespace verdant
