// src/platform/ui/FrameRateOverlay.h
// The frame-rate overlay the player toggles with F3: frames a second, milliseconds a frame and the
// renderer's quality level, in a small label at the top of the screen above every other canvas. Headless (no renderer)
// it says so instead of a rate.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <string>

namespace verdant {

class GameObject;
class RenderQuality;
class Text;

/// The F3 frame-rate overlay (see the top of this file).
class FrameRateOverlay : public Component {
public:
    /// Builds the overlay's own canvas and label as a new root object, hidden until F3.
    static FrameRateOverlay& Create();

    /// Shows or hides the label.
    void SetShown(bool shown);
    /// True while the label shows.
    bool shown() const;
    /// What the label says for a renderer's report (null: no renderer).
    static std::string Describe(const RenderQuality* quality);

    void Update() override;

    Ref<GameObject> label;  ///< the label's object, shown and hidden by F3
    Ref<Text> text;         ///< the label's text

private:
    float refresh = 0.0f;  // seconds until the text is written again (a steady number is readable)
};

}  // namespace verdant
