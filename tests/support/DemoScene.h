// tests/support/DemoScene.h
// A small garden built from the procedural meshes, on which the renderer's frame tests draw every
// kind of thing the renderer knows: a lawn, a few coloured models and fruit (batched), a tree with a
// name sign, a highlighted fruit, a hose line, sparkles, the sun with shadows, a clear-day sky with
// clouds, and a price panel reading "1,000¢" with a coin icon.
#pragma once

namespace verdant {

/// Builds the demo scene in the current world: a camera tagged "MainCamera", a sun Light, the sky
/// material in the world's RenderSettings, the models, and a UI canvas.
void BuildDemoScene();

}  // namespace verdant
