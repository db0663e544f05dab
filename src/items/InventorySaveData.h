// src/items/InventorySaveData.h
// The plain records around the inventory store: what a first run starts with, and the stored form
// of the inventory in the settings store (three parallel lists, one position per entry, in order):
//   {"ids":["Carrot Seed","Tomato"],"quantities":[5,1],"weights":[1.0,1.25]}
#pragma once

#include <string>
#include <vector>

namespace verdant {

/// One item a first run starts with.
struct StartInventoryItem {
    std::string ID;  ///< catalogue id
    int value = 0;   ///< quantity to give
};

/// The stored form of the inventory.
struct SaveWrapper {
    std::vector<std::string> ids;  ///< each entry's item id
    std::vector<int> quantities;   ///< each entry's quantity
    std::vector<float> weights;    ///< each entry's weight in kilograms

    void Fields(auto& f) {
        f("ids", ids);
        f("quantities", quantities);
        f("weights", weights);
    }
};

}  // namespace verdant
