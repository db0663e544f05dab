// src/platform/gl/IconRenderer.h
// Inventory and shop icons drawn from the items' own models: the template's prototype is drawn
// offscreen from a fixed three-quarter view (front, right, above; orthographic, framed so the whole
// model fits with a small margin) under a soft key light and ambient, into a sprite with a fully
// transparent background. Icons are cached by template name and size, so a shop asks for its icons
// every time it opens and only the first ask draws.
//
// Needs a current GL context (like GlRenderer): GL objects are made on the first Render and freed by
// the destructor while the same context is current. A cached icon is returned without GL calls.
// What is drawn: every MeshRenderer with a mesh and at least one material on an active object of
// the prototype, at its world matrix, with its materials' colours, textures and vertex colours
// (cut-out and blended queues as in the game). A template with nothing to draw gives a fully
// transparent icon (still a sprite, so a slot shows nothing rather than a missing picture).
// Pixels are stored with straight (not premultiplied) alpha, as UI images expect.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace verdant {

class Sprite;
class Template;

/// Draws and caches item icons from templates (see the top of this file).
class IconRenderer {
public:
    /// An icon renderer; no GL call is made until the first Render.
    IconRenderer();
    ~IconRenderer();
    IconRenderer(const IconRenderer&) = delete;
    IconRenderer& operator=(const IconRenderer&) = delete;

    /// The icon of t, sizePixels square (clamped to 8..1024), named after the template; cached.
    /// Null (with a log line) when there is no current GL context or the drawing could not be set up.
    std::shared_ptr<Sprite> Render(const Template& t, int sizePixels = 128);
    /// The cached icon of a template name and size, or null.
    std::shared_ptr<Sprite> Find(std::string_view templateName, int sizePixels = 128) const;
    /// Forgets every cached icon (sprites already handed out stay valid).
    void Clear();
    /// Number of cached icons.
    size_t cachedCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace verdant
