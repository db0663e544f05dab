/*
 * Steps a particle effect on the CPU: Simulate first ages and moves the live particles, then works
 * out how many new ones are due and hands that count to Spawn, which Emit also calls directly. The
 * live vector is shared by all of these, and its order changes whenever a particle dies. The
 * simulation space decides what the stored positions and velocities mean, so Age, Spawn and the
 * two World functions each branch on it; changing it while particles are alive makes the stored
 * numbers be read in the other space. Enabling registers the system with the RenderWorld, and
 * disabling takes it out and empties it.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/random/Random.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <cmath>

namespace verdant {

// Rolls only in TwoConstants mode, so a constant setting leaves the sequence of the engine's
// Random untouched.
float MinMaxValue::Evaluate() const {
    return mode == Mode::TwoConstants ? Random::Range(constantMin, constantMax) : constant;
}

float MinMaxValue::Max() const { return mode == Mode::TwoConstants ? std::max(constantMin, constantMax) : constant; }

void ParticleSystem::Play() {
    // A second call while playing must not rewind the duration or drop the owed fraction. After
    // Stop, Play starts again from zero, and particles still alive from before are kept.
    if (playing) return;
    playing = true;
    durationOver = false;
    playTime = 0.0f;
    owed = 0.0;
    // Reserves at most 4096 particles up front; a larger maxParticles still works, with the vector
    // growing as needed.
    live.reserve(static_cast<size_t>(std::clamp(main.maxParticles, 0, 4096)));
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) Clear();
}

bool ParticleSystem::isEmitting() const { return playing && !durationOver && emission.enabled; }

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Simulate(float dt) {
    // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
    // The test is repeated after scaling because a simulationSpeed of 0 or below turns the step
    // into 0, which freezes ageing as well as emission.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    dt *= std::max(main.simulationSpeed, 0.0f);
    if (!(dt > 0.0f)) return;
    Age(dt);
    if (playing && !durationOver) {
        float emitTime = dt;
        if (!main.looping) {
            float left = main.duration - playTime;
            // The last step of a single play emits only for the time that was left: with duration
            // 5, playTime 4.9 and dt 0.25, emitTime is about 0.1 and durationOver is set.
            if (dt >= left) {
                emitTime = std::max(left, 0.0f);
                durationOver = true;
            }
            playTime = std::min(playTime + dt, std::max(main.duration, 0.0f));
        } else {
            playTime += dt;
            // Wrapping keeps the remainder, so 4.9 + 0.25 with a duration of 5 gives 0.15. A
            // duration of 0 skips the wrap, as fmod by zero gives NaN.
            if (main.duration > 0.0f) playTime = std::fmod(playTime, main.duration);
        }
        if (emission.enabled && emitTime > 0.0f) {
            float rate = emission.rateOverTime.Evaluate();
            // A negative, infinite or NaN rate adds nothing; a NaN let into owed would stay there
            // for later steps.
            if (std::isfinite(rate) && rate > 0.0f) owed += static_cast<double>(rate) * emitTime;
            // More than the cap can never be emitted, so a huge rate must not overflow the count.
            owed = std::min(owed, static_cast<double>(std::max(main.maxParticles, 0)) + 1.0);
            // A hair of tolerance: float steps that add up to a whole particle can fall just short of
            // it, and that particle must not slip to the next frame.
            int due = static_cast<int>(std::floor(owed + 1e-4));
            // At 10 particles per second and dt 0.25, owed becomes 2.5: two are spawned and 0.5 is
            // carried. When the tolerance rounds up, owed goes slightly below zero, so the early
            // particle is paid back and not counted twice.
            if (due > 0) {
                owed -= due;
                Spawn(due);
            }
        }
    }
    // Tested after spawning, so particles born in the final step keep the system playing until
    // they have died. Until then Play has no effect.
    if (playing && durationOver && live.empty()) playing = false;
}

void ParticleSystem::Age(float dt) {
    const Transform& t = transform();
    bool worldSpace = main.simulationSpace == ParticleSystemSimulationSpace::World;
    Vec3 gravity(0.0f, -kGravity * main.gravityModifier, 0.0f);
    // Positions are integrated in the simulation space, so the world's down has to be turned into
    // the system's axes for local particles. The drift below is converted only when its own space
    // differs from the simulation space.
    if (!worldSpace) gravity = t.InverseTransformDirection(gravity);
    Vec3 drift = Vec3::zero;
    if (velocityOverLifetime.enabled) {
        drift = Vec3(velocityOverLifetime.x, velocityOverLifetime.y, velocityOverLifetime.z);
        bool driftWorld = velocityOverLifetime.space == ParticleSystemSimulationSpace::World;
        if (driftWorld && !worldSpace) drift = t.InverseTransformDirection(drift);
        if (!driftWorld && worldSpace) drift = t.TransformDirection(drift);
    }
    const glm::vec3 g = gravity, w = drift;
    const glm::vec3 halfGdt2 = 0.5f * g * dt * dt;
    for (size_t i = 0; i < live.size();) {
        Particle& p = live[i];
        p.age += dt;
        if (!(p.age < p.lifetime)) {
            // The last particle fills the gap, which makes removal cheap but does not keep order.
            // The index stays put because the particle moved in has not been aged yet. The negated
            // test above also removes particles whose lifetime is NaN.
            p = live.back();
            live.pop_back();
            continue;
        }
        // Position must be updated before velocity: with the new velocity, gravity would add 1.5 g
        // dt^2 in place of 0.5 g dt^2. The drift w is never stored in p.velocity, so it does not
        // build up from step to step.
        p.position = glm::vec3(p.position) + (glm::vec3(p.velocity) + w) * dt + halfGdt2;
        p.velocity = glm::vec3(p.velocity) + g * dt;
        float k = p.normalizedAge();
        p.color = colorOverLifetime.enabled ? p.startColor * Color::Lerp(colorOverLifetime.start, colorOverLifetime.end, k)
                                            : p.startColor;
        p.size = sizeOverLifetime.enabled ? p.startSize * Lerp(sizeOverLifetime.start, sizeOverLifetime.end, k)
                                          : p.startSize;
        ++i;
    }
}

void ParticleSystem::Spawn(int count) {
    // With maxParticles 1000 and 990 alive, a request for 25 yields 10 and the rest are dropped.
    // Room is negative when maxParticles was lowered below the live count; then nothing is born,
    // and the surplus dies of age.
    int room = std::max(main.maxParticles, 0) - static_cast<int>(live.size());
    int n = std::min(count, room);
    if (n <= 0) return;
    const Transform& t = transform();
    bool worldSpace = main.simulationSpace == ParticleSystemSimulationSpace::World;
    for (int k = 0; k < n; ++k) {
        Particle p;
        p.lifetime = main.startLifetime.Evaluate();
        float speed = main.startSpeed.Evaluate();
        p.startSize = main.startSize.Evaluate();
        Vec3 local = Vec3::zero;
        Vec3 dir = Vec3::forward;
        if (shape.enabled) {
            // Separate initialisers run left to right, which fixes the order of the three rolls;
            // as arguments of a single call their order would be unspecified.
            float x = Random::Range(-0.5f, 0.5f), y = Random::Range(-0.5f, 0.5f), z = Random::Range(-0.5f, 0.5f);
            local = Vec3(x * shape.boxSize.x, y * shape.boxSize.y, z * shape.boxSize.z);
            if (shape.randomDirectionAmount > 0.0f) {
                Vec3 r = Random::InsideUnitSphere().Normalized();
                Vec3 mixed = LerpUnclamped(Vec3::forward, r, Clamp01(shape.randomDirectionAmount)).Normalized();
                // Blending can cancel out: an amount of 0.5 and a roll of exactly -z give the zero
                // vector. The particle then keeps the forward direction.
                if (mixed.SqrMagnitude() > 0.0f) dir = mixed;
            }
        }
        if (worldSpace) {
            p.position = t.TransformPoint(local);
            p.velocity = glm::vec3(t.TransformDirection(dir)) * speed;
        } else {
            p.position = local;
            p.velocity = glm::vec3(dir) * speed;
        }
        p.startColor = main.startColor;
        // Age has already run in this step, so the look at birth is set here; otherwise the
        // particle would be shown once with its default colour and size.
        p.color = colorOverLifetime.enabled ? p.startColor * colorOverLifetime.start : p.startColor;
        p.size = sizeOverLifetime.enabled ? p.startSize * sizeOverLifetime.start : p.startSize;
        live.push_back(p);
    }
}

Vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    return main.simulationSpace == ParticleSystemSimulationSpace::World ? p.position : transform().TransformPoint(p.position);
}

Vec3 ParticleSystem::WorldVelocity(const Particle& p) const {
    const Transform& t = transform();
    const bool worldSpace = main.simulationSpace == ParticleSystemSimulationSpace::World;
    // The particle's own velocity is in the simulation space while the drift has a space of its
    // own, so each is turned to world axes separately before they are added.
    Vec3 v = worldSpace ? p.velocity : t.TransformDirection(p.velocity);
    if (velocityOverLifetime.enabled) {
        const Vec3 drift(velocityOverLifetime.x, velocityOverLifetime.y, velocityOverLifetime.z);
        const bool driftWorld = velocityOverLifetime.space == ParticleSystemSimulationSpace::World;
        v = Vec3(glm::vec3(v) + glm::vec3(driftWorld ? drift : t.TransformDirection(drift)));
    }
    return v;
}

void ParticleSystem::OnEnable() {
    world().GetOrAddService<RenderWorld>().Add(*this);
    if (main.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Looks the service up without adding one, so disabling never creates a RenderWorld.
    if (RenderWorld* rw = world().FindService<RenderWorld>()) rw->Remove(*this);
    Stop(true);
}

}  // namespace verdant
