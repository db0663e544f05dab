/*
 * Holds the one resolver in a function-local static, constructed on first use, so installing or
 * resolving cannot run before it exists.
 */
#include "items/ItemIcons.h"

#include <utility>

namespace verdant::ItemIcons {

namespace {
IconResolver& Installed() {
    static IconResolver resolver;
    return resolver;
}
}  // namespace

void SetResolver(IconResolver resolver) { Installed() = std::move(resolver); }

bool HasResolver() { return static_cast<bool>(Installed()); }

std::shared_ptr<Sprite> Resolve(std::string_view name) {
    if (name.empty() || !Installed()) return nullptr;
    return Installed()(name);
}

}  // namespace verdant::ItemIcons
