// src/platform/procedural/impl/Noise.h
// Seeded hashing and smooth value noise for the shape builders: the same seed gives the same stone
// on every run and every device, without touching the game's random source.
#pragma once

#include <glm/vec3.hpp>

#include <cmath>
#include <cstdint>

namespace verdant::procedural {

/// A well-mixed 32-bit hash of x.
inline uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

/// A number in [-1, 1] that depends only on seed and i.
inline float HashSigned(uint32_t seed, uint32_t i) {
    uint32_t h = Hash(Hash(seed) ^ (i * 0x9e3779b9U));
    return static_cast<float>(h >> 8) * (2.0f / 16777215.0f) - 1.0f;
}

/// Smooth noise in [-1, 1]: random values at whole-number lattice points, blended smoothly between.
inline float ValueNoise(glm::vec3 p, uint32_t seed) {
    glm::vec3 cell = glm::floor(p);
    glm::vec3 f = p - cell;
    glm::vec3 s = f * f * (3.0f - 2.0f * f);
    auto corner = [&](int dx, int dy, int dz) {
        // Unsigned arithmetic: lattice coordinates can be negative and products may wrap.
        uint32_t x = static_cast<uint32_t>(static_cast<int32_t>(cell.x) + dx);
        uint32_t y = static_cast<uint32_t>(static_cast<int32_t>(cell.y) + dy);
        uint32_t z = static_cast<uint32_t>(static_cast<int32_t>(cell.z) + dz);
        return HashSigned(seed, Hash(x * 73856093U ^ Hash(y * 19349663U ^ Hash(z * 83492791U))));
    };
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    float x00 = lerp(corner(0, 0, 0), corner(1, 0, 0), s.x);
    float x10 = lerp(corner(0, 1, 0), corner(1, 1, 0), s.x);
    float x01 = lerp(corner(0, 0, 1), corner(1, 0, 1), s.x);
    float x11 = lerp(corner(0, 1, 1), corner(1, 1, 1), s.x);
    return lerp(lerp(x00, x10, s.y), lerp(x01, x11, s.y), s.z);
}

}  // namespace verdant::procedural
