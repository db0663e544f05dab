/*
 * Keeps one table of 32 layer names for the whole process and translates between names and
 * indexes. An index is also a bit number in LayerMask, so GetMask can build a mask from names.
 */
#include "platform/core/Layers.h"

#include <array>

namespace verdant {

namespace {

// Layer names are project-wide settings, like the tag list: one table for the whole run.
using LayerTable = std::array<std::string, 32>;

LayerTable EngineLayers() {
    LayerTable t;
    t[0] = "Default";
    t[1] = "TransparentFX";
    t[2] = "Ignore Raycast";
    t[4] = "Water";
    t[5] = "UI";
    return t;
}

LayerTable& Table() {
    static LayerTable table = EngineLayers();
    return table;
}

}  // namespace

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        int layer = Layers::NameToLayer(n);
        // With the engine's names, "Water" and "UI" give bits 4 and 5, so the value is 16 + 32 =
        // 48.
        if (layer >= 0) m.value |= 1u << layer;
    }
    return m;
}

namespace Layers {

bool Define(int index, std::string_view name) {
    if (index < 0 || index >= 32 || name.empty()) return false;
    // Repeating a definition is accepted, but a name may not sit on two layers, since NameToLayer
    // would only find the lower one.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != index) return false;
    Table()[index] = std::string(name);
    return true;
}

int NameToLayer(std::string_view name) {
    auto& t = Table();
    for (int i = 0; i < 32; ++i) {
        // Skipping unnamed slots makes an empty name return -1 instead of the first free layer.
        if (!t[i].empty() && t[i] == name) return i;
    }
    return -1;
}

std::string LayerToName(int index) {
    if (index < 0 || index >= 32) return "";
    return Table()[index];
}

void ResetToDefaults() { Table() = EngineLayers(); }

}  // namespace Layers
}  // namespace verdant
