/*
 * Converts the catalogue's enumerations to text and back through one name table per enumeration.
 * An entry's index is the enumerator's integer value, so both directions share the table and
 * cannot disagree.
 */
#include "items/ItemTypes.h"

#include <array>

namespace verdant {

namespace {

// Order must follow the enumerator values in ItemTypes.h: inserting a name in the middle would
// shift every later one.
constexpr std::array<std::string_view, 5> kCategoryNames = {"Seed", "Fruit", "Decoration", "Pet", "Tool"};
constexpr std::array<std::string_view, 7> kRarityNames = {"Common",   "Uncommon", "Rare",     "Legendary",
                                                          "Mythical", "Divine",   "Prismatic"};
constexpr std::array<std::string_view, 2> kPlantTypeNames = {"Reusable", "SingleUse"};

template <class E, size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
    // A negative value becomes a huge size_t, so the single bound check below covers both ends;
    // rarity 7 gives "Unknown", which no parser accepts.
    const auto i = static_cast<size_t>(value);
    return i < N ? names[i] : std::string_view("Unknown");
}

template <class E, size_t N>
std::optional<E> Parse(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace

std::string_view ToString(ItemCategory category) { return NameOf(kCategoryNames, category); }
std::string_view ToString(ItemRarity rarity) { return NameOf(kRarityNames, rarity); }
std::string_view ToString(PlantType type) { return NameOf(kPlantTypeNames, type); }

std::optional<ItemCategory> ParseItemCategory(std::string_view name) {
    return Parse<ItemCategory>(kCategoryNames, name);
}
std::optional<ItemRarity> ParseItemRarity(std::string_view name) { return Parse<ItemRarity>(kRarityNames, name); }
std::optional<PlantType> ParsePlantType(std::string_view name) { return Parse<PlantType>(kPlantTypeNames, name); }

}  // namespace verdant
