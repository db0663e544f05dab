/*
 * Copies the renderer's timings and counters into a FrameStats and writes such a struct as JSON.
 * Only StatsOf touches the renderer; FrameStatsJson works from the struct alone, so stats filled
 * in elsewhere print in the same form.
 */
#include "app/FrameStats.h"

#include "platform/gl/GlRenderer.h"
#include "platform/json/JsonWriter.h"

namespace verdant {

FrameStats StatsOf(const GlRenderer& renderer) {
    const GlFrameStats& s = renderer.stats();
    FrameStats out;
    out.frameMs = renderer.frameIntervalMs();
    // A frame time of 20 ms gives 50 fps; with no frame timed yet the result is 0 rather than a
    // division by zero.
    out.fps = out.frameMs > 0.0 ? 1000.0 / out.frameMs : 0.0;
    const GlPassTimes& p = s.passes;
    out.passes = {{"shadow", p.shadow},   {"opaque", p.opaque}, {"sky", p.sky}, {"transparent", p.transparent},
                  {"effects", p.effects}, {"post", p.post},     {"ui", p.ui},   {"copy", p.copy}};
    out.draws = s.drawCalls;
    out.triangles = s.triangles + s.shadowTriangles;
    out.quality = renderer.Quality();
    return out;
}

std::string FrameStatsJson(const FrameStats& stats) {
    JsonWriter w;
    w.BeginObject();
    w.Key("stats");
    w.BeginObject();
    w.Key("fps");
    w.Double(stats.fps);
    w.Key("frame_ms");
    w.Double(stats.frameMs);
    w.Key("passes");
    w.BeginObject();
    // Passes come out in the order they were listed.
    for (const auto& [name, ms] : stats.passes) {
        w.Key(name);
        w.Double(ms);
    }
    w.EndObject();
    w.Key("draws");
    w.Int(stats.draws);
    w.Key("triangles");
    w.Int(stats.triangles);
    w.Key("quality");
    w.String(QualityName(stats.quality));
    w.EndObject();
    w.EndObject();
    return w.Take();
}

}  // namespace verdant
