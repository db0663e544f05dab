// src/garden/PlantingValidator.h
// The free-space check shared by planting and decoration placement: a template may be placed at a
// spot when no collider carrying a garden marker (a growing seed, a fruit, a grown plant) touches the
// sphere of the template's PlantZone radius around the spot, and no stone or tree stands in it.
// Decorations do not block unless their own templates carry such a marker. A template without a PlantZone may go anywhere (with an error
// line, since that is a slip in the template).
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// Stateless free-space check.
class PlantingValidator {
public:
    /// True when the template may be placed at position.
    static bool CanPlant(const Template& prefab, Vec3 position);
};

}  // namespace verdant
