// src/content/ContentSet.h
// Inside the content code: the one set of item templates the game registers, and the icon each item
// id is drawn from. The template files (crops, decorations, tools, pets) each add their part.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/Color.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// The simple picture a placeholder icon shows over its tile.
enum class IconShape { Packet, Fruit, Tool, Decoration, Pet };

/// What an item's icon is drawn from.
struct IconArt {
    std::string iconName;      ///< the sprite name the catalogue gives
    std::string templateName;  ///< the template the real icon is rendered from
    Color color;               ///< the item's colour (placeholder tile)
    IconShape shape;           ///< the placeholder's picture
};

/// Every item template of the game and every icon, made once for the whole run.
class ContentSet {
public:
    /// Makes a template of that name (kept for the whole run) and returns it.
    const Template& Add(std::string name, Template::Builder build);
    /// Notes which template the icon of an item id is drawn from.
    void AddIcon(std::string_view itemId, std::string templateName, Color color, IconShape shape);

    /// Every template made, in the order made.
    const std::vector<std::unique_ptr<Template>>& templates() const { return made; }
    /// Every icon, in the order noted.
    const std::vector<IconArt>& icons() const { return iconArt; }
    /// The icon of a sprite name, or null.
    const IconArt* FindIcon(std::string_view iconName) const;

private:
    std::vector<std::unique_ptr<Template>> made;
    std::vector<IconArt> iconArt;
};

/// The sprite name the catalogue uses for an item id: lower case, spaces as underscores ("carrot_seed").
std::string IconNameOf(std::string_view itemId);

/// The game's content set, made on first use and kept for the whole run.
const ContentSet& TheContent();

/// Adds the crops' templates: seedlings, plants, fruits, held fruits and seed packets.
void AddCropTemplates(ContentSet& set);
/// Adds the decorations (placed and held) and their icons.
void AddDecorTemplates(ContentSet& set);
/// Adds the tools' and pets' held models and their icons.
void AddHandTemplates(ContentSet& set);

}  // namespace verdant
