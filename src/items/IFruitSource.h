// src/items/IFruitSource.h
// What a plant template tells the catalogue check about the fruit its slots grow: the fruit-slot
// component of a reusable plant implements it, so the check can read the plant's fruit item id
// from the template without knowing the garden's classes.
#pragma once

#include <string_view>

namespace verdant {

/// Implemented by the component of a plant template that grows fruits in slots.
class IFruitSource {
public:
    virtual ~IFruitSource() = default;
    /// The catalogue id of the fruit the plant's slots grow.
    virtual std::string_view FruitItemId() const = 0;
};

}  // namespace verdant
