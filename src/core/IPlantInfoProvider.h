// src/core/IPlantInfoProvider.h
// What the plant information panel can show: a growing seed or a growing fruit tells its name, how
// long it grows and how long it has grown. Implementers are components, so the panel can follow
// their object on screen and notice when it is removed.
#pragma once

#include <string>

namespace verdant {

/// A growing thing the plant information panel can show.
class IPlantInfoProvider {
public:
    virtual ~IPlantInfoProvider() = default;
    /// The name shown to the player (the item's id).
    virtual std::string PlantName() const = 0;
    /// Seconds it takes to grow.
    virtual float GrowDuration() const = 0;
    /// Seconds grown so far.
    virtual float Timer() const = 0;
};

}  // namespace verdant
