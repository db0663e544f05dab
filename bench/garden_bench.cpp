// What a big garden costs: 1,000 grown plants of 8 fruit slots each, 500 growing seeds and 200 loose
// fruits (about 925 KB of stored text). Measured: one garden save (text written and committed to the
// profile's store, as planting and harvests do), the load of that text with every object created, one
// frame of the garden growing (seeds, fruits, slot countdowns, the collect button's timer), and the
// collect button's search on its own. Times are taken one by one so the counters give median and p99.
// The garden has no decorations yet (there is no decoration component to place), so none are made.
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenMarkers.h"
#include "garden/SeedCollector.h"
#include "garden/SeedGrowth.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/json/Json.h"
#include "platform/log/Log.h"
#include "platform/physics/Physics.h"
#include "platform/random/Random.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace verdant;
using Clock = std::chrono::steady_clock;

constexpr int kPlants = 1000;
constexpr int kSlots = 8;
constexpr int kSeeds = 500;
constexpr int kLooseFruits = 200;
constexpr int kOtherItems = 60;
// Frames (1/60 s) after a load until every slot shows its stored fruit again (a 10 s countdown).
constexpr int kSlotsFilledFrames = 11 * 60;

class BenchFolder {
public:
    BenchFolder() {
        char pattern[] = "/tmp/verdant-garden-bench-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    auto at = [&](double q) { return seconds[static_cast<size_t>(q * static_cast<double>(seconds.size() - 1))] * 1e3; };
    state.counters["min_ms"] = seconds.front() * 1e3;  // the least disturbed run, for comparing builds
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = seconds.back() * 1e3;
}

// The times of one benchmark's iterations: each measured part is timed for the manual timing and
// kept, and the percentiles are reported when the benchmark is done.
class Samples {
public:
    explicit Samples(benchmark::State& s) : state(s) {}
    ~Samples() { ReportPercentiles(state, seconds); }
    Samples(const Samples&) = delete;
    Samples& operator=(const Samples&) = delete;

    /// Runs the measured part of an iteration and takes its time.
    template <class F>
    void Time(F&& measured) {
        const auto start = Clock::now();
        measured();
        Add(std::chrono::duration<double>(Clock::now() - start).count());
    }
    /// Takes a time measured another way as the iteration's time.
    void Add(double elapsed) {
        state.SetIterationTime(elapsed);
        seconds.push_back(elapsed);
    }

private:
    benchmark::State& state;
    std::vector<double> seconds;
};

// The catalogue and templates of the big garden: a seed that never finishes within the run, its
// 8-slot plant and the plant's fruit, each with the colliders and markers the game gives them.
class GardenCatalogue {
public:
    GardenCatalogue()
        : fruit("Big Fruit",
                [](GameObject& root) {
                    root.AddComponent<FruitGrowth>().plantName = "Big";
                    root.AddComponent<SphereCollider>().SetRadius(0.1f);
                    root.AddComponent<FruitInfo>();
                }),
          plant("Big Plant",
                [](GameObject& root) {
                    FruitPlantSpawner& spawner = root.AddComponent<FruitPlantSpawner>();
                    spawner.itemId = "Big";
                    root.AddComponent<BoxCollider>();
                    root.AddComponent<PlantInfo>();
                    for (int i = 0; i < kSlots; ++i) {
                        GameObject& point = root.AddChild("Slot" + std::to_string(i));
                        point.transform().SetLocalPosition(Vec3(0.1f * static_cast<float>(i), 1.0f, 0.0f));
                        spawner.slots.push_back(&point.transform());
                    }
                }),
          seed("Big Seed", [](GameObject& root) {
              root.AddComponent<SeedGrowth>().itemId = "Big Seed";
              root.AddComponent<SphereCollider>().SetRadius(0.1f);
              root.AddComponent<SeedInfo>();
          }) {
        db = std::make_shared<ItemCategoryDatabase>();
        ItemDefinition s;
        s.id = "Big Seed";
        s.category = ItemCategory::Seed;
        s.plantType = PlantType::Reusable;
        s.time = 1.0e6f;
        s.seed = &seed;
        s.plant = &plant;
        ItemDefinition f;
        f.id = "Big";
        f.category = ItemCategory::Fruit;
        f.fruitMinWeight = 0.5f;
        f.fruitMaxWeight = 1.5f;
        f.time = 1000.0f;
        f.respawnInterval = 10.0f;
        f.fruit = &fruit;
        f.plant = &plant;
        // A catalogue of a real game's size: the garden's items come after 60 others.
        for (int i = 0; i < kOtherItems; ++i) {
            ItemDefinition other;
            other.id = "Other fruit " + std::to_string(i);
            other.category = ItemCategory::Fruit;
            ItemCategoryDatabase::Append(db->fruitDefinitions, other);
        }
        ItemCategoryDatabase::Append(db->seedDatabase, s);
        ItemCategoryDatabase::Append(db->fruitDefinitions, f);
    }

    Template fruit;
    Template plant;
    Template seed;
    std::shared_ptr<ItemCategoryDatabase> db;
};

// One run of the game on a profile folder: the inventory store, the save system with its garden root,
// and the player with the collect button.
class GardenRun {
public:
    GardenRun(const std::string& folder, const GardenCatalogue& catalogue) {
        Screen::SetSize(1280, 720);
        RuntimeOptions options;
        options.profileFolder = folder;
        rt = std::make_unique<Runtime>(options);
        World& w = rt->world();
        w.BeginBuild();
        store = &GameObject::Create("InventoryManager").AddComponent<InventoryManager>();
        store->categoryDatabase = catalogue.db;
        GameObject& saveObject = GameObject::Create("SaveSystem");
        save = &saveObject.AddComponent<SaveSystem>();
        save->root = &saveObject.AddChild("Garden").transform();
        save->decor = &saveObject.AddChild("Decor").transform();
        save->inventoryManager = store;
        GameObject& canvas = GameObject::Create("HudCanvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& buttonObject = canvas.AddChild("CollectButton");
        buttonObject.AddComponent<RectTransform>().sizeDelta = Vec2(200, 200);
        buttonObject.AddComponent<Image>();
        Button& button = buttonObject.AddComponent<Button>();
        buttonObject.SetActive(false);
        GameObject& player = GameObject::Create("Player");
        player.transform().SetPosition(Vec3(10.0f, 0.0f, 10.0f));
        collector = &player.AddComponent<SeedCollector>();
        collector->collectButton = &button;
        w.EndBuild();
    }
    ~GardenRun() { rt.reset(); }

    /// Plants, seeds and loose fruits in a grid, every slot holding a half-grown fruit.
    void Grow(const GardenCatalogue& catalogue) {
        Transform* root = save->root.Get();
        std::vector<FruitPlantSpawner*> spawners;
        for (int i = 0; i < kPlants; ++i) {
            const Vec3 at(2.0f * static_cast<float>(i % 40), 0.2f, 2.0f * static_cast<float>(i / 40));
            GameObject* go = Instantiate(catalogue.plant, at, Quat::identity, root);
            spawners.push_back(go->GetComponent<FruitPlantSpawner>());
        }
        for (int i = 0; i < kSeeds; ++i) {
            const Vec3 at(1.0f + 2.0f * static_cast<float>(i % 40), 0.2f, 1.0f + 2.0f * static_cast<float>(i / 40));
            Instantiate(catalogue.seed, at, Quat::identity, root);
        }
        for (int i = 0; i < kLooseFruits; ++i) {
            const Vec3 at(1.0f + 2.0f * static_cast<float>(i % 20), 0.2f, 60.0f + 2.0f * static_cast<float>(i / 20));
            FruitGrowth* f = Instantiate(catalogue.fruit, at, Quat::identity, root)->GetComponent<FruitGrowth>();
            f->SetWeight(1.0f);
            f->SetGrowDuration(1000.0f);
            f->SetTimer(static_cast<float>(i));
        }
        rt->Step(2);  // everything starts; the save system finds nothing and loads an empty store
        for (FruitPlantSpawner* s : spawners) {
            s->InitStatesIfNeeded();
            for (int j = 0; j < kSlots; ++j) s->SpawnFruit(j, 100.0f + static_cast<float>(j), 0.6f + 0.1f * static_cast<float>(j));
        }
        rt->Step(2);
        Physics::SyncTransforms();
    }

    std::unique_ptr<Runtime> rt;
    InventoryManager* store = nullptr;
    SaveSystem* save = nullptr;
    SeedCollector* collector = nullptr;
};

// A profile folder holding the big garden, saved once; made on first use and shared.
struct StoredGarden {
    StoredGarden() {
        LogCapture quiet(true);
        Random::InitState(3);
        GardenRun run(folder.path, catalogue);
        run.Grow(catalogue);
        run.save->Save();
        bytes = settings.GetString(SaveSystem::SAVE_KEY).size();
    }
    GardenCatalogue catalogue;
    BenchFolder folder;
    size_t bytes = 0;
};

StoredGarden& Stored() {
    static StoredGarden stored;
    return stored;
}

// A garden save, text and commit together. Argument: saves between two untimed folds of the
// write-ahead log into the database (0: never, as while the game stays in the foreground).
void BM_GardenSave(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    GardenRun run(g.folder.path, g.catalogue);
    run.rt->Step(kSlotsFilledFrames);  // loads the stored garden and lets the slot fruits reappear
    const int64_t foldEvery = state.range(0);
    int64_t n = 0;
    Samples samples(state);
    for (auto _ : state) {
        run.rt->Step();  // untimed: the garden grows a frame, so every save writes new timers
        if (foldEvery > 0 && ++n % foldEvery == 0) run.rt->store().Checkpoint();
        samples.Time([&] { run.save->Save(); });
    }
    state.counters["text_kb"] = static_cast<double>(settings.GetString(SaveSystem::SAVE_KEY).size()) / 1024.0;
}
BENCHMARK(BM_GardenSave)->Arg(0)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The commit of a save alone: a fresh garden text stored and flushed to the profile's database, as
// Save does after writing the text. Argument as for BM_GardenSave.
void BM_GardenCommit(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    GardenRun run(g.folder.path, g.catalogue);
    run.rt->Step(kSlotsFilledFrames);
    const int64_t foldEvery = state.range(0);
    int64_t n = 0;
    std::string text;
    Samples samples(state);
    for (auto _ : state) {
        run.rt->Step();
        if (foldEvery > 0 && ++n % foldEvery == 0) run.rt->store().Checkpoint();
        run.save->WriteText(Device::UtcNow(), text);
        samples.Time([&] {
            settings.SetString(SaveSystem::SAVE_KEY, text);
            settings.Save();
        });
    }
}
BENCHMARK(BM_GardenCommit)->Arg(0)->Arg(16)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The text of a save alone: the garden walked and written as JSON, without the commit.
void BM_GardenSaveText(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    GardenRun run(g.folder.path, g.catalogue);
    run.rt->Step(kSlotsFilledFrames);
    std::string text;
    Samples samples(state);
    for (auto _ : state) {
        samples.Time([&] { run.save->WriteText(Device::UtcNow(), text); });
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["text_kb"] = static_cast<double>(text.size()) / 1024.0;
}
BENCHMARK(BM_GardenSaveText)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

// The garden gathered into its stored record alone (the walk over the garden, without the JSON).
void BM_GardenCollect(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    GardenRun run(g.folder.path, g.catalogue);
    run.rt->Step(kSlotsFilledFrames);
    Samples samples(state);
    SaveData data;
    for (auto _ : state) {
        data = SaveData{};  // the last record goes untimed
        samples.Time([&] { data = run.save->Collect(Device::UtcNow()); });
        benchmark::DoNotOptimize(data.spawners.data());
    }
}
BENCHMARK(BM_GardenCollect)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_GardenLoad(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    Samples samples(state);
    for (auto _ : state) {
        GardenRun run(g.folder.path, g.catalogue);
        samples.Time([&] { run.save->Load(); });
        if (run.save->root->gameObject().GetComponentsInChildren<FruitPlantSpawner>().size() != kPlants) {
            state.SkipWithError("the garden did not come back whole");
            break;
        }
    }
}
BENCHMARK(BM_GardenLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Restoring a garden of seeds only, spread 0.5 m apart or all planted on one spot (a player who taps
// the same place again and again). Arguments: seeds, stacked (0 or 1). Timed: the load with every
// object created, and the first frame after it (where the physics world takes the new colliders in).
void BM_SeedRestore(benchmark::State& state) {
    const int seeds = static_cast<int>(state.range(0));
    const bool stacked = state.range(1) != 0;
    GardenCatalogue catalogue;
    BenchFolder folder;
    LogCapture quiet(true);
    {
        GardenRun run(folder.path, catalogue);
        for (int i = 0; i < seeds; ++i) {
            const Vec3 at = stacked ? Vec3(5.0f, 0.2f, 5.0f)
                                    : Vec3(0.5f * static_cast<float>(i % 100), 0.2f, 0.5f * static_cast<float>(i / 100));
            Instantiate(catalogue.seed, at, Quat::identity, run.save->root.Get());
        }
        run.rt->Step(2);
        run.save->Save();
    }
    Samples samples(state);
    for (auto _ : state) {
        GardenRun run(folder.path, catalogue);
        samples.Time([&] {
            run.save->Load();
            run.rt->Step();
        });
        if (run.save->root->gameObject().GetComponentsInChildren<SeedGrowth>().size() != static_cast<size_t>(seeds)) {
            state.SkipWithError("the seeds did not come back whole");
            break;
        }
    }
}
BENCHMARK(BM_SeedRestore)->Args({5000, 0})->Args({5000, 1})->Args({10000, 0})->Args({10000, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The frame, 10 s after a load, in which every slot's stored fruit comes back (8,000 fruits made at once).
void BM_SlotRefillFrame(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    const size_t full = static_cast<size_t>(kPlants * kSlots + kLooseFruits);
    Samples samples(state);
    for (auto _ : state) {
        GardenRun run(g.folder.path, g.catalogue);
        run.rt->Step(590);  // loaded; the countdowns are 10 s
        double worst = 0.0;
        for (int i = 0; i < 30; ++i) {
            const auto start = Clock::now();
            run.rt->Step();
            worst = std::max(worst, std::chrono::duration<double>(Clock::now() - start).count());
            if (run.save->root->gameObject().GetComponentsInChildren<FruitGrowth>().size() == full) break;
        }
        samples.Add(worst);
    }
}
BENCHMARK(BM_SlotRefillFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One whole frame of the loaded garden: growth of every seed and fruit, the slot countdowns, the
// collect button's search when its interval comes round, and the engine's own frame work.
void BM_GardenFrame(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    GardenRun run(g.folder.path, g.catalogue);
    run.rt->Step(kSlotsFilledFrames);  // loaded, and the slot fruits back after their countdown
    const size_t fruits = run.save->root->gameObject().GetComponentsInChildren<FruitGrowth>().size();
    if (fruits != static_cast<size_t>(kPlants * kSlots + kLooseFruits)) state.SkipWithError("slot fruits missing");
    Samples samples(state);
    for (auto _ : state) {
        samples.Time([&] { run.rt->Step(); });
    }
}
BENCHMARK(BM_GardenFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);

// One frame of the loaded garden while every slot counts down to its stored fruit (the first 10 s
// after a load): growth, and 8,000 empty slot countdowns.
void BM_GardenCountdownFrame(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    GardenRun run(g.folder.path, g.catalogue);
    run.rt->Step(60);  // loaded; the slots wait for their countdowns
    Samples samples(state);
    for (auto _ : state) {
        samples.Time([&] { run.rt->Step(); });
    }
}
BENCHMARK(BM_GardenCountdownFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400);

// The collect button's search alone, among the plants' slot fruits.
void BM_CollectSearch(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    GardenRun run(g.folder.path, g.catalogue);
    run.rt->Step(kSlotsFilledFrames);
    Physics::SyncTransforms();
    Samples samples(state);
    for (auto _ : state) {
        samples.Time([&] { benchmark::DoNotOptimize(run.collector->GetNearestMaturedFruit()); });
    }
    state.counters["text_kb"] = static_cast<double>(g.bytes) / 1024.0;
}
BENCHMARK(BM_CollectSearch)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
