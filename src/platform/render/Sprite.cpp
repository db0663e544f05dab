/*
 * Builds sprites from a texture and a pixel rectangle, replacing unusable input with fallbacks
 * instead of failing, and converts the rectangle to uv. The short Create forwards to the full one,
 * so both go through the same checks. Their order matters: non-finite values are replaced before
 * clamping, and the border is fitted to the rectangle only after clipping.
 */
#include "platform/render/Sprite.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace verdant {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot, float pixelsPerUnit,
                                       glm::vec4 border) {
    if (!texture) {
        Log::Warning("[Sprite] Made without a texture; using a 1 x 1 white texture.");
        texture = Texture::Solid(Color::white);
    }
    auto s = std::shared_ptr<Sprite>(new Sprite());
    float tw = static_cast<float>(texture->width());
    float th = static_cast<float>(texture->height());
    if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.width) || !std::isfinite(rect.height)) {
        Log::Warning("[Sprite] Rect of \"" + texture->name + "\" is not a number; using the whole texture.");
        rect = Rect(0, 0, tw, th);
    }
    // One sum tests all four parts, since a NaN or infinity in any of them makes it non-finite.
    if (!std::isfinite(border.x + border.y + border.z + border.w)) border = glm::vec4(0.0f);
    float x0 = std::clamp(rect.x, 0.0f, tw), y0 = std::clamp(rect.y, 0.0f, th);
    // Clamping from x0 and y0 upward keeps the size from going negative; on a 64 pixel wide
    // texture, x 50 with width 30 ends up 14 wide.
    float x1 = std::clamp(rect.xMax(), x0, tw), y1 = std::clamp(rect.yMax(), y0, th);
    Rect clipped(x0, y0, x1 - x0, y1 - y0);
    if (!(clipped == rect)) {
        Log::Warning("[Sprite] Rect of \"" + texture->name + "\" reaches outside the texture; clipped to it.");
    }
    s->tex = std::move(texture);
    s->area = clipped;
    s->pivotPoint = pivot;
    s->ppu = (std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0.0f) ? pixelsPerUnit : 100.0f;
    // Opposite borders may meet but never cross, or the middle of a sliced image turns inside out.
    glm::vec4 b = glm::max(border, glm::vec4(0.0f));
    // Both sides shrink by one factor, which keeps their ratio: 30 and 10 on a width of 20 become
    // 15 and 5.
    if (b.x + b.z > clipped.width) {
        float k = clipped.width / (b.x + b.z);
        b.x *= k;
        b.z *= k;
    }
    if (b.y + b.w > clipped.height) {
        float k = clipped.height / (b.y + b.w);
        b.y *= k;
        b.w *= k;
    }
    s->edge = b;
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // Matches the 1 x 1 fallback texture used for null.
    Rect all(0, 0, 1, 1);
    if (texture) all = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    return Create(std::move(texture), all);
}

Rect Sprite::uvRect() const {
    float tw = static_cast<float>(tex->width());
    float th = static_cast<float>(tex->height());
    return Rect(area.x / tw, area.y / th, area.width / tw, area.height / th);
}

}  // namespace verdant
