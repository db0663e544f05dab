// src/content/ItemContent.h
// The game's item content: the templates every catalogue record names (growing seedlings, grown
// plants with their fruit slots, fruits, decorations and the models held in the hand), the shipped
// catalogue file data/catalogue.json, and the icons of its items.
//
// Start-up order: RegisterTemplates(), then an icon resolver (the desktop game renders real icons
// from IconTemplate through the GL icon renderer; runs without a GPU use InstallPlaceholderIcons),
// then LoadCatalogue(). LoadCatalogue registers the templates itself and installs the placeholder
// icons when no resolver is installed yet; a resolver installed afterwards reaches the records
// through ItemCategoryDatabase::ResolveIcons().
//
// Where the catalogue file is looked for (CataloguePath), first found wins:
//   1. <folder of the executable>/data/catalogue.json   (a build folder or an unpacked copy)
//   2. <folder of the executable>/../share/verdant/catalogue.json   (installed under a prefix)
//   3. <source tree>/data/catalogue.json   (running from the build tree of a checkout)
#pragma once

#include "items/ItemCategoryDatabase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

class Sprite;
class Template;

namespace ItemContent {

/// Registers every item template (Templates::Register) by the names the catalogue file uses; the
/// templates are made once and live for the whole run, so calling again only registers them again.
void RegisterTemplates();
/// Every item template, in registration order (made on first use).
std::vector<const Template*> AllTemplates();

/// The path of the shipped catalogue file (see the search order above); when no candidate exists,
/// a warning names them and the source-tree path is returned.
std::string CataloguePath();
/// Registers the templates, installs the placeholder icons when no icon resolver is installed,
/// then reads and checks the catalogue file (ItemCatalogueFile::Load); never null.
std::shared_ptr<ItemCategoryDatabase> LoadCatalogue(const std::string& path);
/// LoadCatalogue of CataloguePath().
std::shared_ptr<ItemCategoryDatabase> LoadCatalogue();

/// The template the icon of a sprite name is drawn from, or null for a name no item uses.
const Template* IconTemplate(std::string_view iconName);
/// A picture painted on the CPU for a sprite name: a rounded tile in the item's colour with a simple
/// shape for its kind (seed packet, fruit, tool, decoration, pet); cached; null for an unknown name.
std::shared_ptr<Sprite> PlaceholderIcon(std::string_view iconName);
/// Installs PlaceholderIcon as the catalogue's icon resolver (ItemIcons::SetResolver).
void InstallPlaceholderIcons();

}  // namespace ItemContent

}  // namespace verdant
