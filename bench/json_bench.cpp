// Writing and reading a full garden save (1,000 plants, about 925 KB of JSON), as the game does
// after every harvest and at every load.
#include "platform/json/Json.h"

#include <benchmark/benchmark.h>

#include <random>

namespace verdant {
namespace {

// Each record here shows its members to a visitor through Fields: every call hands over a key and
// a reference to the member. A member left out of Fields stays unknown to the visitor. MakeGarden
// fills these structs by position in braces, so the members must keep their order, or values land
// in the wrong member.
struct SlotState {
    int index = 0;
    std::string fruitId;
    float growth = 0.0f;
    float ripeness = 0.0f;
    bool occupied = false;
    Vec3 offset;
    void Fields(auto& f) {
        f("index", index);
        f("fruitId", fruitId);
        f("growth", growth);
        f("ripeness", ripeness);
        f("occupied", occupied);
        f("offset", offset);
    }
};

// The heaviest record of the save: its slots are records themselves, so a visitor goes from the
// spawner into the vector and then into the Fields of each slot.
struct SpawnerSaveData {
    std::string spawnerId;
    std::string plantId;
    Vec3 position;
    Quat rotation;
    float timer = 0.0f;
    int stage = 0;
    std::vector<SlotState> slots;
    void Fields(auto& f) {
        f("spawnerId", spawnerId);
        f("plantId", plantId);
        f("position", position);
        f("rotation", rotation);
        f("timer", timer);
        f("stage", stage);
        f("slots", slots);
    }
};

struct SeedSaveData {
    std::string itemId;
    Vec3 position;
    float timer = 0.0f;
    float weight = 0.0f;
    void Fields(auto& f) {
        f("itemId", itemId);
        f("position", position);
        f("timer", timer);
        f("weight", weight);
    }
};

struct FruitSaveData {
    std::string itemId;
    Vec3 position;
    Quat rotation;
    float weight = 0.0f;
    float freshness = 0.0f;
    // A 64-bit integer, because the values MakeGarden stores start at 1700000000000, far beyond
    // what 32 bits hold.
    int64_t harvestedAt = 0;
    void Fields(auto& f) {
        f("itemId", itemId);
        f("position", position);
        f("rotation", rotation);
        f("weight", weight);
        f("freshness", freshness);
        f("harvestedAt", harvestedAt);
    }
};

struct FruitPlantSaveData {
    std::string plantId;
    Vec3 position;
    Quat rotation;
    float growth = 0.0f;
    float water = 0.0f;
    int stage = 0;
    bool watered = false;
    // A plain array of floats inside the record, unlike the spawner's slots, which are records
    // with keys of their own.
    std::vector<float> fruitTimers;
    void Fields(auto& f) {
        f("plantId", plantId);
        f("position", position);
        f("rotation", rotation);
        f("growth", growth);
        f("water", water);
        f("stage", stage);
        f("watered", watered);
        f("fruitTimers", fruitTimers);
    }
};

struct DecorSaveData {
    std::string decorId;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
    void Fields(auto& f) {
        f("decorId", decorId);
        f("position", position);
        f("rotation", rotation);
        f("scale", scale);
    }
};

// The root that the benchmarks write and read. Its five vectors are visited in the order Fields
// names them, after the two plain numbers.
struct SaveData {
    int version = 0;
    int64_t timestamp = 0;
    std::vector<SeedSaveData> seeds;
    std::vector<FruitSaveData> fruits;
    std::vector<SpawnerSaveData> spawners;
    std::vector<FruitPlantSaveData> fruitPlants;
    std::vector<DecorSaveData> decors;
    void Fields(auto& f) {
        f("version", version);
        f("timestamp", timestamp);
        f("seeds", seeds);
        f("fruits", fruits);
        f("spawners", spawners);
        f("fruitPlants", fruitPlants);
        f("decors", decors);
    }
};

// 1,000 plants (280 spawners of 12 slots, 720 fruit plants) with the seeds, fruits and decor of a
// well-tended garden; floats carry all their digits, as positions and timers do in play.
SaveData MakeGarden() {
    // The fixed seed gives every call in one build the same garden, so the write, read and parse
    // benchmarks all work on the same text. The lambdas below share this generator by reference:
    // one extra draw anywhere changes every value after it, and with that the size of the text.
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> ground(-60.0f, 60.0f);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    // A point up to 60 m from the centre along x and z, and 0 to 2 m high.
    const auto place = [&] { return Vec3(ground(random), unit(random) * 2.0f, ground(random)); };
    // A turn about the vertical axis. The angle is drawn in degrees and converted, since
    // glm::angleAxis takes radians.
    const auto turn = [&] { return Quat(glm::angleAxis(angle(random) * kDeg2Rad, glm::vec3(0.0f, 1.0f, 0.0f))); };
    // Yields names such as Seed_42. The number runs from 0 to 99, so ids repeat within a kind and
    // are one or two digits long.
    const auto id = [&](const char* kind) { return std::string(kind) + "_" + std::to_string(random() % 100); };

    SaveData save;
    save.version = 7;
    // A number of 19 digits that still fits int64_t, so the text holds a long integer as well as
    // floats.
    save.timestamp = 5250714242427387904;
    for (int i = 0; i < 300; ++i) save.seeds.push_back({id("Seed"), place(), unit(random) * 300.0f, unit(random)});
    // Adding i makes each harvestedAt differ, from 1700000000000 to 1700000000499, all with the
    // same number of digits.
    for (int i = 0; i < 500; ++i)
        save.fruits.push_back({id("Fruit"), place(), turn(), unit(random) * 2.0f, unit(random), 1700000000000 + i});
    for (int i = 0; i < 280; ++i) {
        // The stage cycles through 0 to 4, and the slots start empty to be filled by the loop
        // below.
        SpawnerSaveData spawner{id("Spawner"), id("Plant"), place(), turn(), unit(random) * 600.0f, i % 5, {}};
        // Every third slot is vacant: 0, 3, 6 and 9 get an empty fruitId and occupied = false, and
        // the other eight hold a fruit. The two conditions must stay in step, or a slot would be
        // occupied without a fruit id.
        for (int s = 0; s < 12; ++s)
            spawner.slots.push_back({s, s % 3 == 0 ? std::string() : id("Fruit"), unit(random), unit(random),
                                     s % 3 != 0, Vec3(unit(random), unit(random), unit(random))});
        // Moved, so the twelve slots and their strings are not copied.
        save.spawners.push_back(std::move(spawner));
    }
    for (int i = 0; i < 720; ++i) {
        FruitPlantSaveData plant{id("Plant"), place(), turn(), unit(random), unit(random), i % 4, i % 2 == 0, {}};
        // Six timers for each of 720 plants put 4,320 floats into the text.
        for (int t = 0; t < 6; ++t) plant.fruitTimers.push_back(unit(random) * 120.0f);
        save.fruitPlants.push_back(std::move(plant));
    }
    for (int i = 0; i < 250; ++i) {
        // One size from 0.5 to 1.5 is used on all three axes, so the scale is uniform.
        const float size = 0.5f + unit(random);
        save.decors.push_back({id("Decor"), place(), turn(), Vec3(size, size, size)});
    }
    return save;
}

void BM_WriteGarden(benchmark::State& state) {
    // Built before the loop, so making the garden is not timed.
    const SaveData save = MakeGarden();
    size_t bytes = 0;
    for (auto _ : state) {
        // The string is new in each pass, so its allocation and release are part of the measured
        // time. The benchmark below keeps its string, and the difference between the two shows
        // that cost.
        std::string text = Json::Write(save);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1000.0;
    // The save never changes, so each pass writes the same number of bytes and the last size times
    // the iterations is the total.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteGarden)->Unit(benchmark::kMillisecond);

// The same into a string kept from the previous save, as the game's save slot does.
void BM_WriteGardenReusingBuffer(benchmark::State& state) {
    const SaveData save = MakeGarden();
    std::string text;
    for (auto _ : state) {
        // The string outlives the pass, so room it already has can serve the next write. Its size
        // is read after the loop for the counters.
        Json::Write(save, text);
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["KB"] = static_cast<double>(text.size()) / 1000.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_WriteGardenReusingBuffer)->Unit(benchmark::kMillisecond);

void BM_ReadGarden(benchmark::State& state) {
    const std::string text = Json::Write(MakeGarden());
    for (auto _ : state) {
        // A fresh record in each pass, so its vectors start empty and their growth, as well as
        // freeing the last record, counts in the time.
        SaveData save;
        if (!Json::Read(text, save)) state.SkipWithError("read failed");
        // Makes the compiler treat the filled record as used, so it cannot drop the read.
        benchmark::DoNotOptimize(save.spawners.data());
    }
    state.counters["KB"] = static_cast<double>(text.size()) / 1000.0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadGarden)->Unit(benchmark::kMillisecond);

// The parse alone, to tell the reader's share from filling the records.
void BM_ParseGarden(benchmark::State& state) {
    const std::string text = Json::Write(MakeGarden());
    // One tree serves every pass, so constructing and destroying it stays outside the timing.
    JsonTree tree;
    for (auto _ : state) {
        if (!tree.Parse(text)) state.SkipWithError("parse failed");
        benchmark::DoNotOptimize(tree.At(0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseGarden)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace verdant
