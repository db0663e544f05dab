/*
 * Changes the look of one wardrobe card through the references and colours set on it; a star or
 * outline with no object behind it is skipped.
 */
#include "customisation/PlayerCustomItem.h"

#include "platform/ui/UI.h"

namespace verdant {

void PlayerCustomItem::PaintVip() {
    for (const Ref<Image>& star : starsImage) {
        if (Image* i = star.Get()) i->color = vipColor;
    }
}

void PlayerCustomItem::PaintDefault() {
    for (const Ref<Image>& star : starsImage) {
        if (Image* i = star.Get()) i->color = deafaultColor;
    }
}

void PlayerCustomItem::SetOutline(bool on, Color color) {
    UIOutline* o = outline.Get();
    if (!o) return;
    // The colour is set when switching off too.
    o->effectColor = color;
    o->SetEnabled(on);
}

bool PlayerCustomItem::OutlineOn() const {
    const UIOutline* o = outline.Get();
    return o && o->enabled();
}

}  // namespace verdant
