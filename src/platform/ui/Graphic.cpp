/*
 * Finds a graphic's screen rectangle from its object's current placement.
 */
#include "platform/ui/Graphic.h"

#include "platform/ui/RectTransform.h"

namespace verdant {

Rect Graphic::GetScreenRect() const { return RectTransform::PlacementOf(gameObject()).ScreenRect(); }

}  // namespace verdant
