// Cost of the physics layer in a garden-sized scene: 10,000 static colliders (boxes, spheres and
// capsules on a 3 m grid over a 300 m ground), queried and stepped as the game does it.
//
// Reference: the same scene in plain Bullet on the development machine measured a closest-hit ray at
// 2.3 us, a radius-2 sphere overlap at 4.0 us, and a step at 0.49 ms (0.14 ms with the static
// colliders kept asleep). Our layer should stay within 1.5x of those.
//
// The query benchmarks run 1,000 queries per iteration: their time per iteration in ms is the time
// per query in us (also given as the per_query counter).
#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <vector>

namespace verdant {
namespace {

constexpr int kQueries = 1000;

/// The scene, built once per benchmark run.
struct Garden {
    World world;
    PhysicsWorld* physics = nullptr;
    std::vector<Ray> rays;
    std::vector<Vec3> spots;
    std::vector<Rigidbody*> bodies;

    explicit Garden(int dynamicBodies) {
        world.MakeCurrent();
        world.clock().fixedDeltaTime = 0.02f;
        physics = &world.GetOrAddService<PhysicsWorld>();
        GameObject& ground = GameObject::Create("Ground");
        ground.transform().SetPosition(Vec3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().SetSize(Vec3(400, 1, 400));
        for (int i = 0; i < 100; ++i) {
            for (int j = 0; j < 100; ++j) {
                GameObject& go = GameObject::Create("Prop");
                go.transform().SetPosition(Vec3(i * 3.0f - 150.0f, 0.5f, j * 3.0f - 150.0f));
                switch ((i + j) % 3) {
                    case 0: go.AddComponent<BoxCollider>(); break;
                    case 1: go.AddComponent<SphereCollider>(); break;
                    default: {
                        auto& c = go.AddComponent<CapsuleCollider>();
                        c.SetRadius(0.3f);
                        c.SetHeight(1.6f);
                    }
                }
            }
        }
        // Players and rolling fruit: bodies that never sleep, moving between the props.
        for (int k = 0; k < dynamicBodies; ++k) {
            GameObject& go = GameObject::Create("Roller");
            go.transform().SetPosition(Vec3(k * 3.0f - 148.5f, 0.5f, -148.5f));
            go.AddComponent<SphereCollider>().SetRadius(0.4f);
            auto& rb = go.AddComponent<Rigidbody>();
            rb.SetSleepThreshold(0.0f);
            rb.SetVelocity(Vec3(0, 0, 2));
            bodies.push_back(&rb);
        }
        std::mt19937 rng(1);
        std::uniform_real_distribution<float> u(-150.0f, 150.0f);
        for (int q = 0; q < kQueries; ++q) {
            Vec3 from(u(rng), 5.0f, u(rng));
            rays.emplace_back(from, Vec3(u(rng) * 0.1f, -100.0f, u(rng) * 0.1f));
            spots.emplace_back(from.x, 0.5f, from.z);
        }
        world.RunFrame(0.02);  // the first step syncs every new collider once
    }
};

void PerQuery(benchmark::State& state) {
    state.counters["per_query"] =
        benchmark::Counter(static_cast<double>(kQueries), benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

void BM_Raycast(benchmark::State& state) {
    Garden g(0);
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : g.rays) {
            RaycastHit hit;
            hits += Physics::Raycast(r, hit, 100.0f);
        }
    }
    benchmark::DoNotOptimize(hits);
    PerQuery(state);
}
BENCHMARK(BM_Raycast)->Unit(benchmark::kMillisecond);

void BM_RaycastEndless(benchmark::State& state) {
    Garden g(0);
    int hits = 0;
    for (auto _ : state) {
        for (const Ray& r : g.rays) {
            RaycastHit hit;
            hits += Physics::Raycast(r, hit);  // kInfinity: cut to the scene's bounds
        }
    }
    benchmark::DoNotOptimize(hits);
    PerQuery(state);
}
BENCHMARK(BM_RaycastEndless)->Unit(benchmark::kMillisecond);

void BM_OverlapSphere(benchmark::State& state) {
    Garden g(0);
    std::array<Collider*, 30> buffer{};  // the collect button's buffer
    int found = 0;
    for (auto _ : state) {
        for (const Vec3& p : g.spots) found += Physics::OverlapSphereNonAlloc(p, 2.0f, buffer);
    }
    benchmark::DoNotOptimize(found);
    PerQuery(state);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations() * kQueries);
}
BENCHMARK(BM_OverlapSphere)->Unit(benchmark::kMillisecond);

void BM_SphereCast(benchmark::State& state) {
    Garden g(0);
    int hits = 0;
    for (auto _ : state) {
        for (const Vec3& p : g.spots) {
            RaycastHit hit;
            hits += Physics::SphereCast(Ray(p + Vec3(0, 1, 0), Vec3::back), 0.3f, hit, 6.0f);  // a camera check
        }
    }
    benchmark::DoNotOptimize(hits);
    PerQuery(state);
}
BENCHMARK(BM_SphereCast)->Unit(benchmark::kMillisecond);

/// One physics step among the 10,000 statics, with range(0) dynamic bodies.
void BM_Step(benchmark::State& state) {
    Garden g(static_cast<int>(state.range(0)));
    for (auto _ : state) g.physics->OnPhysicsStep(0.02f);
    state.counters["statics"] = g.physics->staticColliderCount();
    state.counters["bodies"] = g.physics->bodyCount();
}
BENCHMARK(BM_Step)->Arg(0)->Arg(8)->Unit(benchmark::kMillisecond);

/// A scene load: 10,000 colliders join, then the first step syncs them and rebuilds the broadphase tree.
void BM_LoadGarden(benchmark::State& state) {
    for (auto _ : state) {
        Garden g(0);
        benchmark::DoNotOptimize(g.physics);
    }
}
BENCHMARK(BM_LoadGarden)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The part of a step that looks for moved static colliders (nothing moved).
void BM_SyncWalk(benchmark::State& state) {
    Garden g(0);
    for (auto _ : state) g.physics->SyncTransforms();
}
BENCHMARK(BM_SyncWalk)->Unit(benchmark::kMicrosecond);

/// A step in which ten static props were moved by game code.
void BM_StepWithMovedProps(benchmark::State& state) {
    Garden g(8);
    std::vector<Transform*> props;
    for (Transform* t : g.world.Roots()) {
        if (t->gameObject().name() == "Prop" && props.size() < 10) props.push_back(t);
    }
    float lift = 0.0f;
    for (auto _ : state) {
        lift = lift > 0.5f ? 0.0f : lift + 0.01f;
        for (Transform* t : props) t->SetLocalPosition(Vec3(t->localPosition().x, 0.5f + lift, t->localPosition().z));
        g.physics->OnPhysicsStep(0.02f);
    }
}
BENCHMARK(BM_StepWithMovedProps)->Unit(benchmark::kMillisecond);

/// Walks its body along z with MovePosition in every physics step, as the player's controller does.
class BenchWalker : public Component {
public:
    Rigidbody* rb = nullptr;
    void FixedUpdate() override { rb->MovePosition(rb->position() + Vec3::forward * Time::deltaTime()); }
};

/// 100 walking bodies (each with a child object, as the player has its model), interpolated or not.
struct Walkers {
    World world;
    PhysicsWorld* physics = nullptr;

    explicit Walkers(bool smooth) {
        world.MakeCurrent();
        world.clock().fixedDeltaTime = 0.02f;
        physics = &world.GetOrAddService<PhysicsWorld>();
        for (int i = 0; i < 100; ++i) {
            GameObject& go = GameObject::Create("Walker");
            go.transform().SetPosition(Vec3((i % 10) * 3.0f, 1.0f, (i / 10) * 3.0f));
            go.AddComponent<CapsuleCollider>();
            GameObject::Create("Model", &go.transform());
            auto& rb = go.AddComponent<Rigidbody>();
            rb.SetUseGravity(false);
            rb.SetFreezeRotation(true);
            rb.SetSleepThreshold(0.0f);
            if (smooth) rb.SetInterpolation(RigidbodyInterpolation::Interpolate);
            go.AddComponent<BenchWalker>().rb = &rb;
        }
        world.RunFrame(1.0 / 60.0);
    }
};

/// A whole 60 Hz frame (5 frames in 6 carry a physics step) with 100 walking bodies; range(0) 1: interpolated.
void BM_FrameWithWalkers(benchmark::State& state) {
    Walkers w(state.range(0) != 0);
    for (auto _ : state) w.world.RunFrame(1.0 / 60.0);
    state.counters["interpolated"] = static_cast<double>(state.range(0) != 0);
}
BENCHMARK(BM_FrameWithWalkers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// What interpolation adds to each frame for 100 bodies: the simulated poses at the frame's start, the blend after the steps.
void BM_InterpolationPasses(benchmark::State& state) {
    Walkers w(true);
    w.world.RunFrame(1.0 / 60.0);  // a blend between two different poses
    for (auto _ : state) {
        w.physics->OnFrameBegin();
        w.physics->OnPointer();
    }
}
BENCHMARK(BM_InterpolationPasses)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace verdant
