/*
 * Turns the registered walkables and obstacles into world-space boxes, has the surface built from
 * them, and moves the agents over it once per frame. Adding or removing a marker only sets the
 * stale flag; the rebuild waits until EnsureBuilt is next called, as SamplePosition does. Each
 * build or clear raises the version, which tells agents that the surface they planned on has
 * changed. The frame step runs in phases over all agents, so that steering and separation see the
 * whole crowd in one consistent state.
 */
#include "platform/navigation/NavigationWorld.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshBody.h"
#include "platform/navigation/NavMeshSources.h"
#include "platform/navigation/impl/AgentMotion.h"
#include "platform/navigation/impl/Avoidance.h"
#include "platform/navigation/impl/Surface.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace verdant {
namespace {

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// A marker's box in world space, through the full transform of its object (parents included).
bool MakeBox(const Component& c, Vec3 center, Vec3 size, detail::WorldBox& box) {
    const glm::mat4& m = c.transform().localToWorldMatrix();
    // A negative size gives the same box as a positive one: -2 along x still becomes a half extent
    // of 1.
    const glm::vec3 half = glm::abs(glm::vec3(size)) * 0.5f;
    // Each bit of i picks the side on one axis, so i = 5 (binary 101) is the corner at +x, -y, +z.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 local = glm::vec3(center) + glm::vec3(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                                                              i & 4 ? half.z : -half.z);
        box.corners[static_cast<size_t>(i)] = Vec3(glm::vec3(m * glm::vec4(local, 1.0f)));
        if (!Finite(box.corners[static_cast<size_t>(i)])) return false;
    }
    // The matrix columns are the object's local axes in world space; they are not normalised, so
    // they still carry its scale.
    for (int a = 0; a < 3; ++a) box.axes[static_cast<size_t>(a)] = Vec3(glm::vec3(m[a]));
    box.source = &c;
    return true;
}

template <class T>
void Gather(const std::vector<T*>& markers, std::vector<detail::WorldBox>& out, const char* kind) {
    for (const T* marker : markers) {
        detail::WorldBox box;
        if (MakeBox(*marker, marker->center, marker->size, box)) {
            // A marker that fails is dropped alone, and the rest still make a surface.
            out.push_back(box);
        } else {
            Log::Warning(std::string("[NavigationWorld] ") + kind + " on '" + marker->gameObject().name() +
                         "' has no finite box; left out of the surface");
        }
    }
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
    // Keeps the order of the remaining entries, so the agents left are still walked in the same
    // order; an item that is not listed changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

NavigationWorld::NavigationWorld(World& world)
    : home(world), surfaceState(std::make_unique<detail::Surface>()), avoidance(std::make_unique<detail::Avoidance>()) {}

// Defined here because the unique_ptr members need the complete Surface and Avoidance types to
// delete them, and the header only declares those.
NavigationWorld::~NavigationWorld() = default;

bool NavigationWorld::Build() {
    std::vector<detail::WorldBox> walk, block;
    Gather(walkables, walk, "walkable");
    Gather(obstacles, block, "obstacle");

    const auto start = std::chrono::steady_clock::now();
    detail::SurfaceStats stats;
    const bool ok = surfaceState->Build(walk, block, settings, stats);
    buildMilliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // Cleared after a failed build too, otherwise EnsureBuilt would repeat the whole attempt on
    // every call while nothing is walkable.
    stale = false;
    ++version;  // also when the build failed: agents must notice that their surface is gone

    char line[200];
    if (ok) {
        std::snprintf(line, sizeof line, "[NavigationWorld] built the surface in %.1f ms: %d polygons, %d tile%s "
                      "(%d made again), %zu walkables, %zu obstacles", buildMilliseconds, stats.polygons, stats.tiles,
                      stats.tiles == 1 ? "" : "s", stats.rebuiltTiles, walk.size(), block.size());
        Log::Debug(line);
    } else {
        std::snprintf(line, sizeof line, "[NavigationWorld] no walkable surface from %zu walkables and %zu obstacles",
                      walk.size(), block.size());
        Log::Warning(line);
    }
    return ok;
}

void NavigationWorld::Clear() {
    surfaceState->Clear();
    stale = true;
    ++version;
}

bool NavigationWorld::EnsureBuilt() {
    if (stale) Build();
    // Asks the surface rather than using Build's result, since no build runs here when the surface
    // is already up to date.
    return surfaceState->Ready();
}

bool NavigationWorld::HasSurface() const { return surfaceState->Ready(); }

int NavigationWorld::polygonCount() const { return surfaceState->polygonCount(); }

bool NavigationWorld::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) {
    // Reset before anything can fail, so a false return never leaves an earlier result in hit.
    hit = NavMeshHit{};
    if (!EnsureBuilt()) return false;
    dtPolyRef ref = 0;
    Vec3 point;
    if (!surfaceState->Nearest(source, maxDistance, ref, point)) return false;
    hit.position = point;
    hit.distance = Distance(point, source);
    hit.hit = true;
    return true;
}

void NavigationWorld::OnAnimate(float deltaTime) {
    // Agents and bodies are enabled components only; stepping one never runs game code, so the lists hold.
    for (NavMeshBody* body : bodyList) body->Observe(deltaTime);
    int stepping = 0;
    for (NavMeshAgent* agent : agentList) stepping += agent->BeginStep(deltaTime) ? 1 : 0;
    // Avoidance needs a stepping agent and at least one other circle: one agent alone gives 1 and
    // skips it, one agent and one body give 2 and run it, and bodies without a stepping agent
    // never do.
    const bool crowd = stepping > 0 && stepping + static_cast<int>(bodyList.size()) > 1 && surfaceState->Ready();
    if (crowd) {
        movers.clear();
        for (NavMeshAgent* agent : agentList) {
            // An agent that is not stepping gets no circle, so the others neither steer round it
            // nor get pushed by it.
            if (!agent->motion->stepping) continue;
            detail::Mover m;
            m.motion = agent->motion.get();
            m.radius = std::max(0.0f, agent->radius);
            m.acceleration = agent->acceleration;
            m.avoids = agent->obstacleAvoidance;
            movers.push_back(m);
        }
        // The motion pointer stays null for these, which marks them as circles that are avoided
        // but not moved.
        for (const NavMeshBody* body : bodyList) {
            detail::Mover m;
            m.position = body->transform().position();
            m.velocity = body->velocity();
            m.radius = std::max(0.0f, body->radius);
            movers.push_back(m);
        }
        // Has to come after every BeginStep, which sets up the step, and before any MoveStep, so
        // each agent chooses its velocity while all the others still stand where the step began.
        avoidance->Steer(movers, *surfaceState, deltaTime);
    }
    for (NavMeshAgent* agent : agentList) agent->MoveStep(deltaTime);
    // The movers point at the agents' motion, so this pass reads the positions MoveStep just
    // produced, while the bodies keep the positions copied above.
    if (crowd) avoidance->Separate(movers, *surfaceState);
    // A separate loop, so that no agent finishes its step before the pushes between all of them
    // are done.
    for (NavMeshAgent* agent : agentList) agent->EndStep(deltaTime);
}

void NavigationWorld::Add(NavMeshWalkable& w) {
    walkables.push_back(&w);
    // Only flags the change: fifty walkables enabled in a row cost one build at the next use, not
    // fifty.
    stale = true;
}

void NavigationWorld::Remove(NavMeshWalkable& w) {
    Erase(walkables, &w);
    stale = true;
}

void NavigationWorld::Add(NavMeshObstacle& o) {
    obstacles.push_back(&o);
    stale = true;
}

void NavigationWorld::Remove(NavMeshObstacle& o) {
    Erase(obstacles, &o);
    stale = true;
}

// Agents and bodies are not part of the surface, so registering them leaves it valid.
void NavigationWorld::Add(NavMeshAgent& a) { agentList.push_back(&a); }

void NavigationWorld::Remove(NavMeshAgent& a) { Erase(agentList, &a); }

void NavigationWorld::Add(NavMeshBody& b) { bodyList.push_back(&b); }

void NavigationWorld::Remove(NavMeshBody& b) { Erase(bodyList, &b); }

}  // namespace verdant
