// A fresh world per test with helpers to lay out ground, blocks and walkers.
#pragma once

#include "platform/core/Engine.h"
#include "platform/navigation/Navigation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace verdant::test {

class NavTest : public ::testing::Test {
protected:
    NavTest() { world.MakeCurrent(); }

    /// Runs n frames of dt seconds each.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) world.RunFrame(dt);
    }

    NavigationWorld& Nav() { return world.GetOrAddService<NavigationWorld>(); }

    /// A walkable box centred at position (its top at position.y + size.y / 2).
    GameObject& Ground(Vec3 position, Vec3 size, Transform* parent = nullptr) {
        GameObject& go = world.CreateObject("Ground", parent);
        go.transform().SetLocalPosition(position);
        auto& w = go.AddComponent<NavMeshWalkable>();
        w.size = size;
        return go;
    }

    /// The usual test garden: 30 x 30 m of ground whose top is at y = 0.
    GameObject& Garden(float side = 30.0f) { return Ground(Vec3(0.0f, -0.1f, 0.0f), Vec3(side, 0.2f, side)); }

    /// An obstacle box centred at position.
    GameObject& Block(Vec3 position, Vec3 size, Transform* parent = nullptr) {
        GameObject& go = world.CreateObject("Block", parent);
        go.transform().SetLocalPosition(position);
        auto& o = go.AddComponent<NavMeshObstacle>();
        o.size = size;
        return go;
    }

    NavMeshAgent& Walker(Vec3 position) {
        GameObject& go = world.CreateObject("Walker");
        go.transform().SetPosition(position);
        return go.AddComponent<NavMeshAgent>();
    }

    /// Runs frames until the agent stands (or maxSeconds pass); returns the seconds it took.
    template <class EachFrame>
    double WalkUntilStopped(NavMeshAgent& agent, double maxSeconds, EachFrame&& each) {
        const double dt = 1.0 / 60.0;
        double t = 0.0;
        int still = 0;
        while (t < maxSeconds) {
            world.RunFrame(dt);
            t += dt;
            each(agent.transform().position());
            still = agent.velocity().SqrMagnitude() == 0.0f ? still + 1 : 0;
            if (still >= 3) break;
        }
        return t;
    }

    World world;
    LogCapture log{true};
};

/// True when p lies inside the box (centre, size) grown by margin on every side.
inline bool InsideBox(Vec3 p, Vec3 center, Vec3 size, float margin = 0.0f) {
    return std::abs(p.x - center.x) < size.x / 2 + margin && std::abs(p.y - center.y) < size.y / 2 + margin &&
           std::abs(p.z - center.z) < size.z / 2 + margin;
}

/// Horizontal distance from p to an axis-aligned box footprint (0 inside).
inline float FootprintDistance(Vec3 p, Vec3 center, Vec3 size) {
    const float dx = std::max(0.0f, std::abs(p.x - center.x) - size.x / 2);
    const float dz = std::max(0.0f, std::abs(p.z - center.z) - size.z / 2);
    return std::sqrt(dx * dx + dz * dz);
}

inline float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

/// Heading of a rotation's forward axis in degrees, 0 along +z, 90 along +x.
inline float Yaw(Quat q) {
    const Vec3 f = q * Vec3::forward;
    return std::atan2(f.x, f.z) * kRad2Deg;
}

}  // namespace verdant::test
