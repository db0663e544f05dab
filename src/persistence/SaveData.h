// src/persistence/SaveData.h
// The stored garden: one JSON object under "GAME_SAVE", written whole after every change that
// matters. Keys come in the order the Fields lists give, with no white space:
//   {"timestamp":5250714242427387904,"seeds":[{"itemId":"A","position":{"x":1.5,"y":0.2,"z":-3.0},
//    "timer":12.5,"weight":0.8}],"fruits":[],"spawners":[...],"fruitPlants":[...],"decors":[]}
// `spawners` and `fruitPlants` are written in the same walk over the garden and paired by position
// when the garden is rebuilt.
#pragma once

#include "platform/math/Math.h"

#include <cstdint>
#include <string>
#include <vector>

namespace verdant {

/// A growing seed.
struct SeedSaveData {
    std::string itemId;    ///< the seed's catalogue item
    Vec3 position;         ///< world position
    float timer = 0.0f;    ///< seconds grown
    float weight = 0.0f;   ///< the seed's weight in kilograms

    void Fields(auto& f) {
        f("itemId", itemId);
        f("position", position);
        f("timer", timer);
        f("weight", weight);
    }
};

/// A loose fruit (the ripe fruit a single-use seed leaves behind).
struct FruitSaveData {
    std::string itemId;    ///< the fruit's plantName
    Vec3 position;         ///< world position
    float timer = 0.0f;    ///< seconds grown
    float weight = 0.0f;   ///< kilograms

    void Fields(auto& f) {
        f("itemId", itemId);
        f("position", position);
        f("timer", timer);
        f("weight", weight);
    }
};

/// One fruit slot of a grown plant.
struct SlotStateData {
    int slotIndex = 0;           ///< index into the plant's slot states
    float timer = 0.0f;          ///< the empty slot's countdown; 0 while it holds a fruit
    bool hasFruit = false;       ///< the slot held a fruit
    float weight = 0.0f;         ///< the fruit's weight, or the slot's plantWeight when empty
    float timerInFruit = 0.0f;   ///< the fruit's seconds grown; 0 when empty

    void Fields(auto& f) {
        f("slotIndex", slotIndex);
        f("timer", timer);
        f("hasFruit", hasFruit);
        f("weight", weight);
        f("timerInFruit", timerInFruit);
    }
};

/// The slot states of one grown plant.
struct SpawnerSaveData {
    std::string spawnerID;             ///< the plant's ID
    std::vector<SlotStateData> slots;  ///< one per slot state, slotIndex 0 upward

    void Fields(auto& f) {
        f("spawnerID", spawnerID);
        f("slots", slots);
    }
};

/// A grown plant itself.
struct FruitPlantSaveData {
    std::string itemId;        ///< the plant's itemId
    Vec3 position;             ///< world position
    float scaleFactor = 0.0f;  ///< the plant's local scale along x

    void Fields(auto& f) {
        f("itemId", itemId);
        f("position", position);
        f("scaleFactor", scaleFactor);
    }
};

/// A placed decoration.
struct DecorSaveData {
    std::string itemId;  ///< the decoration's ItemId
    Vec3 position;       ///< world position
    Quat rotation;       ///< world rotation
    float scale = 0.0f;  ///< uniform local scale; missing (0), non-finite or not above 0: the template's

    void Fields(auto& f) {
        f("itemId", itemId);
        f("position", position);
        f("rotation", rotation);
        f("scale", scale);
    }

    friend bool operator==(const DecorSaveData&, const DecorSaveData&) = default;
};

/// The whole stored garden.
struct SaveData {
    int64_t timestamp = 0;                       ///< moment of the save in 64-bit UTC tick form
    std::vector<SeedSaveData> seeds;             ///< growing seeds
    std::vector<FruitSaveData> fruits;           ///< loose fruits
    std::vector<SpawnerSaveData> spawners;       ///< slot states of the grown plants
    std::vector<FruitPlantSaveData> fruitPlants; ///< the grown plants, in the same order as spawners
    std::vector<DecorSaveData> decors;           ///< decorations

    void Fields(auto& f) {
        f("timestamp", timestamp);
        f("seeds", seeds);
        f("fruits", fruits);
        f("spawners", spawners);
        f("fruitPlants", fruitPlants);
        f("decors", decors);
    }
};

}  // namespace verdant
