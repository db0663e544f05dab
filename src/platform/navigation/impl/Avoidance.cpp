#include "platform/navigation/impl/Avoidance.h"

#include "platform/navigation/impl/AgentMotion.h"
#include "platform/navigation/impl/Surface.h"

#include <DetourCommon.h>

#include <algorithm>
#include <cmath>

namespace verdant::detail {

namespace {

// Of an overlap, this much is undone per pass; a few passes settle a crowd without jolts.
constexpr float kResolveFactor = 0.7f;
constexpr int kSeparationPasses = 4;
// Circles closer than this beyond touching count as touching, metres.
constexpr float kTouchSlack = 0.12f;
// Slower than this, metres per second, a neighbour stands.
constexpr float kStillSpeed = 0.25f;
// Within this many of two bodies' widths of its end, an agent may find its spot taken.
constexpr float kCrowdedEnd = 4.0f;
// Passing closer than touching plus this, metres, within the look-ahead is a collision course.
constexpr float kThreatMargin = 0.3f;

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0.0f, v.z); }

Vec3 PositionOf(const Mover& m) { return m.motion ? m.motion->position : m.position; }

Vec3 VelocityOf(const Mover& m) { return Flat(m.motion ? m.motion->velocity : m.velocity); }

/// Where a circle is heading: an agent its path, a body the way it moves.
Vec3 HeadingOf(const Mover& m) { return m.motion ? m.motion->desiredVelocity : Flat(m.velocity); }

bool Counts(const Mover& m) { return !m.motion || m.motion->stepping; }

float FlatDistance(Vec3 a, Vec3 b) {
    const float dx = a.x - b.x, dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);  // not hypot: this runs for every pair of neighbours, every step
}

/// Moves an agent along the surface toward target (sliding to a stop at walls) and re-reads its path.
void MoveOnSurface(AgentMotion& m, Surface& s, Vec3 target) {
    float toF[3];
    ToFloats(target, toF);
    m.corridor.movePosition(toF, &s.query(), &s.filter());
    m.position = s.OnGround(ToVec3(m.corridor.getPos()));
}

}  // namespace

template <class F>
void Avoidance::ForEachWithin(const std::vector<Mover>& movers, size_t i, float reach, F&& f) const {
    const float x = PositionOf(movers[i]).x;
    const size_t at = rank[i];
    for (size_t k = at + 1; k < order.size() && PositionOf(movers[order[k]]).x - x <= reach; ++k) {
        if (Counts(movers[order[k]])) f(order[k]);
    }
    for (size_t k = at; k-- > 0 && x - PositionOf(movers[order[k]]).x <= reach;) {
        if (Counts(movers[order[k]])) f(order[k]);
    }
}

void Avoidance::QueryDeleter::operator()(dtObstacleAvoidanceQuery* q) const { dtFreeObstacleAvoidanceQuery(q); }

Avoidance::Avoidance() : query(dtAllocObstacleAvoidanceQuery()) {
    query->init(kMaxNeighbours, kMaxWalls);
    // Detour's well-tried middle setting: a fan of 7 directions on 2 rings, refined 3 times.
    params.velBias = 0.4f;
    params.weightDesVel = 2.0f;
    params.weightCurVel = 0.75f;
    params.weightSide = 0.75f;
    params.weightToi = 2.5f;
    params.horizTime = 2.5f;
    params.gridSize = 33;
    params.adaptiveDivs = 7;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 3;
}

Avoidance::~Avoidance() = default;

void Avoidance::Sort(const std::vector<Mover>& movers) {
    order.resize(movers.size());
    for (size_t i = 0; i < movers.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return PositionOf(movers[a]).x < PositionOf(movers[b]).x; });
    rank.resize(movers.size());
    widest = 0.0f;
    for (size_t k = 0; k < order.size(); ++k) {
        rank[order[k]] = k;
        widest = std::max(widest, movers[order[k]].radius);
    }
}

void Avoidance::Steer(const std::vector<Mover>& movers, Surface& surface, float dt) {
    Sort(movers);
    for (size_t i = 0; i < movers.size(); ++i) {
        const Mover& me = movers[i];
        if (!me.motion || !me.motion->stepping || !me.avoids) continue;
        AgentMotion& m = *me.motion;
        m.steered = false;
        if (!(m.cruise > 0.0f) || !m.hasPath) continue;
        const Vec3 here = m.position;
        const float range = me.radius * kRangeInRadii;

        near.clear();
        ForEachWithin(movers, i, range + widest, [&](size_t j) {
            const Vec3 there = PositionOf(movers[j]);
            if (std::abs(there.y - here.y) > 2.0f) return;  // another storey
            const float d = FlatDistance(here, there) - movers[j].radius;
            if (d < range) near.push_back({d, j});
        });
        // Nobody on a collision course within the look-ahead: it walks its path as it would alone.
        bool threatened = false;
        for (const Near& n : near) {
            const Mover& other = movers[n.index];
            const glm::vec3 apart = glm::vec3(Flat(PositionOf(other))) - glm::vec3(Flat(here));
            const glm::vec3 closing = glm::vec3(VelocityOf(other)) - glm::vec3(m.desiredVelocity);
            const float rate = glm::dot(closing, closing);
            const float t = rate > 1.0e-8f ? std::clamp(-glm::dot(apart, closing) / rate, 0.0f, params.horizTime) : 0.0f;
            if (glm::length(apart + closing * t) < me.radius + other.radius + kThreatMargin) {
                threatened = true;
                break;
            }
        }
        if (!threatened) continue;
        std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
        if (near.size() > static_cast<size_t>(kMaxNeighbours)) near.resize(kMaxNeighbours);

        // Near its end, touching someone who stands still between it and that end: the spot is
        // taken, and pressing on would only jostle the crowd round it. It waits where it is.
        bool waits = false;
        for (const Near& n : near) {
            const Mover& other = movers[n.index];
            const Vec3 there = PositionOf(other);
            const float reach = me.radius + other.radius;
            const bool touching = n.distance < me.radius + kTouchSlack;
            const bool still = VelocityOf(other).Magnitude() < kStillSpeed;
            const bool before = FlatDistance(there, m.end) < FlatDistance(here, m.end);
            if (touching && still && before && FlatDistance(here, m.end) < kCrowdedEnd * reach) {
                waits = true;
                break;
            }
        }
        if (waits) {
            m.steerVelocity = Vec3::zero;
            m.steered = true;
            continue;
        }

        query->reset();
        for (const Near& n : near) {
            const Mover& other = movers[n.index];
            float p[3], v[3], dv[3];
            ToFloats(PositionOf(other), p);
            ToFloats(VelocityOf(other), v);
            ToFloats(HeadingOf(other), dv);
            query->addCircle(p, other.radius, v, dv);
        }

        // The walls nearby, gathered again once the agent has moved a quarter of its range.
        float posF[3];
        ToFloats(here, posF);
        const float* centre = m.boundary.getCenter();
        const bool far = dtVdist2DSqr(centre, posF) > (range * 0.25f) * (range * 0.25f);
        if (!m.boundaryValid || far || !m.boundary.isValid(&surface.query(), &surface.filter())) {
            m.boundary.update(m.corridor.getFirstPoly(), posF, range, &surface.query(), &surface.filter());
            m.boundaryValid = true;
        }
        for (int k = 0; k < m.boundary.getSegmentCount(); ++k) {
            const float* seg = m.boundary.getSegment(k);
            if (dtTriArea2D(posF, seg, seg + 3) < 0.0f) continue;  // a wall seen from behind
            query->addSegment(seg, seg + 3);
        }

        float vel[3], dvel[3], nvel[3];
        ToFloats(VelocityOf(me), vel);
        ToFloats(m.desiredVelocity, dvel);
        query->sampleVelocityAdaptive(posF, me.radius, m.cruise, vel, dvel, nvel, &params);

        // Turning and speeding up keep to the agent's acceleration, as on its own.
        glm::vec3 now = glm::vec3(VelocityOf(me));
        glm::vec3 change = glm::vec3(nvel[0], 0.0f, nvel[2]) - now;
        const float most = me.acceleration > 0.0f ? me.acceleration * dt : kInfinity;
        const float size = glm::length(change);
        if (size > most) change *= most / size;
        m.steerVelocity = Vec3(now + change);
        m.steered = true;
    }
}

void Avoidance::Separate(const std::vector<Mover>& movers, Surface& surface) {
    pushes.assign(movers.size(), Vec3::zero);
    for (int pass = 0; pass < kSeparationPasses; ++pass) {
        Sort(movers);
        bool any = false;
        for (size_t i = 0; i < movers.size(); ++i) {
            const Mover& me = movers[i];
            pushes[i] = Vec3::zero;
            if (!me.motion || !me.motion->stepping || !me.avoids) continue;
            const Vec3 here = me.motion->position;
            glm::vec3 push(0.0f);
            int count = 0;
            ForEachWithin(movers, i, me.radius + widest, [&](size_t j) {
                const Mover& other = movers[j];
                const Vec3 there = PositionOf(other);
                if (std::abs(there.y - here.y) > 2.0f) return;
                const float reach = me.radius + other.radius;
                const glm::vec3 apart(here.x - there.x, 0.0f, here.z - there.z);
                const float d = glm::length(apart);
                if (d >= reach) return;
                glm::vec3 away;
                if (d < 1.0e-4f) {
                    // Standing on the same spot: part them along a direction fixed by their order.
                    const float angle = 2.39996f * static_cast<float>(std::min(i, j)) + (i < j ? 0.0f : kPi);
                    away = glm::vec3(std::cos(angle), 0.0f, std::sin(angle));
                } else {
                    away = apart / d;
                }
                // Two agents share the push; a body, or an agent that does not yield, leaves it all to this one.
                const bool shares = other.motion && other.avoids;
                push += away * ((reach - d) * (shares ? 0.5f : 1.0f) * kResolveFactor);
                ++count;
            });
            if (count > 0) {
                pushes[i] = Vec3(push / static_cast<float>(count));
                any = true;
            }
        }
        if (!any) break;
        for (size_t i = 0; i < movers.size(); ++i) {
            if (pushes[i].SqrMagnitude() == 0.0f) continue;
            AgentMotion& m = *movers[i].motion;
            MoveOnSurface(m, surface, m.position + pushes[i]);
            m.pushed = true;
        }
    }
}

}  // namespace verdant::detail
