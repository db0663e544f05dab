// src/platform/navigation/NavigationWorld.h
// The navigation service of one world: it keeps the walkable surface and the path-finding state,
// knows every walkable, obstacle and agent that is enabled, rebuilds the surface when it is needed
// and stale, and walks the agents once per frame in its animation step (after Update, before
// LateUpdate). Found or made with world.GetOrAddService<NavigationWorld>(); game code usually goes
// through NavMesh:: and NavMeshAgent instead.
#pragma once

#include "platform/core/EngineService.h"
#include "platform/math/Math.h"
#include "platform/navigation/NavMesh.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace verdant {

class World;
class NavMeshAgent;
class NavMeshWalkable;
class NavMeshObstacle;
class NavMeshBody;
namespace detail {
class Surface;
class Avoidance;
struct Mover;
}

/// The walkable surface of a world and the agents walking on it.
class NavigationWorld : public EngineService {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    /// How the surface is made; changes apply at the next build.
    NavMeshSettings settings;

    /// Rebuilds the surface now from the enabled walkables and obstacles; false when nothing is walkable.
    /// Only the tiles near markers that came, went, moved or changed size are made again.
    bool Build();
    /// Drops the surface; the next use builds it whole.
    void Clear();
    /// Builds the surface if it was never built or its sources changed since; true when a surface exists.
    bool EnsureBuilt();
    /// True when a surface exists (it may be stale).
    bool HasSurface() const;
    /// Nearest surface point within maxDistance of source (builds the surface when needed).
    bool SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance);

    /// Polygons of the current surface (0 without one).
    int polygonCount() const;
    /// Wall-clock milliseconds the last build took.
    double lastBuildMilliseconds() const { return buildMilliseconds; }
    /// Counts builds that replaced the surface; agents use it to notice a new surface.
    uint64_t surfaceVersion() const { return version; }
    /// Agents enabled in this world, in the order they are walked.
    const std::vector<NavMeshAgent*>& agents() const { return agentList; }
    /// Bodies the agents keep clear of, enabled in this world.
    const std::vector<NavMeshBody*>& bodies() const { return bodyList; }

    /// Walks every enabled agent by the frame's time, each keeping clear of the others and the bodies.
    void OnAnimate(float deltaTime) override;

private:
    friend class NavMeshAgent;
    friend class NavMeshWalkable;
    friend class NavMeshObstacle;
    friend class NavMeshBody;

    void Add(NavMeshWalkable& w);
    void Remove(NavMeshWalkable& w);
    void Add(NavMeshObstacle& o);
    void Remove(NavMeshObstacle& o);
    void Add(NavMeshAgent& a);
    void Remove(NavMeshAgent& a);
    void Add(NavMeshBody& b);
    void Remove(NavMeshBody& b);
    detail::Surface& surface() { return *surfaceState; }

    World& home;
    std::unique_ptr<detail::Surface> surfaceState;
    std::vector<NavMeshWalkable*> walkables;
    std::vector<NavMeshObstacle*> obstacles;
    std::vector<NavMeshAgent*> agentList;
    std::vector<NavMeshBody*> bodyList;
    std::unique_ptr<detail::Avoidance> avoidance;
    std::vector<detail::Mover> movers;  // this step's circles: agents, then bodies
    bool stale = true;
    double buildMilliseconds = 0.0;
    uint64_t version = 0;
};

}  // namespace verdant
