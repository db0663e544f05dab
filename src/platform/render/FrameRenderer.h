// src/platform/render/FrameRenderer.h
// What a window backend calls once per drawn frame to put the world on screen. The OpenGL renderer
// implements it; the headless runner has none. Game code never calls it.
#pragma once

namespace verdant {

class World;

/// Draws a whole frame of a world into the current drawable.
class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    /// Draws the world's cameras, sky, scene, particles and UI into a drawable of the given size in pixels.
    virtual void DrawFrame(World& world, int drawableWidth, int drawableHeight) = 0;
    /// The frame just drawn was handed to the window (the swap), which took presentMs: a renderer that
    /// measures what its frames cost counts that in (a window system may copy the whole frame there).
    virtual void FrameShown(double presentMs) { (void)presentMs; }
};

}  // namespace verdant
