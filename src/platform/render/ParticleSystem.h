// src/platform/render/ParticleSystem.h
// Particle effects simulated on the CPU: rain, sparkles, the puff of a harvest. The world's
// RenderWorld advances every enabled system once per frame in the animation phase, by the game's
// frame time (so a time scale of 0 freezes the rain); the renderer draws particles() as camera-facing
// quads with the material, squares or streaks along their motion as `renderer` says.
//
// One step of Simulate(dt), in this order:
//   1. every particle ages by dt; one whose age reaches its lifetime is removed; the others move by
//      their velocity plus the velocity over lifetime, under gravity (exactly, as for a thrown stone:
//      p += v dt + g dt^2 / 2, then v += g dt) and take their colour and size over lifetime;
//   2. while playing (and, for a system that does not loop, within its duration) the emission rate
//      is read (one roll when it is a range) and rate x dt particles are due; whole ones are emitted,
//      the fraction carries over to the next step; new particles start with age 0 and do not move in
//      the step they are born. Particles past maxParticles are not emitted and not owed later.
// Rolls of the engine Random, in order, for each particle emitted: start lifetime, start speed and
// start size (each only when it is a range), then, with the shape on, x, y and z of the point in the
// box and, when randomDirectionAmount is above 0, a point in the unit sphere (InsideUnitSphere).
//
// Particles leave along the system's forward axis (+z), from a random point of the box shape or,
// with the shape off, from the system's origin. In world simulation space particles are stored in
// world coordinates and stay where they were emitted when the system moves; in local space they are
// stored in the system's coordinates and move with it (gravity still pulls toward the world's down).
// Disabling the component (or its object) stops and clears it; enabling it plays it again when
// playOnAwake is set.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"

#include <cstdint>
#include <vector>

namespace verdant {

class RenderWorld;

/// Where particles live.
enum class ParticleSystemSimulationSpace : uint8_t { Local, World };

/// How particles are drawn.
enum class ParticleSystemRenderMode : uint8_t {
    Billboard,  ///< a square of the particle's size facing the camera
    Stretch,    ///< a streak along its motion as the eye sees it, the particle's size across (rain)
};

/// A value that is either one constant or drawn uniformly between two constants each time it is read.
struct MinMaxValue {
    /// Which of the two forms is in use.
    enum class Mode : uint8_t { Constant, TwoConstants };

    Mode mode = Mode::Constant;  ///< which form is used
    float constant = 0.0f;       ///< the value in Constant mode
    float constantMin = 0.0f;    ///< lower end in TwoConstants mode
    float constantMax = 0.0f;    ///< upper end in TwoConstants mode

    MinMaxValue() = default;
    /// One constant.
    MinMaxValue(float value) : constant(value), constantMin(value), constantMax(value) {}
    /// Drawn between min and max, both included.
    MinMaxValue(float min, float max) : mode(Mode::TwoConstants), constantMin(min), constantMax(max) {}

    /// The constant, or a roll between the two constants (one Random roll).
    float Evaluate() const;
    /// The largest value it can give.
    float Max() const;
};

/// One live particle.
struct Particle {
    Vec3 position;             ///< in the system's simulation space
    Vec3 velocity;             ///< its own velocity (without velocity over lifetime), per second
    Color startColor;          ///< colour it was born with
    Color color;               ///< colour now (start colour times colour over lifetime)
    float startSize = 1.0f;    ///< size it was born with, world units
    float size = 1.0f;         ///< size now
    float age = 0.0f;          ///< seconds since it was born
    float lifetime = 1.0f;     ///< seconds it lives in all

    /// Age over lifetime, 0..1.
    float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

/// A CPU particle effect.
class ParticleSystem : public Component {
public:
    /// Gravity the gravity modifier scales, metres per second squared.
    static constexpr float kGravity = 9.81f;

    /// Settings of the whole system and of newborn particles.
    struct MainModule {
        float duration = 5.0f;          ///< seconds of emission of one play (the period when looping)
        bool looping = true;            ///< emits for ever instead of for one duration
        bool playOnAwake = true;        ///< plays when enabled
        MinMaxValue startLifetime = 5.0f;  ///< seconds a particle lives
        MinMaxValue startSpeed = 5.0f;     ///< initial speed along the emission direction
        MinMaxValue startSize = 1.0f;      ///< initial size, world units
        Color startColor = Color::white;   ///< initial colour
        float gravityModifier = 0.0f;      ///< multiple of kGravity pulling particles down
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;  ///< where particles live
        int maxParticles = 1000;           ///< most particles alive at once
        float simulationSpeed = 1.0f;      ///< multiplier of the time the system is advanced by
    };
    /// Emission over time.
    struct EmissionModule {
        bool enabled = true;             ///< emits over time (Emit works either way)
        MinMaxValue rateOverTime = 10.0f;  ///< particles per second
    };
    /// Where particles are born.
    struct ShapeModule {
        bool enabled = true;             ///< off: born at the system's origin
        Vec3 boxSize = Vec3::one;        ///< size of the box particles are born in (local units)
        float randomDirectionAmount = 0.0f;  ///< 0: along +z; 1: a fully random direction
    };
    /// A constant velocity added to every particle's own.
    struct VelocityOverLifetimeModule {
        bool enabled = false;            ///< adds the velocity when on
        float x = 0.0f;                  ///< velocity x, per second
        float y = 0.0f;                  ///< velocity y
        float z = 0.0f;                  ///< velocity z
        ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;  ///< axes of x, y, z
    };
    /// Colour blended over a particle's life (multiplies the start colour).
    struct ColorOverLifetimeModule {
        bool enabled = false;            ///< applies when on
        Color start = Color::white;      ///< factor at birth
        Color end = Color::white;        ///< factor at death
    };
    /// Size blended over a particle's life (multiplies the start size).
    struct SizeOverLifetimeModule {
        bool enabled = false;            ///< applies when on
        float start = 1.0f;              ///< factor at birth
        float end = 1.0f;                ///< factor at death
    };

    /// How the renderer draws the particles.
    struct RendererModule {
        ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;  ///< squares or streaks
        /// Stretch: a moving particle is lengthScale x size plus speed x velocityScale long, its speed as
        /// the eye sees it (across the line of sight, wind included); a still one stays a square.
        float velocityScale = 0.0f;
        float lengthScale = 1.0f;  ///< Stretch: the streak's length beyond its motion, in particle sizes
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    VelocityOverLifetimeModule velocityOverLifetime;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RendererModule renderer;
    MaterialPtr material;  ///< how particles are drawn; null: the renderer's default particle look

    /// Starts emitting from the beginning of the duration (no effect while already playing).
    void Play();
    /// Stops emitting; live particles play out unless clear is set.
    void Stop(bool clear = false);
    /// Removes every live particle.
    void Clear() { live.clear(); }
    /// Emits count particles at once, playing or not (up to maxParticles).
    void Emit(int count);
    /// Advances the system by dt seconds of game time (times simulationSpeed); see the top of this file.
    void Simulate(float dt);

    /// Playing: started and not stopped; a system that does not loop stops by itself once its
    /// duration has passed and its last particle is gone.
    bool isPlaying() const { return playing; }
    /// Emitting over time now: playing and within the duration (or looping).
    bool isEmitting() const;
    /// Playing or still holding particles.
    bool IsAlive() const { return playing || !live.empty(); }
    /// Seconds into the current duration.
    float time() const { return playTime; }
    /// Number of live particles.
    int particleCount() const { return static_cast<int>(live.size()); }
    /// The live particles, in no particular order.
    const std::vector<Particle>& particles() const { return live; }
    /// A particle's position in world space.
    Vec3 WorldPosition(const Particle& p) const;
    /// How fast a particle moves in world space now: its own velocity and the velocity over lifetime.
    Vec3 WorldVelocity(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    void Spawn(int count);
    void Age(float dt);

    std::vector<Particle> live;
    float playTime = 0.0f;          // seconds into the current duration
    double owed = 0.0;              // fraction of a particle carried to the next step
    bool playing = false;
    bool durationOver = false;      // a system that does not loop has used its duration
    int renderSlot = -1;
};

}  // namespace verdant
