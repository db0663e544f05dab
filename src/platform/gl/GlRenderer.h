// src/platform/gl/GlRenderer.h
// The OpenGL renderer of the desktop game (OpenGL 3.3 core; the same code and shaders run on
// OpenGL ES 3.0 for Android). The window backend makes a context current, creates one renderer and
// calls DrawFrame once per shown frame; GL objects are made on the first DrawFrame and freed by the
// destructor, so destroy the renderer while its context is still current.
//
// One frame: RenderScene::Collect gathers the world's drawing lists; then for each camera by depth:
// the sun's shadow map (one map fitted around the camera's focus, texel-snapped so it does not
// shimmer), the opaque batches (frustum-culled, one instanced draw per mesh+material), the sky,
// outline rims, transparent batches, lines, particles and world text; then the UI canvases on top.
// The frame is drawn straight into the window's framebuffer (a scaled 3D view gets there by a
// filtered copy or the edge filter's draw, a multisampled one by a resolve through a frame of the
// renderer's). A frame asked for with CaptureNextFrame is drawn into the renderer's own frame instead,
// copied to the window and kept, so that a screenshot taken after the window showed it reads exactly
// what was shown.
//
// Materials: shader names starting with "Unlit" skip lighting; render queues from kAlphaTest cut
// out below "_Cutoff" (0.5 when missing), from kTransparent they blend (in batch order, unsorted);
// "_EmissionColor" adds light; "_Cull" 0 draws both sides (leaves, cards). Particle materials may
// set "_VelocityScale" to stretch particles along their motion (rain); without a texture particles
// are soft round dots. World text (TextMesh) with fontSize 0 is drawn at 16 font pixels.
// The sky material's properties are listed in SkyProperties.h. UI images name their sprite; the
// renderer finds it among the sprites registered here (RegisterSprite), then through the lookup
// installed with SetSpriteLookup; an unknown name draws the image's flat colour (one warning).
#pragma once

#include "platform/render/Color.h"
#include "platform/render/FrameRenderer.h"
#include "platform/render/RenderQuality.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

class Sprite;
class Texture;
class TextMeasurer;
class World;

/// How the renderer is set up.
struct GlRendererOptions {
    int msaaSamples = 4;            ///< multisampling of the 3D view (0: off; clamped to the driver's limit)
    int shadowMapSize = 2048;       ///< edge of the sun's shadow map in texels
    float shadowDistance = 40.0f;   ///< width of the square around the camera's focus that gets sun shadows, metres
    std::string fontPath;           ///< TrueType file of the default font; empty: $VERDANT_FONT, then DejaVu Sans
    bool batching = true;           ///< one instanced draw per mesh+material; false: one draw per object
    bool frustumCulling = true;     ///< skip objects whose bounds are outside the view
    QualityLevel quality = QualityLevel::High;  ///< level to draw at (High: the settings above as they are)
    bool automaticQuality = false;  ///< pick the level from the device and the first frames' cost instead
    bool finishPasses = false;      ///< wait for each pass, so pass times include the driver's drawing (measuring)
    float viewScale = 1.0f;         ///< multiplies the level's 3D render scale, as automatic quality's step-down does (measuring)
    bool drawToWindow = true;       ///< draw into the window's framebuffer; false: every frame is kept
                                    ///< (as CaptureNextFrame)
};

/// Time of each part of a frame in milliseconds: issuing its GL calls, and with finishPasses also
/// waiting for the driver to draw them.
struct GlPassTimes {
    double shadow = 0.0;       ///< the sun's shadow map
    double opaque = 0.0;       ///< clear and opaque batches
    double sky = 0.0;
    double transparent = 0.0;  ///< outlines and blended batches
    double effects = 0.0;      ///< lines, particles, world text
    double post = 0.0;         ///< multisample resolve, or scaling up and the edge filter
    double ui = 0.0;
    double copy = 0.0;         ///< a kept frame to the window
};

/// What the last frame cost and did.
struct GlFrameStats {
    int drawCalls = 0;          ///< every draw call of the frame
    int meshDrawCalls = 0;      ///< mesh draws of the camera passes
    int shadowDrawCalls = 0;    ///< mesh draws into the shadow map
    int uiDrawCalls = 0;        ///< draws of the UI pass
    int batches = 0;            ///< mesh+material batches with something visible
    int instancesDrawn = 0;     ///< mesh instances drawn in the camera passes
    int instancesCulled = 0;    ///< mesh instances left out by frustum culling (or as specks on screen)
    int instancesFar = 0;       ///< mesh instances drawn with their mesh's simplified far form
    int shadowCasters = 0;      ///< instances drawn into the shadow map
    int triangles = 0;          ///< triangles of the mesh draws of the camera passes
    int shadowTriangles = 0;    ///< triangles drawn into the shadow map
    bool shadowMapReused = false;  ///< the shadow map was kept from an earlier frame (nothing moved)
    QualityLevel quality = QualityLevel::High;  ///< the level the frame was drawn at
    GlPassTimes passes;         ///< time per part of the frame
    int meshUploads = 0;        ///< meshes uploaded (new or changed) this frame
    int textureUploads = 0;     ///< textures uploaded this frame
    int uiElements = 0;         ///< UI graphics drawn
    int glyphs = 0;             ///< glyph quads drawn (UI and world text)
    double collectMs = 0.0;     ///< gathering the world's lists (RenderScene::Collect)
    double prepareMs = 0.0;     ///< culling, batching and building instance and vertex data
    double submitMs = 0.0;      ///< issuing GL calls
    double driverDrawMs = 0.0;  ///< time spent inside draw calls (a software driver does its vertex work there)
    double copyMs = 0.0;        ///< resolving, scaling up by a copy and copying a kept frame to the window (a
                                ///< software driver waits there for its rasteriser)
    double cpuMs = 0.0;         ///< the whole DrawFrame until its last GL call was issued (no finish, no swap)

    /// The renderer's own work: cpuMs without the driver's time in draw calls and frame copies.
    double ownMs() const { return cpuMs - driverDrawMs - copyMs; }
};

/// The OpenGL renderer (see the top of this file).
class GlRenderer : public FrameRenderer {
public:
    /// A renderer; no GL call is made until the first DrawFrame.
    explicit GlRenderer(GlRendererOptions options = {});
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    /// Draws the world into the current context's window framebuffer of drawableWidth x drawableHeight
    /// (and keeps Screen's size equal to it, which cameras and canvases size themselves by).
    void DrawFrame(World& world, int drawableWidth, int drawableHeight) override;
    /// Counts the swap's time into the frame that automatic quality is measuring.
    void FrameShown(double presentMs) override;
    /// Draws the next frame into a frame of the renderer's that outlives the window's buffer swap, so
    /// that it can be read after it was shown (the frames after it go straight to the window again).
    void CaptureNextFrame();
    /// True when the last frame was kept (captured, or drawn with drawToWindow off or into a
    /// framebuffer other than a window of its size).
    bool frameKept() const;
    /// Writes what the last frame showed to a PNG file (top row first); false when there was no frame
    /// or the file cannot be written. As ReadFrame.
    bool SaveScreenshot(const std::string& pngPath);
    /// Reads what the last frame showed: width x height pixels, row by row from the bottom row up
    /// (so pixel (x, y) is a screen point from the lower-left corner); false when there was no frame.
    /// A frame drawn into the window is read from its back buffer, so only until the buffers are
    /// swapped; a kept frame (see CaptureNextFrame) can be read until the next frame.
    bool ReadFrame(std::vector<Color32>& pixels, int& width, int& height);

    /// Counters and timings of the last frame.
    const GlFrameStats& stats() const;
    /// Switches instanced batching (off: one draw call per object, for measuring).
    void SetBatching(bool on);
    /// True once GL objects were made and every program built (after the first DrawFrame).
    bool ready() const;

    /// Draws at level from the next frame on, whatever the device (the player's choice).
    void SetQuality(QualityLevel level);
    /// Picks the level from the device on the next frame, then lowers it while the first frames are
    /// too slow (see QualityProbe).
    void SetAutomaticQuality();
    /// The level frames are drawn at (before the first frame in automatic mode: High until the
    /// device is known).
    QualityLevel Quality() const;
    /// True when the renderer picks the level itself.
    bool automaticQuality() const;
    /// The driver's GL_RENDERER string (empty before the first frame).
    const std::string& deviceName() const;
    /// Milliseconds between the starts of the last frames, averaged over about half a second (0 before
    /// two frames): what the player sees as the frame rate.
    double frameIntervalMs() const;

    /// Makes a sprite known under a name UI images use.
    void RegisterSprite(std::string name, std::shared_ptr<Sprite> sprite);
    /// Makes a whole texture known as a sprite under a name.
    void RegisterTexture(std::string name, std::shared_ptr<Texture> texture);
    /// Installs the lookup for sprite names not registered here (null removes it).
    void SetSpriteLookup(std::function<std::shared_ptr<Sprite>(std::string_view)> lookup);

    /// The font's measurer (the headless one when the font could not be loaded).
    const TextMeasurer& textMeasurer() const;
    /// Makes the world's UI lay text out with the renderer's font; DrawFrame does it too. The world
    /// keeps the font alive, so the renderer may go first.
    void InstallTextMeasurer(World& world);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

/// A renderer with the default options, for the window backend.
std::unique_ptr<FrameRenderer> MakeGlRenderer();

}  // namespace verdant
