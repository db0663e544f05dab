// src/items/ItemIcons.h
// Turns the sprite names of the catalogue file into pictures. The game's content code installs
// the resolver once at start-up, before the catalogue is loaded; until then every icon is none,
// which the windows show as an empty picture. Process-wide on purpose: there is one set of
// pictures for the whole game, and tests put it back with SetResolver(nullptr).
#pragma once

#include <functional>
#include <memory>
#include <string_view>

namespace verdant {

class Sprite;

/// Gives the sprite of a name, or null when there is none of that name.
using IconResolver = std::function<std::shared_ptr<Sprite>(std::string_view name)>;

namespace ItemIcons {
/// Installs the resolver the catalogue uses (an empty function: none, every icon is null).
void SetResolver(IconResolver resolver);
/// True when a resolver is installed.
bool HasResolver();
/// The sprite of name; null for an empty name or with no resolver installed.
std::shared_ptr<Sprite> Resolve(std::string_view name);
}  // namespace ItemIcons

}  // namespace verdant
