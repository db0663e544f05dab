// src/platform/gl/QualityProfile.h
// What each quality level turns on in the OpenGL renderer, how the first level is picked from the
// device, and the probe that lowers it when the first frames are too slow.
//
// The costs behind the levels, as a software rasteriser (Mesa's llvmpipe) pays them: nearly all of a
// frame is fragment shading, so Low draws the 3D view at part of the resolution without multisampling
// (an edge filter smooths the stairs while scaling up; the UI keeps the full resolution), samples the
// shadow map once per pixel, leaves small objects (fruit, crops, grass) out of the shadow map and
// redraws that map only when a caster or the sun moved; objects a few dozen pixels across draw a
// simplified mesh (see MeshSimplify.h), and specks of a pixel or two are not drawn. High is the full
// picture of GlRendererOptions.
// On the game's thread such a rasteriser pays for every triangle it is handed (clipping, setup and
// binning, whether or not the triangle covers a pixel) far more than for its vertices: Low therefore
// switches to the far forms sooner and draws each caster's shadow one form coarser than the caster
// (a shadow in a 1,024-texel map, sampled once, shows no more than the coarser form's outline).
// A device too slow even for Low (a software rasteriser on few cores) gets a smaller 3D view still.
#pragma once

#include "platform/render/RenderQuality.h"

#include <optional>
#include <string_view>
#include <vector>

namespace verdant {

struct GlRendererOptions;

/// The renderer's settings at one quality level.
struct QualityProfile {
    int msaaSamples = 4;            ///< multisampling of the 3D view (0: off)
    int shadowMapSize = 2048;       ///< edge of the sun's shadow map in texels (0: no shadows)
    int shadowTaps = 9;             ///< filtered shadow-map samples per pixel: 9, 4 or 1
    float smallCasterSize = 0.0f;   ///< objects whose largest world extent is below this (metres) cast no shadow
    float renderScale = 1.0f;       ///< 3D view resolution relative to the window (the UI stays at 1)
    bool edgeFilter = false;        ///< post-process edge smoothing of the 3D view
    bool reuseShadowMap = false;    ///< redraw the shadow map only when a caster or the sun changed
    int shadowInterval = 1;         ///< with reuse: frames at least between redraws (2: a moving caster's shadow lags a frame)
    float farPixels = 0.0f;         ///< objects fewer pixels across than this draw their mesh's far form (0: never)
    float tinyPixels = 0.0f;        ///< objects fewer pixels across than this draw the coarsest form (0: never)
    float cullPixels = 0.0f;        ///< objects fewer pixels across than this are not drawn at all (0: never)
    int shadowCoarser = 0;          ///< casters draw this many forms coarser in the shadow map than on screen
};

/// Draws the 3D view at scale times the profile's render scale. A view scaled to 60 % or less loses
/// its edge filter: scaling up already softens its edges, and the filter's extra reads at every
/// window pixel then cost more than the smaller view saved.
void ScaleView(QualityProfile& profile, float scale);

/// The profile of a level; High is what options ask for, the lower levels never ask more of it.
QualityProfile ProfileFor(QualityLevel level, const GlRendererOptions& options);

/// The starting level for a driver: its GL_RENDERER string and whether it is desktop GL (false: GLES).
/// Software rasterisers start at Low, GLES devices at Medium, desktop GPUs at High.
QualityLevel QualityForDevice(std::string_view rendererName, bool desktopGl);
/// True for the GL_RENDERER string of a software rasteriser (llvmpipe, softpipe, SwiftShader...).
bool IsSoftwareRenderer(std::string_view rendererName);

/// What a probe made of a run of frames.
enum class ProbeVerdict {
    Measuring,  ///< not enough frames yet
    Fine,       ///< within the budget: keep what is drawn, for good
    TooSlow,    ///< over the budget: draw less, then measure again
};

/// Watches what the first frames cost and says when they are too slow. Frames cost what DrawFrame
/// took until the frame was finished; the first frames after a start or a change (shader warm-up,
/// uploads) are skipped, then the median of a run of frames is set against the frame budget (a run
/// ends early when its first frames are clearly slow, so a slow device does not wait long for its
/// correction). Once a run was fine the probe stops measuring.
class QualityProbe {
public:
    static constexpr int kWarmupFrames = 10;    ///< frames skipped after a start or a change
    static constexpr int kMeasuredFrames = 90;  ///< frames whose median decides
    static constexpr int kQuickFrames = 15;     ///< frames after which a clearly slow run ends early
    static constexpr double kClearlySlow = 2.0; ///< times the budget that is clearly slow
    static constexpr double kBudgetMs = 1000.0 / 60.0 * 1.1;  ///< a 60 Hz frame with a little slack

    /// True while frames are still being measured (the renderer then finishes each frame to time it).
    bool measuring() const { return !settled; }
    /// Takes one frame's cost; TooSlow ends a run and starts the next one (for what is drawn next).
    ProbeVerdict Feed(double frameMs);
    /// Stops measuring for good (nothing cheaper is left to try).
    void Settle() { settled = true; }
    /// Starts over (the player changed the level or chose automatic again).
    void Restart();
    /// The median of the last finished run, 0 before one finished.
    double lastMedianMs() const { return lastMedian; }

private:
    int seen = 0;
    bool settled = false;
    double lastMedian = 0.0;
    std::vector<double> costs;
};

/// Share of Low's render scale a software rasteriser starts at under automatic quality: the step that
/// leaves out the edge filter (60 % of the window), whose three texture reads on every pixel cost such
/// a device more than the resolution they make up for.
inline constexpr float kSoftwareStartScale = 0.8f;

/// Share of Low's render scale automatic quality starts a device at: kSoftwareStartScale on a software
/// rasteriser, 1 elsewhere.
float StartingViewScale(std::string_view rendererName);

/// The smallest render scale the probe lowers Low to on a device too slow for it.
inline constexpr float kLowestRenderScale = 0.5f;
/// The smallest on a software rasteriser with few threads (see LowestRenderScale).
inline constexpr float kLowestFewThreadsScale = 0.4f;
/// Threads up to which a software rasteriser counts as having few.
inline constexpr int kFewRasterThreads = 4;

/// The smallest render scale for a device: a software rasteriser drawing with few threads (threads
/// > 0; 0 or less: unknown) may go down to kLowestFewThreadsScale, anything else to kLowestRenderScale.
float LowestRenderScale(std::string_view rendererName, int threads);
/// The threads Mesa's software rasterisers draw with: LP_NUM_THREADS when it is set to a number,
/// else the machine's cores (0 when unknown).
int SoftwareRasterThreads();

}  // namespace verdant
