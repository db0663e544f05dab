// src/items/HotbarKeys.h
// On a keyboard the number keys 1 to 9 pick the hotbar's slots, left to right, exactly as a tap on
// the slot does: the first press selects the slot's entry, a second press on the same key puts it
// away again.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// Selects hotbar slots with the number keys.
class HotbarKeys : public Component {
public:
    void Update() override;
};

}  // namespace verdant
