// src/platform/core/Layers.h
// The 32 object layers and masks over them. Layer names are project settings: the engine fixes
// "Default" (0), "TransparentFX" (1), "Ignore Raycast" (2), "Water" (4) and "UI" (5); the game's content
// names the others at start-up with Layers::Define.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace verdant {

/// A set of layers, one bit per layer.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}

    /// True when layer (0..31) is in the mask.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    /// The mask of the named layers; unknown names are left out.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    /// The mask holding just one layer.
    static constexpr LayerMask Of(int layer) { return LayerMask(layer >= 0 && layer < 32 ? 1u << layer : 0u); }

    friend constexpr LayerMask operator|(LayerMask a, LayerMask b) { return LayerMask(a.value | b.value); }
    friend constexpr LayerMask operator~(LayerMask a) { return LayerMask(~a.value); }
    friend constexpr bool operator==(LayerMask a, LayerMask b) { return a.value == b.value; }
};

constexpr int kDefaultLayer = 0;        ///< "Default"
constexpr int kIgnoreRaycastLayer = 2;  ///< "Ignore Raycast": never hit by rays, never receives taps
constexpr LayerMask kAllLayers{0xFFFFFFFFu};                                  ///< every layer
constexpr LayerMask kDefaultRaycastLayers{~(1u << kIgnoreRaycastLayer)};      ///< every layer but "Ignore Raycast"

namespace Layers {
/// Names layer index (0..31); returns false for a bad index or a name already used by another layer.
bool Define(int index, std::string_view name);
/// Index of the named layer, or -1.
int NameToLayer(std::string_view name);
/// Name of layer index, or "" when it has none.
std::string LayerToName(int index);
/// Forgets every name the game defined (the engine's fixed names stay); for tests.
void ResetToDefaults();
}  // namespace Layers

}  // namespace verdant
