// src/garden/WorldTap.h
// Taps on the world, as the obstacles, plots and tools of the garden read them: a press and release
// of the primary pointer (the mouse's left button, or the first finger) that did not travel on the
// way, and that neither began nor ended over the interface. The end of a camera drag over a stone
// or a plot is therefore no tap, and opens no panel.
//
// One record per world follows the pointer; anything that reads taps calls Watch() when it starts,
// so that the record exists before the press it has to see.
#pragma once

#include "platform/core/Engine.h"

namespace verdant {

/// Follows the primary pointer from press to release (see the top of this file).
class WorldTap : public EngineService {
public:
    /// How far, in pixels, the pointer may move between press and release and still make a tap.
    static constexpr float kMaxTravelPixels = 12.0f;

    /// Made by the world on first use.
    explicit WorldTap(World&) {}

    /// Makes sure the current world follows the pointer (call when starting).
    static void Watch();
    /// True in the frame a tap ends; at is the release point (pixels from the lower left).
    static bool Released(Vec2& at);

    void OnPointer() override;

private:
    Vec2 pressAt;
    bool pressed = false;      // a press that may still become a tap
    bool releasedTap = false;  // this frame ended a tap
    Vec2 releaseAt;
};

}  // namespace verdant
