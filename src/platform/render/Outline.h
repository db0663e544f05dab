// src/platform/render/Outline.h
// A highlight drawn around a world object, such as the ripe fruit nearest the player: every mesh
// renderer on the object and below it gets a coloured rim while the Outline is enabled on an active
// object. Switch it with SetEnabled; adding one to an object switches it on at once.
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Color.h"

#include <cstdint>

namespace verdant {

class RenderWorld;

/// Which parts of the rim are drawn.
enum class OutlineMode : uint8_t {
    OutlineAll,      ///< the whole rim, also where other objects cover it
    OutlineVisible,  ///< only where the object itself can be seen
    OutlineHidden,   ///< only where other objects cover it
};

/// A coloured rim around the object's meshes.
class Outline : public Component {
public:
    Color color = Color::white;             ///< colour of the rim
    float width = 2.0f;                     ///< width of the rim in pixels
    OutlineMode mode = OutlineMode::OutlineAll;  ///< which parts are drawn

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;
    int renderSlot = -1;
};

}  // namespace verdant
