#include "items/InventoryItem.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace verdant {

std::string InventoryItem::GetFormattedWeight() const {
    // Two decimals, a midpoint rounding away from zero (1.125 kg shows as 1.13 kg). A float times
    // 100 is exact in a double, so the rounding sees the weight's true value.
    const double hundredths = std::round(static_cast<double>(weight) * 100.0);
    const lconv* numeric = std::localeconv();
    const char* point = (numeric && numeric->decimal_point && *numeric->decimal_point) ? numeric->decimal_point : ".";
    char buffer[64];
    if (!std::isfinite(hundredths) || std::fabs(hundredths) >= 9e15) {
        std::snprintf(buffer, sizeof buffer, "%.2f kg", static_cast<double>(weight));
        return buffer;
    }
    const long long whole = std::llabs(static_cast<long long>(hundredths));
    const char* sign = hundredths < 0.0 ? "-" : "";
    std::snprintf(buffer, sizeof buffer, "%s%lld%s%02lld kg", sign, whole / 100, point, whole % 100);
    return buffer;
}

const std::string& InventoryItem::GetID() const {
    static const std::string none;
    return definition ? definition->id : none;
}

}  // namespace verdant
