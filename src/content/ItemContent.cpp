/*
 * Supplies the item templates and loads the catalogue that refers to them. One shared content set,
 * built on first use, feeds registration, the template list and icon lookup. Loading registers the
 * templates and makes sure an icon resolver exists before it reads the file.
 */
#include "content/ItemContent.h"

#include "content/ContentSet.h"
#include "items/ItemCatalogueFile.h"
#include "items/ItemIcons.h"
#include "platform/core/Template.h"
#include "platform/log/Log.h"

#include <filesystem>
#include <system_error>

namespace verdant {

const ContentSet& TheContent() {
    // Filled once, on the first call, and const from then on, so the template pointers handed out
    // below stay valid for the run.
    static const ContentSet set = [] {
        ContentSet s;
        AddCropTemplates(s);
        AddDecorTemplates(s);
        AddHandTemplates(s);
        return s;
    }();
    return set;
}

namespace ItemContent {

namespace {

namespace fs = std::filesystem;

// The executable's folder comes from the Linux /proc link; if that can't be read, just the
// source-tree path is left. The list is therefore never empty, which CataloguePath relies on when
// it calls back(). For /opt/v/bin/game the second entry is /opt/v/share/verdant/catalogue.json.
std::vector<fs::path> CatalogueCandidates() {
    std::vector<fs::path> out;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) {
        out.push_back(exe.parent_path() / "data" / "catalogue.json");
        out.push_back(exe.parent_path().parent_path() / "share" / "verdant" / "catalogue.json");
    }
    out.push_back(fs::path(VERDANT_SOURCE_DIR) / "data" / "catalogue.json");
    return out;
}

}  // namespace

void RegisterTemplates() {
    for (const auto& t : TheContent().templates()) Templates::Register(*t);
}

std::vector<const Template*> AllTemplates() {
    std::vector<const Template*> out;
    for (const auto& t : TheContent().templates()) out.push_back(t.get());
    return out;
}

std::string CataloguePath() {
    const std::vector<fs::path> candidates = CatalogueCandidates();
    std::string tried;
    for (const fs::path& p : candidates) {
        // With an error code, a path that can't be examined counts as absent instead of throwing.
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p.lexically_normal().string();
        tried += (tried.empty() ? "" : ", ") + p.lexically_normal().string();
    }
    Log::Warning("[ItemContent] No catalogue file found; looked at " + tried);
    return candidates.back().lexically_normal().string();
}

std::shared_ptr<ItemCategoryDatabase> LoadCatalogue(const std::string& path) {
    RegisterTemplates();
    if (!ItemIcons::HasResolver()) InstallPlaceholderIcons();
    return ItemCatalogueFile::Load(path);
}

std::shared_ptr<ItemCategoryDatabase> LoadCatalogue() { return LoadCatalogue(CataloguePath()); }

const Template* IconTemplate(std::string_view iconName) {
    const IconArt* icon = TheContent().FindIcon(iconName);
    if (!icon) return nullptr;
    // Null also results when the icon names a template that is not in the set.
    for (const auto& t : TheContent().templates()) {
        if (t->name() == icon->templateName) return t.get();
    }
    return nullptr;
}

void InstallPlaceholderIcons() {
    ItemIcons::SetResolver([](std::string_view name) { return PlaceholderIcon(name); });
}

}  // namespace ItemContent

}  // namespace verdant
