// src/garden/PlantZone.h
// The free space an object template needs around the spot it is placed on. Only the zone of the
// template about to be placed is read; zones of objects already in the garden are not.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// Radius of free space a placed template needs (on the template's root object).
class PlantZone : public Component {
public:
    float radius = 1.0f;  ///< world units
};

}  // namespace verdant
