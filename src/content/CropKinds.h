// src/content/CropKinds.h
// The art side of every crop the catalogue sells seeds for: the shape and colours of its fruit and
// plant, how striking its rarity makes it look, and the weights its models are sized for. The
// templates of a crop (seedling, plant, fruit, held fruit, seed packet) are all made from one entry.
//
// Sizes: a fruit's model is drawn so that a fruit of typicalWeight kilograms shows fruitSize world
// units across, since the garden and the hand scale fruit models by their weight.
#pragma once

#include "items/ItemTypes.h"
#include "platform/render/Color.h"

#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// How a fruit is shaped.
enum class FruitShape { Carrot, Berry, Round, Pumpkin, Melon, Cob, Coconut, Dragon, Pear, Star };
/// What a reusable seed grows into (None for single-use crops).
enum class PlantShape { None, LowBush, Bush, Vine, Stalk, Tree, Palm, Cactus };
/// How striking a crop looks: rarer kinds glow, turn gold or carry the rainbow.
enum class CropLook { Plain, Glow, Gold, Rainbow };

/// One crop kind's art.
struct CropKind {
    std::string_view name;        ///< the fruit's item id; the seed's is name + " Seed"
    ItemRarity rarity;            ///< the seed's rarity (colours the seed packet's band)
    bool singleUse;               ///< grows straight into one fruit (no plant)
    FruitShape fruitShape;        ///< fruit model
    PlantShape plantShape;        ///< plant model (None when singleUse)
    Color fruitColor;             ///< main colour of the fruit
    Color accentColor;            ///< leaves, calyx, stripes or stem of the fruit
    CropLook look;                ///< rarity look
    float fruitSize;              ///< world units across of a fruit of typicalWeight
    float typicalWeight;          ///< kilograms the fruit model is sized for
    float seedWeight;             ///< kilograms the seedling model is sized for (the seed's typical weight)
    int slotPoints;               ///< fruit slot points on the plant (reusable crops)

    /// Item id of the seed ("Carrot Seed").
    std::string SeedId() const { return std::string(name) + " Seed"; }
    /// Template names: "Carrot Seedling", "Tomato Plant", "Carrot Fruit", "Held Carrot", "Carrot Seed Packet".
    std::string SeedlingTemplate() const { return std::string(name) + " Seedling"; }
    std::string PlantTemplate() const { return std::string(name) + " Plant"; }
    std::string FruitTemplate() const { return std::string(name) + " Fruit"; }
    std::string HeldFruitTemplate() const { return "Held " + std::string(name); }
    std::string PacketTemplate() const { return std::string(name) + " Seed Packet"; }
};

/// Every crop, cheapest first (the order of the catalogue's seed list).
const std::vector<CropKind>& Crops();
/// The crop of a fruit or seed item id, or null.
const CropKind* FindCrop(std::string_view itemId);
/// The colour shop rows use for a rarity, for models that show it (packet bands, icons).
Color RarityColor(ItemRarity rarity);

}  // namespace verdant
