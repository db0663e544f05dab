/*
 * Converts quality levels to their names and back; parsing compares with the names QualityName
 * returns, so both directions share one spelling.
 */
#include "platform/render/RenderQuality.h"

#include <cctype>

namespace verdant {

std::string_view QualityName(QualityLevel level) {
    switch (level) {
        case QualityLevel::Low: return "low";
        case QualityLevel::Medium: return "medium";
        case QualityLevel::High: return "high";
    }
    return "high";
}

std::optional<QualityLevel> ParseQuality(std::string_view name) {
    for (QualityLevel level : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        std::string_view known = QualityName(level);
        if (known.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) {
            // Only the input is lowered, so known names must stay lower case. The cast matters
            // because tolower is undefined for negative char values.
            same = std::tolower(static_cast<unsigned char>(name[i])) == known[i];
        }
        if (same) return level;
    }
    return std::nullopt;
}

}  // namespace verdant
