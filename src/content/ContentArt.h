// src/content/ContentArt.h
// The shared look of the game's item models: one palette of bright colours, the few materials every
// model draws with, and a cache that makes each procedural mesh once for the whole run. Most models
// are one merged, vertex-painted mesh drawn with the shared "Painted" material, so a garden full of
// the same carrot is one instanced batch; rare kinds add a glow material (an emissive tint).
//
// Process-wide on purpose, like the templates that use them: meshes and materials are content that
// lives for the whole run and is never changed after it is made.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Render.h"

#include <functional>
#include <string>
#include <string_view>

namespace verdant::ContentArt {

/// The palette: bright, saturated colours that read well from a distance.
namespace Palette {
inline constexpr Color kLeaf{0.36f, 0.74f, 0.25f};
inline constexpr Color kLeafDark{0.20f, 0.52f, 0.18f};
inline constexpr Color kStem{0.45f, 0.62f, 0.22f};
inline constexpr Color kWood{0.62f, 0.42f, 0.24f};
inline constexpr Color kWoodDark{0.44f, 0.28f, 0.15f};
inline constexpr Color kBark{0.50f, 0.34f, 0.20f};
inline constexpr Color kSoil{0.42f, 0.28f, 0.17f};
inline constexpr Color kStone{0.66f, 0.66f, 0.70f};
inline constexpr Color kStoneDark{0.48f, 0.48f, 0.54f};
inline constexpr Color kMetal{0.72f, 0.75f, 0.80f};
inline constexpr Color kGold{1.00f, 0.80f, 0.22f};
inline constexpr Color kPaper{0.97f, 0.93f, 0.82f};
inline constexpr Color kWhite{0.97f, 0.97f, 0.95f};
inline constexpr Color kStraw{0.93f, 0.78f, 0.36f};
inline constexpr Color kWater{0.35f, 0.70f, 0.95f};
inline constexpr Color kRed{0.92f, 0.20f, 0.16f};
inline constexpr Color kOrange{1.00f, 0.55f, 0.12f};
inline constexpr Color kYellow{1.00f, 0.86f, 0.25f};
inline constexpr Color kPink{0.98f, 0.40f, 0.62f};
inline constexpr Color kPurple{0.55f, 0.32f, 0.80f};
inline constexpr Color kBlue{0.30f, 0.42f, 0.90f};
}  // namespace Palette

/// The material of vertex-painted meshes: plain white, so the vertex colours show as they are.
MaterialPtr Painted();
/// A vertex-painted material that also glows with color (emission); one shared per colour.
MaterialPtr Glow(Color color, float strength = 0.45f);

/// The mesh cached under key, made by make on first use (the same pointer on every later call).
MeshPtr Cached(std::string_view key, const std::function<MeshPtr()>& make);

/// Faceted, painted one colour and shaded facet by facet: the hand-painted low-poly look.
MeshPtr Faceted(const Mesh& shape, Color color, float vary = 0.08f, uint32_t seed = 1);
/// Faceted with a colour per height from bottom to top.
MeshPtr FacetedGradient(const Mesh& shape, Color bottom, Color top, float vary = 0.06f, uint32_t seed = 1);
/// Paints every vertex by its angle around the y axis through the full hue circle (the rainbow look).
void PaintRainbow(Mesh& mesh, float saturation = 0.65f, float value = 1.0f);

/// Adds a child named name drawing mesh with material at a local pose; returns the child.
GameObject& AddModel(GameObject& parent, std::string_view name, MeshPtr mesh, MaterialPtr material,
                     Vec3 position = Vec3::zero, Quat rotation = Quat::identity, Vec3 scale = Vec3::one);

}  // namespace verdant::ContentArt
