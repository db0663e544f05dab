// A world, a hidden GL window and a renderer per test, with helpers that build small scenes and read
// the drawn pixels back. Tests skip when no display (or no context of the asked kind) can be opened.
#pragma once

#include "GlTestContext.h"

#include "platform/core/Engine.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "support/SkipOutsideCi.h"

namespace verdant::test {

class GlRendererFixture : public ::testing::Test {
protected:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    GlRendererFixture() {
        world.MakeCurrent();
        Random::InitState(1234);
        Screen::SetSize(kWidth, kHeight);
    }
    ~GlRendererFixture() override {
        renderer.reset();  // while its context is current
        context.reset();
        Screen::SetSize(1280, 720);
    }

    /// Opens the window; call first in each test (skips the test when it cannot).
    bool Open(bool es = false, GlRendererOptions options = NoFrills()) {
        std::string why;
        context = GlTestContext::Open(es, kWidth, kHeight, why);
        if (!context) return false;
        renderer = std::make_unique<GlRenderer>(options);
        return true;
    }

    /// Options that keep test frames small and exact: no multisampling.
    static GlRendererOptions NoFrills() {
        GlRendererOptions o;
        o.msaaSamples = 0;
        return o;
    }

    /// Runs a frame of the world and draws it at the window's size; reads the pixels back.
    void Draw() {
        world.RunFrame(1.0 / 60.0);
        int w = 0, h = 0;
        context->DrawableSize(w, h);
        LogCapture glErrors;
        renderer->DrawFrame(world, w, h);
        EXPECT_FALSE(glErrors.ContainsFragment(LogLevel::Error, "[GlRenderer] GL error")) << "the frame misused GL";
        ASSERT_TRUE(renderer->ReadFrame(pixels, width, height));
    }

    /// The drawn pixel at (x, y) from the lower-left corner.
    Color32 Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    Color32 Pixel(Vec2 p) const { return Pixel(static_cast<int>(p.x), static_cast<int>(p.y)); }

    /// True when two pixels differ by at most tolerance per channel.
    static bool Near(Color32 a, Color32 b, int tolerance = 3) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    static bool Near(Color32 a, Color c, int tolerance = 3) { return Near(a, Color32::FromColor(c), tolerance); }

    /// A camera tagged MainCamera at position looking at target.
    Camera& MakeCamera(Vec3 position, Vec3 target, Vec3 background = Vec3(0.0f, 0.0f, 0.0f)) {
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetPosition(position);
        go.transform().LookAt(target);
        Camera& c = go.AddComponent<Camera>();
        c.backgroundColor = background;
        return c;
    }

    /// A renderer of mesh with material at position.
    MeshRenderer& MakeRenderer(MeshPtr mesh, MaterialPtr material, Vec3 position, const char* name = "Thing") {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(position);
        MeshRenderer& r = go.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.SetSharedMaterial(std::move(material));
        return r;
    }

    /// A material of a colour, lit unless unlit is set.
    static MaterialPtr MakeMaterial(Color c, bool unlit = false) {
        auto m = std::make_shared<Material>(unlit ? "Unlit/Color" : "Standard");
        m->color = c;
        return m;
    }

    /// A directional sun shining along direction.
    Light& MakeSun(Vec3 direction, float intensity = 1.0f) {
        GameObject& go = GameObject::Create("Sun");
        go.transform().SetRotation(LookRotation(direction));
        Light& l = go.AddComponent<Light>();
        l.intensity = intensity;
        return l;
    }

    /// A root canvas at scale pixels per unit (and no scaler).
    Canvas& MakeCanvas(float scale = 1.0f) {
        GameObject& go = GameObject::Create("Canvas");
        go.AddComponent<RectTransform>();
        Canvas& c = go.AddComponent<Canvas>();
        c.scaleFactor = scale;
        return c;
    }

    /// A UI element with its lower-left corner at (x, y) of the parent, size (w, h) canvas units.
    GameObject& MakeElement(Component& parent, Rect r, const char* name = "Element") {
        GameObject& go = GameObject::Create(name, &parent.transform());
        RectTransform& rt = go.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2(0.0f, 0.0f);
        rt.anchoredPosition = Vec2(r.x, r.y);
        rt.sizeDelta = Vec2(r.width, r.height);
        return go;
    }

    /// A temporary folder, removed by the caller's RemoveFolder.
    static std::string MakeFolder() {
        char pattern[] = "/tmp/verdant_gl_XXXXXX";
        const char* made = mkdtemp(pattern);
        return made ? std::string(made) : std::string();
    }
    static void RemoveFolder(const std::string& path) {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }

    World world;
    std::unique_ptr<GlTestContext> context;
    std::unique_ptr<GlRenderer> renderer;
    std::vector<Color32> pixels;
    int width = 0;
    int height = 0;
};

/// Skips the test with the reason when the window cannot be opened.
#define VERDANT_OPEN_OR_SKIP(...)                                                                      \
    do {                                                                                               \
        if (!Open(__VA_ARGS__)) VERDANT_SKIP_OUTSIDE_CI() << "No display or GL context could be opened (run under " \
                                                "xvfb-run); skipping the renderer test.";              \
    } while (0)

}  // namespace verdant::test
