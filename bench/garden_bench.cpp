// What a big garden costs: 1,000 grown plants of 8 fruit slots each, 500 growing seeds and 200 loose
// fruits, all made from the game's own catalogue and templates (growth displays, colliders, markers
// and models as in the game). Measured: one garden save (text written and committed to the
// profile's store, as planting and harvests do), the load of that text with every object created, one
// frame of the garden growing (seeds, fruits, slot countdowns, the collect button's timer), and the
// collect button's search on its own. Times are taken one by one so the counters give median and p99.
// The garden has no decorations yet (there is no decoration component to place), so none are made.
#include "content/ItemContent.h"
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenMarkers.h"
#include "garden/SeedCollector.h"
#include "garden/SeedGrowth.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/UtcClock.h"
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
constexpr int kSeeds = 500;
constexpr int kLooseFruits = 200;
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

// The big garden's catalogue: the game's own, with its templates (colliders, markers, growth
// displays and models as the game makes them). The plants are starfruit (8 slots; fruits that take
// minutes to ripen, so they grow through every measurement), the seeds starfruit seeds (12 minutes
// to come up), the loose fruits rainbow melons.
class GardenCatalogue {
public:
    GardenCatalogue() : db(ItemContent::LoadCatalogue()) {
        auto find = [this](std::string_view id) -> const ItemDefinition* {
            const Item* item = db->Find(id);
            return item ? &item->def : nullptr;
        };
        const ItemDefinition* starfruit = find("Starfruit");
        const ItemDefinition* starfruitSeed = find("Starfruit Seed");
        const ItemDefinition* melon = find("Rainbow Melon");
        plant = starfruit ? starfruit->plant : nullptr;
        seed = starfruitSeed ? starfruitSeed->seed : nullptr;
        fruit = melon ? melon->fruit : nullptr;
    }

    std::shared_ptr<ItemCategoryDatabase> db;
    const Template* plant = nullptr;
    const Template* seed = nullptr;
    const Template* fruit = nullptr;
    /// False when the catalogue lacks one of the garden's templates.
    bool Complete() const { return plant && seed && fruit; }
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

    /// Plants, seeds and loose fruits in a grid, every slot holding a half-grown fruit; the number of
    /// fruits made (slot fruits and loose ones).
    size_t Grow(const GardenCatalogue& catalogue) {
        Transform* root = save->root.Get();
        std::vector<FruitPlantSpawner*> spawners;
        for (int i = 0; i < kPlants; ++i) {
            const Vec3 at(2.0f * static_cast<float>(i % 40), 0.2f, 2.0f * static_cast<float>(i / 40));
            GameObject* go = Instantiate(*catalogue.plant, at, Quat::identity, root);
            spawners.push_back(go->GetComponent<FruitPlantSpawner>());
        }
        for (int i = 0; i < kSeeds; ++i) {
            const Vec3 at(1.0f + 2.0f * static_cast<float>(i % 40), 0.2f, 1.0f + 2.0f * static_cast<float>(i / 40));
            Instantiate(*catalogue.seed, at, Quat::identity, root);
        }
        for (int i = 0; i < kLooseFruits; ++i) {
            const Vec3 at(1.0f + 2.0f * static_cast<float>(i % 20), 0.2f, 60.0f + 2.0f * static_cast<float>(i / 20));
            FruitGrowth* f = Instantiate(*catalogue.fruit, at, Quat::identity, root)->GetComponent<FruitGrowth>();
            f->SetWeight(1.0f);
            f->SetGrowDuration(1000.0f);
            f->SetTimer(static_cast<float>(i));
        }
        rt->Step(2);  // everything starts; the save system finds nothing and loads an empty store
        size_t made = kLooseFruits;
        for (FruitPlantSpawner* s : spawners) {
            s->InitStatesIfNeeded();
            for (int j = 0; j < static_cast<int>(s->slots.size()); ++j) {
                const float jf = static_cast<float>(j);
                made += s->SpawnFruit(j, 100.0f + jf, 0.6f + 0.1f * jf) ? 1 : 0;
            }
        }
        rt->Step(2);
        Physics::SyncTransforms();
        return made;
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
        if (!catalogue.Complete()) return;
        GardenRun run(folder.path, catalogue);
        fruits = run.Grow(catalogue);
        run.save->Save();
        bytes = settings.GetString(SaveSystem::SAVE_KEY).size();
    }
    GardenCatalogue catalogue;
    BenchFolder folder;
    size_t fruits = 0;  // slot fruits and loose ones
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
    if (!catalogue.Complete()) {
        state.SkipWithError("the catalogue lacks the garden's templates");
        return;
    }
    {
        GardenRun run(folder.path, catalogue);
        for (int i = 0; i < seeds; ++i) {
            const Vec3 at = stacked ? Vec3(5.0f, 0.2f, 5.0f)
                                    : Vec3(0.5f * static_cast<float>(i % 100), 0.2f, 0.5f * static_cast<float>(i / 100));
            Instantiate(*catalogue.seed, at, Quat::identity, run.save->root.Get());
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
BENCHMARK(BM_SeedRestore)->Args({10000, 0})->Args({10000, 1})->Args({20000, 0})->Args({20000, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

// The frames after the load of a garden left for an hour: every slot's countdown has run out, so
// every slot's stored fruit comes back (8,000 fruits), and the 500 seeds have come up into plants
// whose slots fill too (4,000 more). Timed: the worst frame after the load's own, until every slot
// of every plant holds its fruit. Counters: the frames that took, the fruits made, and the first
// frame after the load alone. Argument 1: every slot fruit was picked before the garden was left, so
// the slots are stored empty and come due during the absence instead of holding their fruit.
void BM_SlotRefillFrame(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    const bool emptied = state.range(0) != 0;
    Samples samples(state);
    int framesToFull = 0;
    size_t fruits = 0;
    std::vector<double> firstFrames;
    for (auto _ : state) {
        // A copy of the stored garden: the run saves it an hour later, which the others must not see.
        BenchFolder copy;
        std::filesystem::copy(g.folder.path, copy.path, std::filesystem::copy_options::recursive |
                                                            std::filesystem::copy_options::overwrite_existing);
        if (emptied) {
            GardenRun picker(copy.path, g.catalogue);
            picker.rt->Step(kSlotsFilledFrames);
            GameObject& root = picker.save->root->gameObject();
            for (FruitPlantSpawner* plant : root.GetComponentsInChildren<FruitPlantSpawner>()) {
                for (SlotState& slot : plant->states) {
                    if (FruitGrowth* fruit = slot.instance.Get()) Destroy(fruit->gameObject());
                }
            }
            picker.rt->Step();  // the picked fruits gone, the slots counting down
            picker.save->Save();
            picker.rt->Step();  // committed
        }
        ManualUtcClock clock(Device::UtcNow() + std::chrono::hours(1));
        Device::SetUtcClock(&clock);
        GardenRun run(copy.path, g.catalogue);
        run.rt->Step();  // the load
        auto full = [&] {
            fruits = 0;
            for (const FruitPlantSpawner* plant : run.save->root->gameObject().GetComponentsInChildren<FruitPlantSpawner>()) {
                for (const SlotState& slot : plant->states) {
                    if (!slot.instance) return false;
                    ++fruits;
                }
            }
            return fruits > 0;
        };
        double worst = 0.0;
        int frames = 0;
        bool done = false;
        while (frames < 300 && !done) {
            const auto start = Clock::now();
            run.rt->Step();
            const double took = std::chrono::duration<double>(Clock::now() - start).count();
            if (frames == 0) firstFrames.push_back(took);
            worst = std::max(worst, took);
            ++frames;
            done = full();
        }
        Device::SetUtcClock(nullptr);
        if (!done) {
            state.SkipWithError("the slot fruits did not all come back");
            break;
        }
        framesToFull = frames;
        samples.Add(worst);
    }
    state.counters["frames_to_full"] = framesToFull;
    state.counters["slot_fruits"] = static_cast<double>(fruits);
    if (!firstFrames.empty()) {
        std::sort(firstFrames.begin(), firstFrames.end());
        state.counters["first_frame_ms"] = firstFrames[firstFrames.size() / 2] * 1e3;
    }
}
BENCHMARK(BM_SlotRefillFrame)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One whole frame of the loaded garden: growth of every seed and fruit, the slot countdowns, the
// collect button's search when its interval comes round, and the engine's own frame work.
void BM_GardenFrame(benchmark::State& state) {
    StoredGarden& g = Stored();
    LogCapture quiet(true);
    GardenRun run(g.folder.path, g.catalogue);
    run.rt->Step(kSlotsFilledFrames);  // loaded, and the slot fruits back after their countdown
    const size_t fruits = run.save->root->gameObject().GetComponentsInChildren<FruitGrowth>().size();
    if (fruits != g.fruits || fruits == 0) {
        state.SkipWithError(("slot fruits missing: " + std::to_string(fruits) + " of " + std::to_string(g.fruits)).c_str());
    }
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
