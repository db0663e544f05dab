// src/platform/gl/DemoScene.h
// A small garden built from the procedural meshes, for looking at the renderer with no game loaded
// (the desktop runner's --demo) and for screenshots of every kind of thing it draws: a lawn, a few
// coloured models and fruit (batched), a tree with a name sign, a highlighted fruit, a hose line,
// sparkles, the sun with shadows, a clear-day sky with clouds, and a price panel reading "1,000¢"
// with a coin icon.
#pragma once

namespace verdant {

/// Builds the demo scene in the current world: a camera tagged "MainCamera", a sun Light, the sky
/// material in the world's RenderSettings, the models, and a UI canvas.
void BuildDemoScene();

}  // namespace verdant
