// src/app/GameRenderer.h
// The desktop game's renderer: the OpenGL renderer with the items' icons drawn from their own
// models. An icon is drawn the first time an image asks for it, between two frames (icon drawing
// uses the GPU offscreen and must not run inside a frame's draw); until then, and for names no item
// model stands for, the image shows the catalogue's painted placeholder.
#pragma once

#include "platform/render/FrameRenderer.h"

#include <memory>

namespace verdant {

/// The OpenGL renderer with item icons; null (logged by the renderer) when it cannot start.
/// Make it with the window's GL context current and drop it before the window.
std::unique_ptr<FrameRenderer> MakeGameRenderer();

}  // namespace verdant
