// Item icons painted on the CPU, for runs without a GPU (the headless runner, tests): a rounded
// tile in the item's colour with a darker rim and a simple white-outlined shape for its kind.
#include "content/ContentSet.h"
#include "content/ItemContent.h"
#include "platform/render/Render.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace verdant {

namespace {

constexpr int kSize = 64;

Color Shade(Color c, float k) { return Color(std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f)); }

/// Coverage (0..1) of the pixel centre (x, y) by a rounded rectangle, softened over one pixel.
float RoundedRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
    const float dx = std::max(std::fabs(x - cx) - (hw - r), 0.0f);
    const float dy = std::max(std::fabs(y - cy) - (hh - r), 0.0f);
    const float d = std::sqrt(dx * dx + dy * dy) - r;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

float Circle(float x, float y, float cx, float cy, float r) {
    const float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

/// Coverage of a thick line segment from (ax, ay) to (bx, by).
float Segment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
    const float vx = bx - ax, vy = by - ay;
    const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
    const float px = ax + vx * t - x, py = ay + vy * t - y;
    return std::clamp(0.5f - (std::sqrt(px * px + py * py) - halfWidth), 0.0f, 1.0f);
}

/// Coverage of the kind's shape (y up, in pixels of the 64 x 64 icon).
float ShapeCoverage(IconShape shape, float x, float y) {
    switch (shape) {
        case IconShape::Packet: return RoundedRect(x, y, 32, 31, 14, 19, 3);
        case IconShape::Fruit:
            return std::max(Circle(x, y, 32, 29, 15), Segment(x, y, 33, 42, 40, 50, 3.0f));
        case IconShape::Tool:
            return std::max(Segment(x, y, 18, 16, 42, 40, 3.5f), RoundedRect(x, y, 44, 44, 9, 6, 2));
        case IconShape::Decoration:
            return std::max(RoundedRect(x, y, 32, 25, 15, 11, 2),
                            Segment(x, y, 14, 36, 32, 50, 3.5f) + Segment(x, y, 32, 50, 50, 36, 3.5f));
        case IconShape::Pet:
            return std::max({Circle(x, y, 32, 28, 14), Circle(x, y, 21, 43, 6), Circle(x, y, 43, 43, 6)});
    }
    return 0.0f;
}

std::shared_ptr<Sprite> Paint(const IconArt& icon) {
    auto texture = std::make_shared<Texture>(kSize, kSize, Color32(0, 0, 0, 0));
    texture->name = "Icon " + icon.iconName;
    texture->wrapMode = TextureWrapMode::Clamp;
    const Color tile = Shade(icon.color, 1.15f);
    const Color rim = Shade(icon.color, 0.6f);
    const Color mark = icon.shape == IconShape::Packet ? Color(0.98f, 0.95f, 0.86f) : Shade(icon.color, 0.75f);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            const float x = static_cast<float>(px) + 0.5f, y = static_cast<float>(py) + 0.5f;
            const float outer = RoundedRect(x, y, 32, 32, 30, 30, 10);
            if (outer <= 0.0f) continue;
            const float inner = RoundedRect(x, y, 32, 32, 27, 27, 8);
            Color c = Color::Lerp(rim, tile, inner);
            // The shape in a darker tint with a white outline (the shape minus its inset), readable on any tile.
            const float cover = ShapeCoverage(icon.shape, x, y);
            const float inset = std::min({ShapeCoverage(icon.shape, x - 1.5f, y), ShapeCoverage(icon.shape, x + 1.5f, y),
                                          ShapeCoverage(icon.shape, x, y - 1.5f), ShapeCoverage(icon.shape, x, y + 1.5f)});
            c = Color::Lerp(c, Color::white, cover);
            c = Color::Lerp(c, mark, inset);
            if (icon.shape == IconShape::Packet) {
                c = Color::Lerp(c, icon.color, Circle(x, y, 32, 27, 7.5f));
            }
            texture->SetPixel(px, py, c.WithAlpha(outer));
        }
    }
    std::shared_ptr<Sprite> sprite = Sprite::Create(texture);
    sprite->name = icon.iconName;
    return sprite;
}

}  // namespace

namespace ItemContent {

std::shared_ptr<Sprite> PlaceholderIcon(std::string_view iconName) {
    static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> painted;
    if (auto it = painted.find(iconName); it != painted.end()) return it->second;
    const IconArt* icon = TheContent().FindIcon(iconName);
    if (!icon) return nullptr;
    std::shared_ptr<Sprite> sprite = Paint(*icon);
    painted.emplace(std::string(iconName), sprite);
    return sprite;
}

}  // namespace ItemContent

}  // namespace verdant
