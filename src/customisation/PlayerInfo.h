// src/customisation/PlayerInfo.h
// The accessory holder of one outfit model: one object per accessory, by accessory number order,
// each shown or hidden on that model. A hat accessory takes the place of the outfit's own
// headwear, which is hidden while one is worn.
#pragma once

#include "platform/core/Engine.h"

#include <vector>

namespace verdant {

/// Which accessory an outfit model shows.
class PlayerInfo : public Component {
public:
    std::vector<Ref<GameObject>> itemObjs;   ///< one object per accessory (empty entries allowed)
    std::vector<bool> coversHead;            ///< per accessory: it replaces the outfit's headwear
    std::vector<Ref<GameObject>> headwear;   ///< the outfit's own hat and hair parts a hat hides

    /// Hides every accessory object, then shows accessory index (none when out of range).
    void ShowOnly(int index);
    /// The accessory shown, or -1.
    int Shown() const;
};

}  // namespace verdant
