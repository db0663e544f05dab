// src/app/FrameStats.h
// What the script's `print stats` answers: the frame rate the player sees, what the last frame drew
// and what each of its parts took, and the renderer's quality level. Headless runs have no renderer:
// their frame time is the CPU time of a game frame, and they draw nothing.
#pragma once

#include "platform/render/RenderQuality.h"

#include <string>
#include <utility>
#include <vector>

namespace verdant {

class GlRenderer;

/// One `print stats` answer.
struct FrameStats {
    double fps = 0.0;       ///< frames a second (1000 / frameMs; 0 before a frame)
    double frameMs = 0.0;   ///< milliseconds a frame, averaged over the last frames
    std::vector<std::pair<std::string, double>> passes;  ///< milliseconds per part of the last drawn frame
    int draws = 0;          ///< draw calls of the last frame
    int triangles = 0;      ///< triangles of the last frame, shadow map included
    QualityLevel quality = QualityLevel::High;
};

/// The stats of a windowed run's renderer.
FrameStats StatsOf(const GlRenderer& renderer);
/// The answer line: {"stats":{"fps":F,"frame_ms":M,"passes":{...},"draws":N,"triangles":T,"quality":Q}}.
std::string FrameStatsJson(const FrameStats& stats);

}  // namespace verdant
