/*
 * Keeps the catalogue's items in five lists and offers lookups across them in one fixed order:
 * seeds, fruits, decorations, pets, tools.
 */
#include "items/ItemCategoryDatabase.h"

#include "items/ItemIcons.h"

namespace verdant {

Item& ItemCategoryDatabase::Append(List& list, ItemDefinition def) {
    // Each item has its own allocation, so the returned reference survives later growth of the
    // list.
    list.push_back(std::make_unique<Item>(Item{std::move(def)}));
    return *list.back();
}

std::vector<const Item*> ItemCategoryDatabase::Combined() const {
    std::vector<const Item*> out;
    // Count includes null entries, so this is an upper bound.
    out.reserve(Count());
    for (const List* list : {&seedDatabase, &fruitDefinitions, &decorationDefinitions, &petDefinitions,
                             &toolDefinitions}) {
        for (const auto& item : *list) {
            if (item) out.push_back(item.get());
        }
    }
    return out;
}

const Item* ItemCategoryDatabase::Find(std::string_view id) const {
    for (const List* list : {&seedDatabase, &fruitDefinitions, &decorationDefinitions, &petDefinitions,
                             &toolDefinitions}) {
        for (const auto& item : *list) {
            // With duplicate ids the earliest list wins, then the earliest entry.
            if (item && item->def.id == id) return item.get();
        }
    }
    return nullptr;
}

size_t ItemCategoryDatabase::Count() const {
    return seedDatabase.size() + fruitDefinitions.size() + decorationDefinitions.size() + petDefinitions.size() +
           toolDefinitions.size();
}

void ItemCategoryDatabase::ResolveIcons() {
    for (List* list : {&seedDatabase, &fruitDefinitions, &decorationDefinitions, &petDefinitions, &toolDefinitions}) {
        for (auto& item : *list) {
            // Works from the kept iconName, so it can be repeated.
            if (item) item->def.icon = ItemIcons::Resolve(item->def.iconName);
        }
    }
}

}  // namespace verdant
