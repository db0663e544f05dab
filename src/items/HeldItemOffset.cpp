/*
 * Overwrites the target's local position and rotation, so repeated calls never accumulate.
 */
#include "items/HeldItemOffset.h"

namespace verdant {

void HeldItemOffset::ApplyTo(Transform& target) const {
    target.SetLocalPosition(localPosition);
    target.SetLocalRotation(Euler(localEulerAngles));
}

}  // namespace verdant
