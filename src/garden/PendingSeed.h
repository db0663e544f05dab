// src/garden/PendingSeed.h
// A seed that has left the inventory but not yet come up: planting puts one of these on the tapped
// spot under the garden root at once, so the garden save stores the seed (as a growing seed that
// has grown no time and has no weight yet) in the same frame the inventory gives it up. When the
// growing seed appears the marker goes, in the same frame as the save that then holds the seed.
// A game that ends in between gets the seed back, growing, where it was tapped.
#pragma once

#include "platform/core/Engine.h"

#include <string>

namespace verdant {

/// Marks where a planted seed is about to come up.
class PendingSeed : public Component {
public:
    std::string itemId;  ///< the seed's catalogue item
};

}  // namespace verdant
