/*
 * Holds the fixed table of crops, finds a row by fruit or seed id, and maps rarities to colours.
 * The table is a local static built on the first call to Crops, so the reference it returns and
 * the pointers from FindCrop stay valid once handed out. The crop models read their shapes,
 * colours and sizes from these rows.
 */
#include "content/CropKinds.h"

#include "content/ContentArt.h"

namespace verdant {

namespace {
using namespace ContentArt::Palette;
// Near-white entry for the rainbow crops; BuildFruit paints their bodies with PaintRainbow instead
// of using this colour.
constexpr Color kRainbowBase{0.95f, 0.95f, 1.0f};
}  // namespace

// Values follow the field order of CropKind, so the last four numbers are fruitSize,
// typicalWeight, seedWeight and slotPoints: Carrot has 0.7, 0.85, 0.85 and 0. Single-use rows pair
// PlantShape::None with zero slot points and equal weights, while reusable rows have a plant shape
// and 6 to 12 points. Keep these together when adding a row.
const std::vector<CropKind>& Crops() {
    // Fruit sizes are picked to read at the garden's camera distance: a typical fruit on a plant is
    // at least about 20 pixels across on a 720-line screen. Weights match the catalogue's ranges: a single-use seed's weight is its fruit's, a reusable seed's
    // weight only sizes the plant (about 1).
    static const std::vector<CropKind> crops = {
        {"Carrot", ItemRarity::Common, true, FruitShape::Carrot, PlantShape::None, kOrange, kLeaf, CropLook::Plain,
         0.7f, 0.85f, 0.85f, 0},
        {"Strawberry", ItemRarity::Common, false, FruitShape::Berry, PlantShape::LowBush, kRed, kLeaf, CropLook::Plain,
         0.34f, 0.94f, 1.0f, 6},
        {"Blueberry", ItemRarity::Uncommon, false, FruitShape::Round, PlantShape::Bush, kBlue, kLeafDark,
         CropLook::Plain, 0.20f, 0.33f, 1.0f, 8},
        {"Tomato", ItemRarity::Uncommon, false, FruitShape::Round, PlantShape::Vine, kRed, kLeaf, CropLook::Plain,
         0.30f, 0.75f, 1.0f, 8},
        {"Pumpkin", ItemRarity::Rare, true, FruitShape::Pumpkin, PlantShape::None, kOrange, kStem, CropLook::Plain,
         0.80f, 5.8f, 5.8f, 0},
        {"Corn", ItemRarity::Rare, false, FruitShape::Cob, PlantShape::Stalk, kYellow, kLeaf, CropLook::Plain, 0.45f,
         0.94f, 1.0f, 6},
        {"Watermelon", ItemRarity::Legendary, true, FruitShape::Melon, PlantShape::None, Color(0.30f, 0.66f, 0.24f),
         Color(0.15f, 0.42f, 0.14f), CropLook::Plain, 0.90f, 7.5f, 7.5f, 0},
        {"Apple", ItemRarity::Legendary, false, FruitShape::Round, PlantShape::Tree, Color(0.95f, 0.18f, 0.22f), kLeaf,
         CropLook::Plain, 0.30f, 0.56f, 1.0f, 10},
        {"Coconut", ItemRarity::Mythical, false, FruitShape::Coconut, PlantShape::Palm, Color(0.55f, 0.36f, 0.20f),
         Color(0.96f, 0.92f, 0.84f), CropLook::Glow, 0.36f, 1.88f, 1.0f, 6},
        {"Dragon Fruit", ItemRarity::Mythical, false, FruitShape::Dragon, PlantShape::Cactus, Color(0.98f, 0.25f, 0.60f),
         Color(0.55f, 0.85f, 0.25f), CropLook::Glow, 0.34f, 0.94f, 1.0f, 8},
        {"Golden Pear", ItemRarity::Divine, false, FruitShape::Pear, PlantShape::Tree, kGold, kLeaf, CropLook::Gold,
         0.32f, 0.75f, 1.0f, 10},
        {"Mango", ItemRarity::Divine, false, FruitShape::Pear, PlantShape::Tree, Color(1.0f, 0.62f, 0.15f),
         Color(0.95f, 0.30f, 0.20f), CropLook::Gold, 0.32f, 0.94f, 1.0f, 9},
        {"Starfruit", ItemRarity::Prismatic, false, FruitShape::Star, PlantShape::Tree, kRainbowBase, kLeaf,
         CropLook::Rainbow, 0.32f, 0.56f, 1.0f, 12},
        {"Rainbow Melon", ItemRarity::Prismatic, true, FruitShape::Melon, PlantShape::None, kRainbowBase,
         Color(0.85f, 0.85f, 1.0f), CropLook::Rainbow, 1.10f, 13.6f, 13.6f, 0},
    };
    return crops;
}

// Compares exactly, including case and spaces: "Carrot" and "Carrot Seed" both give the Carrot
// row, while "carrot_seed" gives null. The name is tested first, so the seed id string is only
// built when that fails.
const CropKind* FindCrop(std::string_view itemId) {
    for (const CropKind& crop : Crops()) {
        if (itemId == crop.name || itemId == crop.SeedId()) return &crop;
    }
    return nullptr;
}

Color RarityColor(ItemRarity rarity) {
    switch (rarity) {
        case ItemRarity::Common: return Color(0.75f, 0.75f, 0.75f);
        case ItemRarity::Uncommon: return Color(0.35f, 0.80f, 0.30f);
        case ItemRarity::Rare: return Color(0.25f, 0.55f, 1.00f);
        case ItemRarity::Legendary: return Color(1.00f, 0.70f, 0.10f);
        case ItemRarity::Mythical: return Color(0.70f, 0.30f, 0.95f);
        case ItemRarity::Divine: return Color(1.00f, 0.90f, 0.40f);
        case ItemRarity::Prismatic: return Color(1.00f, 0.40f, 0.80f);
    }
    // Reached only by a value that none of the cases names.
    return Color::white;
}

}  // namespace verdant
