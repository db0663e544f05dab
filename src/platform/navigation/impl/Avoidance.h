// src/platform/navigation/impl/Avoidance.h
// Private to the navigation module: how agents keep clear of each other and of the bodies (the
// player). Each step, an agent that walks and has someone within reach picks its velocity among
// those that stay clear of the others' circles (as they move now) and of the walls near it, close to
// the velocity its path asks for; Detour's obstacle avoidance samples the choices. After everyone
// moved, circles that still overlap are pushed apart along the surface: two agents share the push,
// an agent and a body give it all to the agent.
#pragma once

#include "platform/math/Math.h"

#include <DetourObstacleAvoidance.h>

#include <memory>
#include <vector>

namespace verdant::detail {

class AgentMotion;
class Surface;

/// A circle taking part in one step's avoidance.
struct Mover {
    AgentMotion* motion = nullptr;  // null for a body: it is avoided but never moved
    Vec3 position;                  // a body's; an agent's is read from its motion
    Vec3 velocity;                  // a body's; an agent's is read from its motion
    float radius = 0.4f;
    float acceleration = 8.0f;      // how fast its velocity may change, metres per second squared
    bool avoids = true;             // steers and yields (off: walks its path straight, others go round it)
};

/// The avoidance step of one navigation world.
class Avoidance {
public:
    /// How far around an agent others count, in its own radii.
    static constexpr float kRangeInRadii = 12.0f;
    /// Most neighbours and wall pieces looked at per agent.
    static constexpr int kMaxNeighbours = 8;
    static constexpr int kMaxWalls = 8;

    Avoidance();
    ~Avoidance();
    Avoidance(const Avoidance&) = delete;
    Avoidance& operator=(const Avoidance&) = delete;

    /// Sets steered and steerVelocity of each walking agent that has someone within reach.
    void Steer(const std::vector<Mover>& movers, Surface& surface, float dt);
    /// Pushes overlapping circles apart along the surface (agents only).
    void Separate(const std::vector<Mover>& movers, Surface& surface);

private:
    /// Orders the circles along x, so that those near one are found by a short sweep.
    void Sort(const std::vector<Mover>& movers);
    /// Calls f(j) for every other counted circle whose centre lies within reach of circle i along x
    /// (a superset of those within reach); Sort must have run since the circles last moved far.
    template <class F>
    void ForEachWithin(const std::vector<Mover>& movers, size_t i, float reach, F&& f) const;

    struct QueryDeleter {
        void operator()(dtObstacleAvoidanceQuery* q) const;
    };
    std::unique_ptr<dtObstacleAvoidanceQuery, QueryDeleter> query;
    dtObstacleAvoidanceParams params{};
    struct Near {
        float distance;
        size_t index;
    };
    std::vector<Near> near;
    std::vector<size_t> order;  // movers by x
    std::vector<size_t> rank;   // each mover's place in order
    float widest = 0.0f;        // largest radius among the movers
    std::vector<Vec3> pushes;
};

}  // namespace verdant::detail
