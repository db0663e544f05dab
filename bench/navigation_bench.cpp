// Navigation costs: building the walkable surface of a garden, one frame of bots walking on it,
// and the single queries bots make.
#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace verdant {
namespace {

/// Repeatable numbers for laying out gardens.
class Lcg {
public:
    // Equal seeds give equal sequences, which lets separate runs be compared on the same layout.
    explicit Lcg(uint32_t seed) : state(seed) {}
    float Next01() {
        // The arithmetic wraps modulo 2^32, which is well defined for unsigned integers. Seed 1
        // becomes 1664525 + 1013904223 = 1015568748.
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random ones in such a generator, and keeps 24, which a
        // float holds exactly. The result is therefore at least 0 and below 1: 1015568748 >> 8 is
        // 3967065, and divided by 2^24 that is about 0.2365.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }

private:
    uint32_t state;
};

/// Ground of side x side metres with blocks (shops, planters, fences) spread over it.
void MakeGarden(World& world, float side, int blocks, uint32_t seed = 7) {
    GameObject& ground = world.CreateObject("Ground");
    // Half the 0.2 m thickness below zero, so the top of the ground lies at y = 0, where the
    // blocks and bots are placed.
    ground.transform().SetPosition(Vec3(0.0f, -0.1f, 0.0f));
    ground.AddComponent<NavMeshWalkable>().size = Vec3(side, 0.2f, side);
    Lcg rng(seed);
    // Keeps block centres away from the edge by 5% of the side, 5 m for a side of 100. The largest
    // block, 6 x 6 m, reaches 4.24 m from its centre when turned, so it stays on the ground for
    // sides of about 85 m or more.
    const float reach = side * 0.45f;
    for (int i = 0; i < blocks; ++i) {
        GameObject& go = world.CreateObject("Block");
        const Vec3 size(rng.Range(1.0f, 6.0f), rng.Range(0.5f, 3.0f), rng.Range(1.0f, 6.0f));
        // Half its own height up, so the block stands on the ground.
        go.transform().SetPosition(Vec3(rng.Range(-reach, reach), size.y / 2, rng.Range(-reach, reach)));
        go.transform().SetEulerAngles(Vec3(0.0f, rng.Range(0.0f, 90.0f), 0.0f));
        go.AddComponent<NavMeshObstacle>().size = size;
    }
}

void BM_BuildSurface(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    const int blocks = static_cast<int>(state.range(1));
    World world;
    world.MakeCurrent();
    LogCapture quiet(true);
    // The default seed gives the same layout for equal side and block counts, so rows that differ
    // in tile size alone can be compared.
    MakeGarden(world, side, blocks);
    NavigationWorld& nav = world.GetOrAddService<NavigationWorld>();
    nav.settings.tileSize = static_cast<float>(state.range(2));
    for (auto _ : state) {
        // Without this, later passes would find the surface already built with nothing moved, and
        // would not measure a full build.
        nav.Clear();
        benchmark::DoNotOptimize(nav.Build());
    }
    state.counters["polygons"] = nav.polygonCount();
}
// side (m), blocks, tile size (m; 0 = one piece)
BENCHMARK(BM_BuildSurface)
    ->Args({100, 30, 0})
    ->Args({100, 30, 16})
    ->Args({200, 120, 0})
    ->Args({200, 120, 16})
    ->Unit(benchmark::kMillisecond);

/// A planter moved by the player: only the tiles around its old and new place are made again.
void BM_RebuildAfterMove(benchmark::State& state) {
    const float side = static_cast<float>(state.range(0));
    World world;
    world.MakeCurrent();
    LogCapture quiet(true);
    MakeGarden(world, side, static_cast<int>(state.range(1)));
    NavigationWorld& nav = world.GetOrAddService<NavigationWorld>();
    nav.settings.tileSize = static_cast<float>(state.range(2));
    // The first full build is done untimed, so the loop measures the rebuilds after a move.
    nav.Build();
    GameObject& planter = world.CreateObject("Planter");
    planter.AddComponent<NavMeshObstacle>().size = Vec3(2.0f, 0.6f, 1.0f);
    float x = 0.0f;
    for (auto _ : state) {
        // Steps through 1.5, 3 and so on to 10.5, then back to 0: eight places in turn. The
        // planter moves in every pass, so each Build has a change to take in.
        x = x > 10.0f ? 0.0f : x + 1.5f;
        planter.transform().SetPosition(Vec3(x, 0.3f, 5.0f));
        benchmark::DoNotOptimize(nav.Build());
    }
}
// side (m), blocks, tile size (m; 0 = one piece)
BENCHMARK(BM_RebuildAfterMove)
    ->Args({100, 30, 0})
    ->Args({100, 30, 16})
    ->Args({100, 30, 32})
    ->Args({200, 120, 16})
    ->Unit(benchmark::kMillisecond);

/// A bot that walks to one spot after another, as the game's fake players do.
class Wanderer : public Component {
public:
    // Set in Start from the same object and used unchecked in Update, so a Wanderer needs a
    // NavMeshAgent beside it.
    NavMeshAgent* agent = nullptr;
    Lcg rng{1};
    float reach = 40.0f;
    void Start() override {
        agent = GetComponent<NavMeshAgent>();
        PickSpot();
    }
    void Update() override {
        // The pending test comes first, so the distance is judged only once the path to the latest
        // spot is there. Otherwise a bot could pick again before it had set out.
        if (!agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance) PickSpot();
    }
    void PickSpot() { agent->SetDestination(Vec3(rng.Range(-reach, reach), 0.0f, rng.Range(-reach, reach))); }
};

void BM_AgentsFrame(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    World world;
    world.MakeCurrent();
    LogCapture quiet(true);
    MakeGarden(world, 100.0f, 30);
    Lcg rng(99);
    for (int i = 0; i < agents; ++i) {
        GameObject& go = world.CreateObject("Bot");
        go.transform().SetPosition(Vec3(rng.Range(-45.0f, 45.0f), 0.0f, rng.Range(-45.0f, 45.0f)));
        go.AddComponent<NavMeshAgent>().stoppingDistance = 0.5f;
        // Replaces the default seed before the first frame runs Start, so each bot draws its own
        // spots. With the shared default they would all head for the same ones.
        go.AddComponent<Wanderer>().rng = Lcg(static_cast<uint32_t>(1000 + i));
    }
    // Ten untimed frames keep the one-time work of starting up out of the measurement.
    for (int i = 0; i < 10; ++i) world.RunFrame(1.0 / 60.0);  // surface built, everyone walking
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
    int walking = 0;
    for (NavMeshAgent* a : world.GetOrAddService<NavigationWorld>().agents()) {
        // Adds 1 for each agent with a velocity other than zero after the last frame, which shows
        // how much of the crowd the timed frames were really moving.
        walking += a->velocity().SqrMagnitude() > 0.0f;
    }
    state.counters["walking"] = walking;
}
BENCHMARK(BM_AgentsFrame)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_SetDestination(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    LogCapture quiet(true);
    MakeGarden(world, 100.0f, 30);
    NavMeshAgent& agent = world.CreateObject("Bot").AddComponent<NavMeshAgent>();
    agent.Warp(Vec3(-45.0f, 0.0f, -45.0f));
    Lcg rng(5);
    // No frame runs in this loop, so the agent is not stepped along and each request starts from
    // the corner it was warped to. The targets lie along the opposite side, 90 m away in z. Work
    // that waits for a frame is not in this time.
    for (auto _ : state) benchmark::DoNotOptimize(agent.SetDestination(Vec3(rng.Range(-45.0f, 45.0f), 0.0f, 45.0f)));
}
BENCHMARK(BM_SetDestination)->Unit(benchmark::kMicrosecond);

void BM_SamplePosition(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    LogCapture quiet(true);
    MakeGarden(world, 100.0f, 30);
    // The surface must exist before the queries, and building it here keeps it out of the timing.
    NavMesh::Build();
    Lcg rng(3);
    NavMeshHit hit;
    for (auto _ : state) {
        // The points lie 1 m above the ground's top and cover its full width, including places
        // taken by blocks. The outcome is not checked, so the time is an average over whatever the
        // queries find.
        benchmark::DoNotOptimize(
            NavMesh::SamplePosition(Vec3(rng.Range(-50.0f, 50.0f), 1.0f, rng.Range(-50.0f, 50.0f)), hit, 2.0f));
    }
}
BENCHMARK(BM_SamplePosition)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace verdant
