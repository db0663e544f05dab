/*
 * Collects templates and icon entries in the order added, and turns item ids into the icon names
 * that FindIcon compares exactly.
 */
#include "content/ContentSet.h"

#include <cctype>

namespace verdant {

const Template& ContentSet::Add(std::string name, Template::Builder build) {
    // Each template has its own heap allocation, so the returned reference survives growth of the
    // vector.
    made.push_back(std::make_unique<Template>(std::move(name), std::move(build)));
    return *made.back();
}

void ContentSet::AddIcon(std::string_view itemId, std::string templateName, Color color, IconShape shape) {
    iconArt.push_back({IconNameOf(itemId), std::move(templateName), color, shape});
}

const IconArt* ContentSet::FindIcon(std::string_view iconName) const {
    for (const IconArt& icon : iconArt) {
        if (icon.iconName == iconName) return &icon;
    }
    return nullptr;
}

std::string IconNameOf(std::string_view itemId) {
    std::string out;
    for (char ch : itemId) {
        // tolower needs a non-negative value, hence the unsigned char.
        out += ch == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    return out;
}

}  // namespace verdant
