// src/bots/NameTag.h
// Keeps a fake player's name over its head readable the way players expect of name tags: near the
// camera it is drawn at its own size, farther off it grows so its letters keep about the same height
// on screen, up to a cap, and past a far distance it fades out so the whole island's names do not
// clutter the view. The light lettering carries a dark edge (set where the tag is built), so it reads
// on a bright sky, at night and in rain.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/TextMesh.h"

namespace verdant {

/// How a name tag's size and strength follow its distance from the camera.
struct NameTagSizing {
    float lineHeight = 0.34f;      ///< the tag's line height at scale 1, metres
    float viewShare = 0.024f;      ///< wanted line height as a share of the view's height
    float minScale = 0.7f;         ///< smallest scale (tags close to the camera)
    float maxScale = 2.8f;         ///< largest scale: beyond its distance the tag shrinks on screen again
    float fadeStart = 40.0f;       ///< metres from the camera where the tag starts to fade
    float hideDistance = 55.0f;    ///< metres from the camera from which the tag is hidden

    /// The tag at one distance.
    struct Look {
        float scale = 1.0f;   ///< uniform scale of the tag
        float alpha = 1.0f;   ///< 1 shown fully, 0 hidden
    };

    /// The tag's scale and strength at distance metres from a camera with this vertical field of view.
    Look At(float distance, float fieldOfViewDegrees) const;
    /// The share of the view's height that a line of the tag at this scale takes at that distance.
    float ViewShareAt(float distance, float fieldOfViewDegrees, float scale) const;
};

/// Sizes and fades a name tag for the main camera every frame, with the world's other tags
/// (NameTagCrowd). Sits on the bot (which stays active); the tag is a child text, hidden (not
/// deactivated, so its name stays) while too far to show.
class NameTag : public Component {
public:
    Ref<TextMesh> label;       ///< the tag
    NameTagSizing sizing;      ///< the rule
    float baseHeight = 0.0f;   ///< height of the tag's lower edge over this object, metres
    float crowdAlpha = 1.0f;   ///< strength left by nearer tags in front of this one (see NameTagCrowd)

    /// Sizes the tag for a camera at cameraPosition (at full strength: the crowd dims it after).
    void Fit(Vec3 cameraPosition, float fieldOfViewDegrees);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};

}  // namespace verdant
