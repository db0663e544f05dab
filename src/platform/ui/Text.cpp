/*
 * Answers how large a label is and, with best fit, which whole size it is drawn at. The size
 * queries resolve the font size first and then hand the text to the measurer, so with best fit one
 * query can measure the text several times. The rectangle is read at call time and no result is
 * kept.
 */
#include "platform/ui/Text.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextMeasurer.h"

#include <algorithm>
#include <cmath>

namespace verdant {

const TextMeasurer& Text::measurer() const {
    if (CanvasSystem* s = world().FindService<CanvasSystem>()) return s->textMeasurer();
    return CanvasSystem::HeadlessMeasurer();
}

float Text::ResolvedFontSize() const {
    if (!bestFit) return fontSize;
    Vec2 box = RectTransform::PlacementOf(gameObject()).size;
    // Rounded inward to whole sizes, with swapped limits allowed: 10.5 and 14.9 search 11 to 14.
    int lo = static_cast<int>(std::ceil(std::min(minFontSize, maxFontSize)));
    int hi = static_cast<int>(std::floor(std::max(minFontSize, maxFontSize)));
    lo = std::max(lo, 1);
    if (hi < lo) return static_cast<float>(lo);
    const TextMeasurer& m = measurer();
    auto fits = [&](int size) {
        Vec2 s = m.Measure(text, font, static_cast<float>(size), lineSpacing, wrap ? box.x : 0.0f);
        return s.x <= box.x + 1e-3f && s.y <= box.y + 1e-3f;
    };
    if (!fits(lo)) return static_cast<float>(lo);  // nothing fits: the smallest allowed
    while (lo < hi) {  // largest fitting size; bigger text never needs less room
        // Rounds up so that the range shrinks on every pass: with 10 and 11 left, rounding down
        // would try 10 forever.
        int mid = (lo + hi + 1) / 2;
        if (fits(mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return static_cast<float>(lo);
}

Vec2 Text::PreferredSize(float widthLimit) const {
    return measurer().Measure(text, font, ResolvedFontSize(), lineSpacing, widthLimit);
}

float Text::preferredHeight() const {
    return PreferredSize(wrap ? RectTransform::PlacementOf(gameObject()).size.x : 0.0f).y;
}

}  // namespace verdant
