/*
 * Walks agents over the surface along Detour path corridors, with one AgentMotion holding each
 * agent's walking state. A destination is planned into a corridor, the corridor is straightened
 * into corners, and the length left along them decides the speed. A step runs as BeginStep,
 * MoveStep, EndStep: the first calls Sync and sets stepping, without which the other two do
 * nothing, and the last writes the walked position to the transform. Sync compares the surface
 * version and the transform with the stored ones to decide whether the agent must be placed again.
 */
#include "platform/navigation/NavMeshAgent.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/navigation/impl/AgentMotion.h"
#include "platform/navigation/impl/Surface.h"

#include <algorithm>
#include <cmath>

namespace verdant {
namespace detail {

// The corridor needs its polygon buffer before any reset or move; kMaxPathPolys is the longest
// path it can hold.
AgentMotion::AgentMotion() { corridor.init(Surface::kMaxPathPolys); }

}  // namespace detail

namespace {

using detail::AgentMotion;
using detail::Surface;

// The agent aims to stop this far inside its stopping distance, so that once it stands,
// remainingDistance <= stoppingDistance holds despite rounding.
constexpr float kStopSlack = 0.01f;
// Within this of its stopping point the agent counts as arrived and stops.
constexpr float kArriveTolerance = 0.005f;
// A transform further than this from where the agent left it was moved by game code.
constexpr float kMovedTolerance = 1.0e-3f;

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

/// Straightens the corridor from the agent's position into corners and measures what is left.
void RefreshCorners(AgentMotion& m, Surface& s) {
    float verts[AgentMotion::kMaxCorners * 3];
    unsigned char flags[AgentMotion::kMaxCorners];
    dtPolyRef refs[AgentMotion::kMaxCorners];
    const int n = m.corridor.findCorners(verts, flags, refs, AgentMotion::kMaxCorners, &s.query(), &s.filter());
    m.corners.clear();
    for (int i = 0; i < n; ++i) {
        // The last corner is m.end itself, so it agrees exactly with destination(); the others are
        // passed through OnGround.
        m.corners.push_back(flags[i] & DT_STRAIGHTPATH_END ? m.end : s.OnGround(detail::ToVec3(&verts[i * 3])));
    }
    // Corners nearer than a centimetre are dropped by Detour; the end is still walked to.
    if (n == 0) m.corners.push_back(m.end);
    float total = 0.0f;
    Vec3 prev = m.position;
    for (const Vec3& c : m.corners) {
        total += Distance(prev, c);
        prev = c;
    }
    // When the corners fill the array before the path ends, the rest is counted as a straight line
    // from the last corner to the end, so remaining may be too short until the agent comes closer.
    if (n == AgentMotion::kMaxCorners && !(flags[n - 1] & DT_STRAIGHTPATH_END)) total += Distance(prev, m.end);
    m.remaining = total;
}

/// Plans from the agent's polygon to the surface point nearest target; on failure nothing changes.
bool Plan(AgentMotion& m, Surface& s, Vec3 target, float snap) {
    dtPolyRef endRef = 0;
    Vec3 endPos;
    if (!s.Nearest(target, snap, endRef, endPos)) return false;
    // This buffer belongs to the surface and every search below writes over it, so its contents
    // match only the count of the latest search.
    std::vector<dtPolyRef>& buf = s.pathScratch();
    float endF[3];
    detail::ToFloats(endPos, endF);
    const dtPolyRef startRef = m.corridor.getFirstPoly();
    auto search = [&](dtPolyRef toRef, const float* toPos, int& count) {
        count = 0;
        const dtStatus st = s.query().findPath(startRef, toRef, m.corridor.getPos(), toPos, &s.filter(), buf.data(),
                                               &count, static_cast<int>(buf.size()));
        return dtStatusSucceed(st) && count > 0;
    };
    int n = 0;
    if (!search(endRef, endF, n)) return false;
    // findPath also reports success for a partial path, so the last polygon is what tells whether
    // the goal was reached.
    const bool partial = buf[static_cast<size_t>(n - 1)] != endRef;
    if (partial) {
        // Detour's partial path stops wherever its search came closest, which on large polygons can
        // be metres from the nearest reachable point: find that point and plan to it instead.
        dtPolyRef nearRef = 0;
        Vec3 nearPos;
        float nearF[3];
        int nearCount = 0;
        bool better = s.NearestReachable(startRef, m.position, endPos, nearRef, nearPos);
        if (better) {
            detail::ToFloats(nearPos, nearF);
            better = search(nearRef, nearF, nearCount) && buf[static_cast<size_t>(nearCount - 1)] == nearRef;
        }
        if (better) {
            n = nearCount;
            endPos = nearPos;
        } else {
            // The search for the nearer point may have overwritten buf, so the first one is run
            // again to get its polygons back; the path then ends at the point of its last polygon
            // closest to the goal.
            if (!search(endRef, endF, n)) return false;
            float closest[3];
            s.query().closestPointOnPoly(buf[static_cast<size_t>(n - 1)], endF, closest, nullptr);
            endPos = s.OnGround(detail::ToVec3(closest));
        }
        detail::ToFloats(endPos, endF);
    }
    // setCorridor replaces the target and the polygons but not the position, so the path has to
    // begin at the polygon the agent stands on, which is startRef.
    m.corridor.setCorridor(endF, buf.data(), n);
    m.hasPath = true;
    m.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
    // The target is kept as it was asked for, not as snapped, so that Sync can plan to it afresh
    // on a new surface.
    m.requested = target;
    m.end = endPos;
    RefreshCorners(m, s);
    return true;
}

/// Walks travel metres along the corners, one straight stretch at a time, staying on the surface.
void Walk(AgentMotion& m, Surface& s, float travel) {
    // Eight stretches at most: a corner at the agent's own position uses up no travel, and the
    // limit ends the loop then.
    for (int i = 0; i < 8 && travel > 1.0e-6f && !m.corners.empty(); ++i) {
        const Vec3 from = m.position, corner = m.corners.front();
        const float d = Distance(from, corner);
        // With 0.05 m to travel, a corner 0.03 m away is reached and 0.02 m goes to the next
        // stretch, while one 0.2 m away gives a quarter of the way. A distance of zero takes the
        // corner itself, so there is no division by zero.
        const Vec3 to = d <= travel ? corner : LerpUnclamped(from, corner, travel / d);
        travel -= std::min(d, travel);
        float toF[3];
        detail::ToFloats(to, toF);
        // movePosition holds the move to walkable polygons and may end short of the point asked
        // for, so the position is read back from the corridor.
        m.corridor.movePosition(toF, &s.query(), &s.filter());
        m.position = s.OnGround(detail::ToVec3(m.corridor.getPos()));
        RefreshCorners(m, s);
    }
}

// Drops the path and the speed but leaves corridor, position and onMesh alone; callers that change
// the agent's place set those themselves.
void Forget(AgentMotion& m) {
    m.hasPath = false;
    m.status = NavMeshPathStatus::PathInvalid;
    m.corners.clear();
    m.remaining = 0.0f;
    m.speed = 0.0f;
    m.velocity = Vec3::zero;
}

}  // namespace

NavMeshAgent::NavMeshAgent() : motion(std::make_unique<detail::AgentMotion>()) {}

NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
    navigation = &world().GetOrAddService<NavigationWorld>();
    navigation->Add(*this);
    motion->surfaceVersion = 0;  // placed on the surface at its next use
    motion->onMesh = false;
}

void NavMeshAgent::OnDisable() {
    if (navigation) navigation->Remove(*this);
    // Without the service, Sync, Warp and SetDestination all return false until the next OnEnable.
    navigation = nullptr;
    Forget(*motion);
    motion->onMesh = false;
}

bool NavMeshAgent::Sync() {
    AgentMotion& m = *motion;
    if (!navigation) return false;
    if (!navigation->EnsureBuilt()) {
        m.onMesh = false;
        Forget(m);
        return false;
    }
    const Vec3 here = transform().position();
    const bool sameSurface = m.surfaceVersion == navigation->surfaceVersion();
    // EndStep writes m.position to the transform, so the two differ only when something else moved
    // the object: a shift of 0.5 mm is ignored, one of 2 mm places the agent again.
    const bool moved = Distance(here, m.position) > kMovedTolerance;
    if (sameSurface && !moved) return m.onMesh;

    // A new surface, a move by game code, or the first use: find the surface under the agent again.
    Surface& s = navigation->surface();
    m.surfaceVersion = navigation->surfaceVersion();
    m.boundaryValid = false;
    dtPolyRef ref = 0;
    Vec3 point;
    if (!s.Nearest(here, navigation->settings.destinationSnapDistance, ref, point)) {
        // Warns once, then stays quiet until the agent has been placed on the surface again.
        if (!m.warnedOffMesh) {
            Log::Warning("[NavMeshAgent] '" + gameObject().name() +
                         "' is not near the navigation surface; it stands still");
            m.warnedOffMesh = true;
        }
        m.onMesh = false;
        // Remembering the place off the surface keeps the moved test false, so the search is not
        // repeated until the object moves or the surface changes.
        m.position = here;
        Forget(m);
        return false;
    }
    m.onMesh = true;
    m.warnedOffMesh = false;
    float pointF[3];
    detail::ToFloats(point, pointF);
    m.corridor.reset(ref, pointF);
    m.position = point;
    if (Distance(point, here) > 0.0f) transform().SetPosition(point);
    // The reset left only the polygon under the agent in the corridor, so a path has to be planned
    // again from there; if that fails it is dropped.
    if (m.hasPath) {
        const float keptSpeed = m.speed;
        if (Plan(m, s, m.requested, navigation->settings.destinationSnapDistance)) {
            m.speed = keptSpeed;
        } else {
            Forget(m);
        }
    }
    return true;
}

bool NavMeshAgent::SetDestination(Vec3 target) {
    if (!navigation || !isActiveAndEnabled()) {
        Log::Warning("[NavMeshAgent] SetDestination on '" + gameObject().name() + "', which is not active and enabled");
        return false;
    }
    if (!Finite(target)) {
        Log::Warning("[NavMeshAgent] SetDestination on '" + gameObject().name() + "' with a point that is not finite");
        return false;
    }
    // Plan starts from the corridor's first polygon, which is valid only for the surface it was
    // found on, so Sync has to succeed first.
    if (!Sync()) return false;
    return Plan(*motion, navigation->surface(), target, navigation->settings.destinationSnapDistance);
}

bool NavMeshAgent::Warp(Vec3 position) {
    if (!navigation || !Finite(position) || !navigation->EnsureBuilt()) return false;
    AgentMotion& m = *motion;
    dtPolyRef ref = 0;
    Vec3 point;
    const float snap = navigation->settings.destinationSnapDistance;
    // Nothing has been changed up to here, so a refused warp keeps both the place and the path.
    if (!navigation->surface().Nearest(position, snap, ref, point)) return false;
    float pointF[3];
    detail::ToFloats(point, pointF);
    m.corridor.reset(ref, pointF);
    // Version, position and transform are all brought up to date here, so the next Sync does not
    // place the agent a second time.
    m.surfaceVersion = navigation->surfaceVersion();
    m.onMesh = true;
    m.warnedOffMesh = false;
    m.position = point;
    Forget(m);
    transform().SetPosition(point);
    return true;
}

void NavMeshAgent::ResetPath() {
    AgentMotion& m = *motion;
    Forget(m);
    if (m.onMesh) {
        float posF[3];
        detail::ToFloats(m.position, posF);
        // Shrinks the corridor to the polygon under the agent, with the agent's own position as
        // its target.
        m.corridor.reset(m.corridor.getFirstPoly(), posF);
    }
}

bool NavMeshAgent::BeginStep(float dt) {
    AgentMotion& m = *motion;
    // Cleared before the early returns, so that an agent that cannot step now is not carried on
    // with values from its last step.
    m.stepping = false;
    m.steered = false;
    m.pushed = false;
    m.travel = 0.0f;
    m.cruise = 0.0f;
    m.desiredVelocity = Vec3::zero;
    if (!Sync()) return false;
    // Written as a negation so that a NaN is turned away too; EndStep divides by dt.
    if (!(dt > 0.0f)) return false;
    m.stepping = true;
    m.stepStart = m.position;

    if (m.hasPath) {
        const float stopAt = std::max(0.0f, stoppingDistance - kStopSlack);
        const float left = m.remaining - stopAt;
        if (left > kArriveTolerance) {
            float desired = isStopped ? 0.0f : std::max(0.0f, speed);
            if (acceleration > 0.0f) {
                // The highest speed from which braking still stops within left: at acceleration 8,
                // 1 m left allows 4 m/s and 0.25 m allows 2 m/s.
                if (autoBraking) desired = std::min(desired, std::sqrt(2.0f * acceleration * left));
                m.speed = MoveTowards(m.speed, desired, acceleration * dt);
            } else {
                m.speed = desired;  // no acceleration given: speed changes at once
            }
            // Capped so that a long step cannot pass the stopping point: 3.5 m/s over 0.1 s would
            // be 0.35 m, but with 0.2 m left it is 0.2 m.
            m.travel = std::min(m.speed * dt, left);
            m.cruise = desired;
            if (!m.corners.empty()) {
                // Height is left out, so the wish is a horizontal velocity; a corner within 0.1 mm
                // gives no usable direction and leaves it zero.
                const Vec3 ahead(m.corners.front().x - m.position.x, 0.0f, m.corners.front().z - m.position.z);
                if (ahead.SqrMagnitude() > 1.0e-8f) m.desiredVelocity = ahead.Normalized() * desired;
            }
        }
    } else {
        m.speed = 0.0f;
    }
    return true;
}

void NavMeshAgent::MoveStep(float dt) {
    AgentMotion& m = *motion;
    if (!m.stepping || !m.hasPath) return;
    Surface& s = navigation->surface();
    const float stopAt = std::max(0.0f, stoppingDistance - kStopSlack);
    if (m.steered) {
        // Others are near: walk the velocity chosen around them, never past the end of the path.
        Vec3 step = m.steerVelocity * dt;
        // The whole length of the step is held against the path left, so a sidestep near the end
        // is shortened as well.
        const float length = step.Magnitude(), left = std::max(0.0f, m.remaining - stopAt);
        if (length > left && length > 0.0f) step = step * (left / length);
        if (step.SqrMagnitude() > 1.0e-12f) {
            float toF[3];
            detail::ToFloats(m.position + step, toF);
            m.corridor.movePosition(toF, &s.query(), &s.filter());
            m.position = s.OnGround(detail::ToVec3(m.corridor.getPos()));
            RefreshCorners(m, s);
        }
        // The next BeginStep speeds up from this value: after being slowed to 1 m/s, acceleration
        // 8 over 0.02 s allows 1.16 m/s.
        m.speed = std::min(m.steerVelocity.Magnitude(), std::max(0.0f, speed));
    } else if (m.travel > 0.0f) {
        Walk(m, s, m.travel);
    }
    // With a stoppingDistance of 0.5, stopAt is 0.49 and the agent halts with at most 0.495 m
    // left, which satisfies remaining <= stoppingDistance. With 0, a rest of up to 5 mm is set to
    // zero so that the same test holds.
    if (m.remaining - stopAt <= kArriveTolerance) {
        m.speed = 0.0f;
        if (stopAt == 0.0f) m.remaining = 0.0f;  // standing on the end point
    }
}

void NavMeshAgent::EndStep(float dt) {
    AgentMotion& m = *motion;
    if (!m.stepping) return;
    // The push moved the agent after MoveStep had measured its path, so corners and remaining are
    // taken again.
    if (m.pushed && m.hasPath) RefreshCorners(m, navigation->surface());
    // Measured from the distance really covered, pushes included, rather than from the speed asked
    // for.
    m.velocity = (glm::vec3(m.position) - glm::vec3(m.stepStart)) / dt;
    if (m.position != m.stepStart) transform().SetPosition(m.position);
    if (updateRotation) {
        const Vec3 flat(m.velocity.x, 0.0f, m.velocity.z);
        // Below 1 mm/s the direction means little, so the agent keeps its facing. Otherwise the
        // turn is limited: 120 degrees per second over 0.05 s gives at most 6 degrees.
        if (flat.SqrMagnitude() > 1.0e-6f) {
            const Quat want = LookRotation(flat, Vec3::up);
            transform().SetRotation(RotateTowards(transform().rotation(), want, std::max(0.0f, angularSpeed) * dt));
        }
    }
}

// These getters read the stored state without calling Sync, so after a rebuild or a move by game
// code they answer from the last step or call.
Vec3 NavMeshAgent::destination() const { return motion->hasPath ? motion->end : transform().position(); }

bool NavMeshAgent::hasPath() const { return motion->hasPath; }

float NavMeshAgent::remainingDistance() const { return motion->hasPath ? motion->remaining : 0.0f; }

NavMeshPathStatus NavMeshAgent::pathStatus() const { return motion->status; }

Vec3 NavMeshAgent::velocity() const { return motion->velocity; }

bool NavMeshAgent::isOnNavMesh() const { return motion->onMesh; }

Vec3 NavMeshAgent::steeringTarget() const {
    return motion->hasPath && !motion->corners.empty() ? motion->corners.front() : transform().position();
}

std::vector<Vec3> NavMeshAgent::pathCorners() const {
    std::vector<Vec3> out{transform().position()};
    if (motion->hasPath) out.insert(out.end(), motion->corners.begin(), motion->corners.end());
    return out;
}

}  // namespace verdant
