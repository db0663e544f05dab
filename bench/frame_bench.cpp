// Per-frame cost of the main loop: N components with an Update call and M routines that wait.
#include "platform/core/Engine.h"

#include <benchmark/benchmark.h>

namespace verdant {
namespace {

/// A component with a little per-frame work, like a growing fruit advancing its timer.
class Grower : public Component {
public:
    float timer = 0.0f;
    void Update() override { timer += Time::deltaTime(); }
};

/// A component that only waits, like a bot between activities.
class Waiter : public Component {
public:
    void Start() override { StartCoroutine(Loop()); }
    Routine Loop() {
        for (;;) co_await WaitSeconds(3600.0f);
    }
};

void BM_Frame(benchmark::State& state) {
    const int updaters = static_cast<int>(state.range(0));
    const int waiters = static_cast<int>(state.range(1));
    World world;
    world.MakeCurrent();
    for (int i = 0; i < updaters; ++i) {
        GameObject& go = GameObject::Create("Grower");
        go.AddComponent<Grower>();
    }
    for (int i = 0; i < waiters; ++i) GameObject::Create("Waiter").AddComponent<Waiter>();
    world.RunFrame(1.0 / 60.0);  // starts everything
    for (auto _ : state) world.RunFrame(1.0 / 60.0);
    state.counters["components"] = updaters;
    state.counters["routines"] = world.routines().RunningCount();
}
BENCHMARK(BM_Frame)->Args({10000, 1000})->Args({1000, 100})->Unit(benchmark::kMicrosecond);

/// A harvest-sized burst: make and remove 30 objects with components in one frame.
void BM_InstantiateAndDestroy(benchmark::State& state) {
    World world;
    world.MakeCurrent();
    Template fruit("Fruit", [](GameObject& root) {
        root.AddComponent<Grower>();
        root.AddChild("Model").AddComponent<Grower>();
    });
    std::vector<GameObject*> made;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) made.push_back(Instantiate(fruit, Vec3::zero, Quat::identity));
        for (GameObject* g : made) Destroy(g);
        made.clear();
        world.RunFrame(1.0 / 60.0);
    }
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace verdant
