// src/platform/ui/Canvas.h
// A screen-space canvas: the root of a UI tree, drawn over the 3D view and covering the whole screen.
// Canvases draw in increasing sortOrder (equal orders in hierarchy order); inside a canvas, later
// siblings draw on top of earlier ones and children on top of their parent. A Canvas below another
// canvas is part of its parent's tree (its own sort order is not used).
//
// CanvasScaler on the canvas's object makes the UI scale with the screen: with a reference
// resolution of 1920 x 1080, a 1280 x 720 screen shows the UI at 2/3 size. matchWidthOrHeight blends
// between following the width (0) and the height (1), geometrically, so that 0.5 keeps the area
// ratio fair on screens of another shape.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

namespace verdant {

/// Root of a screen-space UI tree.
class Canvas : public Component {
public:
    int sortOrder = 0;          ///< canvases with higher orders draw on top and get the pointer first
    float scaleFactor = 1.0f;   ///< screen pixels per canvas unit when there is no CanvasScaler

    /// Screen pixels per canvas unit now (from the CanvasScaler when the object has one).
    float ScaleFactor() const;
    /// The canvas's frame: the whole screen, in canvas units.
    RectPlacement RootPlacement() const;
    /// True when no enabled canvas sits above this one.
    bool IsRootCanvas() const;

    void OnEnable() override;
    void OnDisable() override;
};

/// How a CanvasScaler picks the scale factor.
enum class CanvasScaleMode {
    ConstantPixelSize,    ///< a fixed scale factor
    ScaleWithScreenSize,  ///< follows the screen relative to a reference resolution
};

/// Scales its canvas with the screen (see the top of this file).
class CanvasScaler : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;  ///< how the factor is chosen
    Vec2 referenceResolution{1920.0f, 1080.0f};  ///< the screen size the UI was laid out for
    float matchWidthOrHeight = 0.0f;             ///< 0 follows the width, 1 the height
    float scaleFactor = 1.0f;                    ///< the factor in ConstantPixelSize mode

    /// The factor for a screen of width x height pixels.
    float ScaleFactorFor(int width, int height) const;
    /// The factor for the current screen.
    float ScaleFactor() const;
};

}  // namespace verdant
