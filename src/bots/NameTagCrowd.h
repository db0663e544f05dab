// src/bots/NameTagCrowd.h
// The name tags of one world, arranged together once a frame. Each tag is first sized for the camera
// (NameTag::Fit); then, nearest first, a tag whose lettering on screen runs into a nearer tag's is
// dimmed, so that where bots stand on one line of sight the nearest name reads and the ones behind it
// stay as faint hints instead of a tangle of letters. Dimming eases in and out over a fraction of a
// second, so bots walking past each other do not make their tags flicker.
#pragma once

#include "platform/core/Engine.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace verdant {

class Camera;
class NameTag;

/// Arranges every enabled name tag of a world for its main camera.
class NameTagCrowd : public EngineService {
public:
    explicit NameTagCrowd(World&) {}

    float dimmedAlpha = 0.3f;     ///< strength of a tag behind a nearer one
    float easeSeconds = 0.2f;     ///< time a tag takes to dim or come back fully
    float widthPerGlyph = 0.5f;   ///< a glyph's width as a share of the line height (the tag font's average)

    /// A tag takes part (its OnEnable).
    void Add(NameTag& tag);
    /// A tag leaves (its OnDisable).
    void Remove(NameTag& tag);
    /// Sizes every tag for the camera and dims those behind nearer ones; deltaTime drives the easing.
    void Arrange(const Camera& camera, float deltaTime);
    /// Arranges once in frame (the first tag to ask does it for all, after every tag has moved).
    void ArrangeOnce(uint64_t frame, const Camera& camera, float deltaTime);

    /// Screen rectangle of a line of text centred at a point: half width and half height in pixels.
    struct Box {
        float x = 0.0f, y = 0.0f, halfWidth = 0.0f, halfHeight = 0.0f;
        bool Overlaps(const Box& other) const;
    };
    /// Number of characters (not bytes) of UTF-8 text.
    static int GlyphCount(std::string_view text);

private:
    struct Placed {  // a tag as this frame's camera sees it
        NameTag* tag;
        float distance;
        Box box;
        bool onScreen;
    };

    std::vector<NameTag*> tags;
    std::vector<Placed> placed;  // this frame's, kept to reuse its storage
    uint64_t arrangedFrame = 0;
};

}  // namespace verdant
