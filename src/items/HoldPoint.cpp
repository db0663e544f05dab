/*
 * Falls back to its own transform when none was set beforehand.
 */
#include "items/HoldPoint.h"

namespace verdant {

void HoldPoint::Awake() {
    if (!t) t = &transform();
}

}  // namespace verdant
