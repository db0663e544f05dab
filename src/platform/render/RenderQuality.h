// src/platform/render/RenderQuality.h
// How much the renderer spends on a frame. High is the full picture (multisampling, soft shadows from
// every caster); Medium and Low give up, in turn, multisampling, shadow filtering, the shadows of
// small objects and part of the 3D resolution, so a software rasteriser or a weak phone keeps its
// frame rate. The level is picked from the device at start and lowered by the renderer when the first
// seconds are too slow, unless the player chose one; the player's choice is kept in the settings store
// (see runtime/QualitySetting.h). The world's RenderQuality service says what the renderer drew with.
#pragma once

#include "platform/core/EngineService.h"

#include <optional>
#include <string_view>

namespace verdant {

class World;

/// The renderer's quality levels, cheapest first.
enum class QualityLevel { Low = 0, Medium = 1, High = 2 };

/// The level's stored and printed name: "low", "medium" or "high".
std::string_view QualityName(QualityLevel level);
/// The level of a name (as QualityName writes it, any letter case); nothing for anything else.
std::optional<QualityLevel> ParseQuality(std::string_view name);

/// What the renderer of a world drew its last frame with (nothing reported: no renderer, e.g. headless).
class RenderQuality : public EngineService {
public:
    explicit RenderQuality(World&) {}
    /// Called by the renderer after each frame.
    void Report(QualityLevel inUse, bool chosenAutomatically, double averageFrameMs = 0.0) {
        level = inUse;
        automatic = chosenAutomatically;
        frameMs = averageFrameMs;
        reported = true;
    }
    /// The level of the last drawn frame (High when nothing was drawn).
    QualityLevel inUse() const { return level; }
    /// True when the renderer picked the level itself (no stored choice).
    bool automaticallyChosen() const { return automatic; }
    /// True once a renderer drew a frame of this world.
    bool hasRenderer() const { return reported; }
    /// Milliseconds between shown frames, averaged over the last frames (0: not known yet).
    double frameIntervalMs() const { return frameMs; }

private:
    QualityLevel level = QualityLevel::High;
    bool automatic = true;
    bool reported = false;
    double frameMs = 0.0;
};

}  // namespace verdant
