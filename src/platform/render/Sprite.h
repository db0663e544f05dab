// src/platform/render/Sprite.h
// A picture cut from a texture: its rectangle in pixels, the pivot it is placed and turned about,
// and a border for sliced (nine-patch) images whose edges keep their size while the middle stretches.
// Sprites are shared: std::shared_ptr<Sprite>.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Rect.h"
#include "platform/render/Texture.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace verdant {

/// A rectangle of a texture with a pivot and an optional slicing border.
class Sprite {
public:
    std::string name;  ///< for log lines and debugging

    /// A sprite of rect (pixels, origin lower-left) of texture; rect is clipped to the texture
    /// (with a warning). pivot is a fraction of the rect (0.5, 0.5: the middle); border is
    /// left, bottom, right, top in pixels, clamped so that opposite borders never overlap.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = Vec2(0.5f, 0.5f),
                                          float pixelsPerUnit = 100.0f, glm::vec4 border = glm::vec4(0.0f));
    /// A sprite of the whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    /// The texture the sprite is cut from (never null for a made sprite).
    const std::shared_ptr<Texture>& texture() const { return tex; }
    /// The sprite's rectangle in pixels of the texture.
    const Rect& rect() const { return area; }
    /// The pivot as a fraction of the rectangle.
    Vec2 pivot() const { return pivotPoint; }
    /// Slicing border in pixels: left, bottom, right, top.
    glm::vec4 border() const { return edge; }
    /// True when the sprite has a slicing border.
    bool IsSliced() const { return edge.x > 0.0f || edge.y > 0.0f || edge.z > 0.0f || edge.w > 0.0f; }
    /// Pixels per world unit when drawn in the world.
    float pixelsPerUnit() const { return ppu; }
    /// The rectangle in uv (0..1 over the texture).
    Rect uvRect() const;
    /// Size in world units (rect size / pixels per unit).
    Vec2 worldSize() const { return Vec2(area.width / ppu, area.height / ppu); }

private:
    Sprite() = default;
    std::shared_ptr<Texture> tex;
    Rect area;
    Vec2 pivotPoint{0.5f, 0.5f};
    glm::vec4 edge{0.0f};
    float ppu = 100.0f;
};

}  // namespace verdant
