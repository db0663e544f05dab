#include "platform/gl/GlRenderer.h"

#include "platform/core/EngineService.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/gl/Font.h"
#include "platform/gl/impl/EffectsPass.h"
#include "platform/gl/impl/GlContext.h"
#include "platform/gl/impl/PostPass.h"
#include "platform/gl/impl/ScenePass.h"
#include "platform/gl/impl/UiPass.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderScene.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasSystem.h"

#include <SDL.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cmath>
#include <map>
#include <optional>
#include <set>

namespace verdant {

namespace {

// Frames between sweeps of the GPU caches for meshes and textures nobody draws any more.
constexpr uint64_t kSweepInterval = 120;

// Keeps the renderer's font alive in a world whose UI measures text with it, for as long as the
// world lives (the world destroys its services after its objects).
class FontKeeper : public EngineService {
public:
    explicit FontKeeper(World&) {}
    std::shared_ptr<const Font> font;
};

// Bits of the window framebuffer's depth or stencil buffer (0 when it has none).
int WindowBufferBits(GLenum attachment, GLenum sizeName) {
    GLint type = GL_NONE, bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, sizeName, &bits);
    return bits;
}

// True when the current window's framebuffer has a 24-bit depth and an 8-bit stencil buffer, as the
// 3D passes draw with.
bool WindowHasDepthStencil() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    bool ok = WindowBufferBits(GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE) >= 24 &&
              WindowBufferBits(GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE) >= 8;
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    return ok && sampleBuffers == 0;
}

}  // namespace

struct GlRenderer::Impl {
    GlContext ctx;
    ScenePass scenePass;
    EffectsPass effects;
    UiPass ui;
    PostPass post;
    RenderScene scene;
    UiPass::SpriteResolver resolver;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::function<std::shared_ptr<Sprite>(std::string_view)> lookup;
    std::set<std::string, std::less<>> warnedSprites;
    SDL_GLContext glContext = nullptr;  // the context the GL objects belong to
    bool triedInit = false;
    bool initialized = false;
    bool hasFrame = false;
    bool captureNext = false;           // the next frame is kept (CaptureNextFrame)
    bool lastKept = false;              // the last frame is in ctx.targets' frame, not only in the window
    int lastWidth = 0, lastHeight = 0;  // size of the last frame
    bool windowDepth = false;           // the window's framebuffer has the depth and stencil the 3D view needs

    int errorChecks = 0;                // frames whose GL errors are looked at (see CheckErrors)

    QualityLevel level = QualityLevel::High;
    bool automatic = false;
    std::string deviceName;             // GL_RENDERER, known after the first frame
    QualityProbe probe;
    std::chrono::steady_clock::time_point lastStart{};
    bool started = false;
    double intervalMs = 0.0;            // averaged time between frame starts

    float lowScale = 1.0f;              // the probe's render scale at Low, relative to Low's own
    double probeFrameMs = -1.0;         // the last frame's drawing cost, waiting for its swap's (-1: none)

    void FeedProbe(double frameMs);

    bool DrawsToWindow(int w, int h) const;
    void ChooseFromDevice();
    void DrawLess();

    bool EnsureInit();
    void CheckErrors();
    std::shared_ptr<Sprite> Resolve(std::string_view name);
    ViewInfo MakeView(const Camera& camera, int w, int h) const;
};

bool GlRenderer::Impl::EnsureInit() {
    if (triedInit) return initialized;
    triedInit = true;
    bool desktop = IsDesktopGl();
    int version = GlVersion();
    if (version < (desktop ? 33 : 30)) {
        Log::Error("[GlRenderer] Needs OpenGL 3.3 or OpenGL ES 3.0; the context offers " +
                   std::string(desktop ? "OpenGL " : "OpenGL ES ") + std::to_string(version / 10) + "." +
                   std::to_string(version % 10) + ". Nothing will be drawn.");
        return false;
    }
    GlslDialect dialect = CurrentDialect();
    struct Named {
        const char* name;
        GlProgram* program;
    };
    for (Named n : {Named{"lit", &ctx.lit}, Named{"shadow", &ctx.shadow}, Named{"sky", &ctx.sky},
                    Named{"outline", &ctx.outline}, Named{"unlit", &ctx.unlit}, Named{"ui", &ctx.ui},
                    Named{"post", &ctx.post}}) {
        if (!n.program->Build(*FindShaderSource(n.name), dialect)) return false;  // logged by Build
    }
    glGenVertexArrays(1, &ctx.emptyVao);
    if (!scenePass.Init(ctx) || !effects.Init(ctx) || !ui.Init(ctx) || !post.Init(ctx)) {
        Log::Error("[GlRenderer] A program lacks the uniforms the renderer sets; nothing will be drawn.");
        return false;
    }
    glContext = SDL_GL_GetCurrentContext();
    windowDepth = WindowHasDepthStencil();
    initialized = true;
    deviceName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (automatic) ChooseFromDevice();
    Log::Debug(std::string("[GlRenderer] Drawing with ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
               " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ".");
    return true;
}

bool GlRenderer::Impl::DrawsToWindow(int w, int h) const {
    if (!ctx.options.drawToWindow || captureNext) return false;
    // Only a window exactly the frame's size: a caller drawing some other size (or into no window)
    // gets a kept frame.
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return false;
    int dw = 0, dh = 0;
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    return dw == w && dh == h;
}

void GlRenderer::Impl::FeedProbe(double frameMs) {
    probeFrameMs = -1.0;
    if (automatic && probe.measuring() && probe.Feed(frameMs) == ProbeVerdict::TooSlow) DrawLess();
}

void GlRenderer::Impl::ChooseFromDevice() {
    level = QualityForDevice(deviceName, IsDesktopGl());
    lowScale = StartingViewScale(deviceName);
    probe.Restart();
    Log::Debug("[GlRenderer] Quality " + std::string(QualityName(level)) + " for " + deviceName + ".");
}

void GlRenderer::Impl::DrawLess() {
    char median[32];
    std::snprintf(median, sizeof median, "%.1f", probe.lastMedianMs());
    if (level != QualityLevel::Low) {
        level = static_cast<QualityLevel>(static_cast<int>(level) - 1);
        Log::Debug("[GlRenderer] Frames took " + std::string(median) + " ms; quality lowered to " +
                   std::string(QualityName(level)) + ".");
        return;
    }
    float scale = ProfileFor(QualityLevel::Low, ctx.options).renderScale;
    float lowest = LowestRenderScale(deviceName, SoftwareRasterThreads());
    float next = std::max(lowest / scale, lowScale * 0.8f);
    if (next >= lowScale) {
        probe.Settle();  // nothing cheaper left
        return;
    }
    lowScale = next;
    Log::Debug("[GlRenderer] Frames took " + std::string(median) + " ms at low quality; the 3D view drops to " +
               std::to_string(static_cast<int>(std::lround(100.0f * scale * lowScale))) + " %.");
}

void GlRenderer::Impl::CheckErrors() {
    // Asking for errors can stall a GPU driver, so release builds look only at the first frames,
    // where a context that lacks something shows it; debug builds look at every frame.
#ifdef NDEBUG
    if (errorChecks >= 3) return;
#endif
    ++errorChecks;
    for (int i = 0; i < 8; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) return;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(e));
        Log::Error(std::string("[GlRenderer] GL error ") + code + " in frame " + std::to_string(ctx.frame) + ".");
    }
}

std::shared_ptr<Sprite> GlRenderer::Impl::Resolve(std::string_view name) {
    if (auto it = sprites.find(name); it != sprites.end()) return it->second;
    if (lookup) {
        if (std::shared_ptr<Sprite> found = lookup(name)) return found;
    }
    if (warnedSprites.find(name) == warnedSprites.end()) {
        warnedSprites.emplace(name);
        Log::Warning("[GlRenderer] No sprite is named \"" + std::string(name) + "\"; the image draws its flat colour.");
    }
    return nullptr;
}

ViewInfo GlRenderer::Impl::MakeView(const Camera& camera, int w, int h) const {
    ViewInfo v;
    v.camera = &camera;
    v.view = camera.worldToCameraMatrix();
    v.proj = camera.projectionMatrix();
    v.viewProj = v.proj * v.view;
    v.invViewProj = glm::inverse(v.viewProj);
    const Transform& t = camera.transform();
    v.position = glm::vec3(t.position());
    v.right = glm::vec3(t.right());
    v.up = glm::vec3(t.up());
    v.forward = glm::vec3(t.forward());
    v.width = w;
    v.height = h;
    v.orthographic = camera.orthographic;
    float hf = static_cast<float>(h);
    v.pixelsPerUnit = camera.orthographic ? hf / (2.0f * std::max(camera.orthographicSize, 1e-4f))
                                          : hf / (2.0f * std::tan(0.5f * camera.fieldOfView * kDeg2Rad));
    return v;
}

GlRenderer::GlRenderer(GlRendererOptions options) : impl(std::make_unique<Impl>()) {
    impl->ctx.options = options;
    impl->level = options.quality;
    impl->automatic = options.automaticQuality;
    std::string path = Font::FindDefaultFontPath(options.fontPath);
    if (!path.empty()) impl->ctx.font = Font::Load(path);
    if (!impl->ctx.font) Log::Error("[GlRenderer] No font could be loaded; text is not drawn and is measured roughly.");
    impl->resolver = [this](std::string_view name) { return impl->Resolve(name); };
}

GlRenderer::~GlRenderer() {
    // GL names belong to the context they were made in: free them only there, else they went with it.
    if (impl->initialized && impl->glContext && SDL_GL_GetCurrentContext() == impl->glContext) {
        impl->ctx.Release();
    } else {
        impl->ctx.Abandon();
    }
}

const GlFrameStats& GlRenderer::stats() const { return impl->ctx.stats; }
void GlRenderer::SetBatching(bool on) { impl->ctx.options.batching = on; }
bool GlRenderer::ready() const { return impl->initialized; }

void GlRenderer::SetQuality(QualityLevel level) {
    if (!impl->automatic && impl->level == level) return;
    impl->automatic = false;
    impl->level = level;
    impl->lowScale = 1.0f;
    Log::Debug("[GlRenderer] Quality " + std::string(QualityName(level)) + " as chosen.");
}

void GlRenderer::SetAutomaticQuality() {
    if (impl->automatic) return;
    impl->automatic = true;
    if (impl->initialized) impl->ChooseFromDevice();  // else on the first frame, once the device is known
}

QualityLevel GlRenderer::Quality() const { return impl->level; }
bool GlRenderer::automaticQuality() const { return impl->automatic; }
const std::string& GlRenderer::deviceName() const { return impl->deviceName; }
double GlRenderer::frameIntervalMs() const { return impl->intervalMs; }

void GlRenderer::RegisterSprite(std::string name, std::shared_ptr<Sprite> sprite) {
    impl->warnedSprites.erase(name);
    impl->sprites[std::move(name)] = std::move(sprite);
}

void GlRenderer::RegisterTexture(std::string name, std::shared_ptr<Texture> texture) {
    RegisterSprite(std::move(name), Sprite::Create(std::move(texture)));
}

void GlRenderer::SetSpriteLookup(std::function<std::shared_ptr<Sprite>(std::string_view)> lookup) {
    impl->lookup = std::move(lookup);
}

const TextMeasurer& GlRenderer::textMeasurer() const {
    if (impl->ctx.font) return *impl->ctx.font;
    return CanvasSystem::HeadlessMeasurer();
}

void GlRenderer::InstallTextMeasurer(World& world) {
    if (!impl->ctx.font) return;
    FontKeeper& keeper = world.GetOrAddService<FontKeeper>();
    CanvasSystem& canvases = world.GetOrAddService<CanvasSystem>();
    if (keeper.font == impl->ctx.font && &canvases.textMeasurer() == impl->ctx.font.get()) return;
    keeper.font = impl->ctx.font;
    canvases.SetTextMeasurer(impl->ctx.font.get());
}

void GlRenderer::DrawFrame(World& world, int w, int h) {
    using Clock = std::chrono::steady_clock;
    auto t0 = Clock::now();
    if (impl->started) {
        // About half a second of frames at 60 Hz carry the average.
        double dt = std::chrono::duration<double, std::milli>(t0 - impl->lastStart).count();
        impl->intervalMs = impl->intervalMs <= 0.0 ? dt : impl->intervalMs + (dt - impl->intervalMs) * (1.0 / 30.0);
    }
    impl->started = true;
    impl->lastStart = t0;
    // A caller that never reports its swap: the frame is measured without it.
    if (impl->probeFrameMs >= 0.0) impl->FeedProbe(impl->probeFrameMs);
    GlContext& ctx = impl->ctx;
    ctx.stats = GlFrameStats{};
    if (w <= 0 || h <= 0 || !impl->EnsureInit()) return;
    // The cameras and canvases size themselves by the screen: keep it equal to what is drawn.
    if (Screen::width() != w || Screen::height() != h) Screen::SetSize(w, h);
    InstallTextMeasurer(world);
    ++ctx.frame;
    ctx.profile = ProfileFor(impl->level, ctx.options);
    if (impl->automatic && impl->level == QualityLevel::Low) ScaleView(ctx.profile, impl->lowScale);
    if (ctx.options.viewScale != 1.0f) ScaleView(ctx.profile, ctx.options.viewScale);
    ctx.stats.quality = impl->level;

    auto tCollect = Clock::now();
    impl->scene.Collect(world);
    ctx.stats.collectMs = MillisecondsSince(tCollect);
    const QualityProfile& q = ctx.profile;
    int sceneW = std::max(1, static_cast<int>(std::lround(w * q.renderScale)));
    int sceneH = std::max(1, static_cast<int>(std::lround(h * q.renderScale)));
    bool toWindow = impl->DrawsToWindow(w, h);
    impl->captureNext = false;
    if (!ctx.targets.Ensure(w, h, q.msaaSamples, sceneW, sceneH, q.edgeFilter, !toWindow, impl->windowDepth)) {
        impl->hasFrame = false;
        return;
    }
    sceneW = ctx.targets.sceneWidth();
    sceneH = ctx.targets.sceneHeight();

    GlPassTimes& passes = ctx.stats.passes;
    auto tPass = Clock::now();
    // Ends a pass: its time (and with finishPasses the driver's drawing of it) goes to into.
    auto endPass = [&](double& into) {
        if (ctx.options.finishPasses) glFinish();
        auto now = Clock::now();
        into += std::chrono::duration<double, std::milli>(now - tPass).count();
        tPass = now;
    };
    double prepare = 0.0;  // CPU work of culling, batching and building vertices, summed over the passes
    glFrontFace(GL_CW);  // fronts are clockwise in the engine's left-handed frame
    glCullFace(GL_BACK);
    glEnable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    bool first = true;
    for (Camera* camera : impl->scene.cameras()) {
        // The view keeps the window's size even when drawn smaller: sizes given in pixels (outline
        // widths, world text) then keep their size on screen.
        ViewInfo view = impl->MakeView(*camera, w, h);
        auto tPrepare = Clock::now();
        SceneLighting light = impl->scenePass.Lighting(impl->scene, view, ctx);
        impl->scenePass.Prepare(impl->scene, view, light, ctx);
        impl->effects.Prepare(impl->scene, view, ctx);
        prepare += MillisecondsSince(tPrepare);
        impl->scenePass.Upload(ctx);
        tPass = Clock::now();
        impl->scenePass.DrawShadowMap(light, ctx);
        endPass(passes.shadow);
        glBindFramebuffer(GL_FRAMEBUFFER, ctx.targets.sceneFbo());
        glViewport(0, 0, sceneW, sceneH);
        glDepthMask(GL_TRUE);
        if (first) {
            glClearColor(camera->backgroundColor.x, camera->backgroundColor.y, camera->backgroundColor.z, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        } else {
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // later cameras draw over the earlier ones
        }
        impl->scenePass.DrawOpaque(view, light, ctx);
        endPass(passes.opaque);
        impl->scenePass.DrawSky(impl->scene, view, light, world.clock().time, ctx);
        endPass(passes.sky);
        impl->scenePass.DrawOutlines(impl->scene, view, ctx);
        impl->scenePass.DrawTransparent(view, light, ctx);
        endPass(passes.transparent);
        impl->effects.Draw(view, light, ctx);
        endPass(passes.effects);
        first = false;
    }
    if (first) {  // no camera: an empty frame under the UI
        glBindFramebuffer(GL_FRAMEBUFFER, ctx.targets.sceneFbo());
        glViewport(0, 0, sceneW, sceneH);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    tPass = Clock::now();
    ctx.targets.Resolve();
    ctx.stats.copyMs += MillisecondsSince(tPass);
    impl->post.Draw(ctx, q.edgeFilter);
    endPass(passes.post);
    glBindFramebuffer(GL_FRAMEBUFFER, ctx.targets.frameFbo());
    auto tUi = Clock::now();
    double flushBefore = ctx.stats.submitMs;
    impl->ui.Draw(world, w, h, ctx, impl->resolver);
    prepare += MillisecondsSince(tUi) - (ctx.stats.submitMs - flushBefore);
    endPass(passes.ui);
    auto tPresent = Clock::now();
    ctx.targets.Present();
    ctx.stats.copyMs += MillisecondsSince(tPresent);
    endPass(passes.copy);
    glBindVertexArray(0);
    if (ctx.frame % kSweepInterval == 0) {
        ctx.meshes.Sweep(ctx.frame);
        ctx.textures.Sweep(ctx.frame);
    }
    impl->hasFrame = true;
    impl->lastKept = ctx.targets.frameKept();
    impl->lastWidth = w;
    impl->lastHeight = h;
    impl->CheckErrors();
    ctx.stats.prepareMs = prepare;
    ctx.stats.cpuMs = MillisecondsSince(t0);
    ctx.stats.submitMs = ctx.stats.cpuMs - ctx.stats.collectMs - ctx.stats.prepareMs;
    if (impl->automatic && impl->probe.measuring()) {
        // While the first frames are measured, each is finished so that its cost is the driver's too;
        // the swap's time is added when the window reports it (FrameShown).
        glFinish();
        impl->probeFrameMs = MillisecondsSince(t0);
    }
    world.GetOrAddService<RenderQuality>().Report(impl->level, impl->automatic, impl->intervalMs);
}

bool GlRenderer::ReadFrame(std::vector<Color32>& pixels, int& width, int& height) {
    GlContext& ctx = impl->ctx;
    if (!impl->hasFrame) return false;
    width = impl->lastWidth;
    height = impl->lastHeight;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    if (impl->lastKept) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, ctx.targets.frameFbo());
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    } else {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (Color32& p : pixels) p.a = 255;  // the window shows no alpha
    return true;
}

void GlRenderer::FrameShown(double presentMs) {
    if (impl->probeFrameMs >= 0.0) impl->FeedProbe(impl->probeFrameMs + std::max(presentMs, 0.0));
}

void GlRenderer::CaptureNextFrame() { impl->captureNext = true; }
bool GlRenderer::frameKept() const { return impl->hasFrame && impl->lastKept; }

bool GlRenderer::SaveScreenshot(const std::string& pngPath) {
    std::vector<Color32> pixels;
    int w = 0, h = 0;
    if (!ReadFrame(pixels, w, h)) {
        Log::Warning("[GlRenderer] No frame was drawn yet; no screenshot written to \"" + pngPath + "\".");
        return false;
    }
    // GL reads the bottom row first; a PNG starts at the top.
    std::vector<Color32> flipped(pixels.size());
    for (int y = 0; y < h; ++y) {
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * w], w, &flipped[static_cast<size_t>(y) * w]);
    }
    if (!stbi_write_png(pngPath.c_str(), w, h, 4, flipped.data(), w * 4)) {
        Log::Error("[GlRenderer] Cannot write the screenshot \"" + pngPath + "\".");
        return false;
    }
    return true;
}

std::unique_ptr<FrameRenderer> MakeGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace verdant
