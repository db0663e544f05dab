// What saving costs the frame it happens in: the garden (925 KB of JSON) rewritten whole, the
// coin balance changed, nothing changed, and the per-frame read of the balance. Flush times are
// taken one by one, so the counters give the median and p99 that a player would feel.
#include "platform/settings/SettingsStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using verdant::SettingsStore;
using Clock = std::chrono::steady_clock;

constexpr size_t kGardenBytes = 925 * 1024;
// Flushes between checkpoints, as the runtime would checkpoint when the game idles.
constexpr int kFlushesPerCheckpoint = 16;

class BenchFolder {
public:
    BenchFolder() {
        char pattern[] = "/tmp/verdant-settings-bench-XXXXXX";
        if (mkdtemp(pattern)) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

// Garden-like JSON that differs from the other seed at every position, so each save rewrites
// every page (SQLite skips pages whose bytes did not change).
std::string Garden(int seed) {
    std::string text = "{\"beds\":[";
    for (int i = 0; text.size() < kGardenBytes; ++i) {
        text += "{\"id\":" + std::to_string(i * 3 + seed) + ",\"plant\":\"rose\",\"water\":0." +
                std::to_string((i + seed) % 10) + "},";
    }
    text.resize(kGardenBytes);
    return text;
}

void FillLikeAProfile(SettingsStore& store) {
    store.SetString("garden", Garden(0));
    store.SetString("inventory", Garden(5));
    for (int i = 0; i < 40; ++i) store.SetInt("flag." + std::to_string(i), i);
    store.SetInt("coins", 100);
    store.Flush();
    store.Checkpoint();
}

void ReportPercentiles(benchmark::State& state, std::vector<double>& seconds) {
    if (seconds.empty()) return;
    std::sort(seconds.begin(), seconds.end());
    auto at = [&](double q) { return seconds[static_cast<size_t>(q * static_cast<double>(seconds.size() - 1))] * 1e3; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = seconds.back() * 1e3;
}

// Times `measured` alone per iteration; `prepare` runs untimed before it.
template <typename Prepare, typename Measured>
void TimeEach(benchmark::State& state, Prepare prepare, Measured measured) {
    std::vector<double> samples;
    for (auto _ : state) {
        prepare();
        const auto start = Clock::now();
        measured();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(elapsed);
        samples.push_back(elapsed);
    }
    ReportPercentiles(state, samples);
}

void BM_FlushGarden(benchmark::State& state) {
    BenchFolder folder;
    SettingsStore store;
    store.Open(folder.path);
    FillLikeAProfile(store);
    const std::string gardens[2] = {Garden(1), Garden(2)};
    int n = 0;
    TimeEach(
        state,
        [&] {
            if (n % kFlushesPerCheckpoint == 0) store.Checkpoint();
            store.SetString("garden", gardens[n++ % 2]);
        },
        [&] {
            if (!store.Flush()) state.SkipWithError("flush failed");
        });
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kGardenBytes));
}
BENCHMARK(BM_FlushGarden)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(400)->Repetitions(3);

void BM_FlushOneInt(benchmark::State& state) {
    BenchFolder folder;
    SettingsStore store;
    store.Open(folder.path);
    FillLikeAProfile(store);
    int coins = 0;
    TimeEach(
        state,
        [&] {
            if (coins % 1000 == 0) store.Checkpoint();
            store.SetInt("coins", ++coins);
        },
        [&] {
            if (!store.Flush()) state.SkipWithError("flush failed");
        });
}
BENCHMARK(BM_FlushOneInt)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(5000)->Repetitions(3);

// What a Checkpoint at a pause costs after a garden save.
void BM_CheckpointAfterGardenFlush(benchmark::State& state) {
    BenchFolder folder;
    SettingsStore store;
    store.Open(folder.path);
    FillLikeAProfile(store);
    const std::string gardens[2] = {Garden(1), Garden(2)};
    int n = 0;
    TimeEach(
        state,
        [&] {
            store.SetString("garden", gardens[n++ % 2]);
            store.Flush();
        },
        [&] { store.Checkpoint(); });
}
BENCHMARK(BM_CheckpointAfterGardenFlush)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_FlushNothingPending(benchmark::State& state) {
    BenchFolder folder;
    SettingsStore store;
    store.Open(folder.path);
    FillLikeAProfile(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.Flush());
}
BENCHMARK(BM_FlushNothingPending);

void BM_GetInt(benchmark::State& state) {
    BenchFolder folder;
    SettingsStore store;
    store.Open(folder.path);
    FillLikeAProfile(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("coins"));
}
BENCHMARK(BM_GetInt);

}  // namespace
