// Renderer quality levels: the level picked for a device, the probe that lowers it, and what Low
// changes in a real frame (small objects out of the shadow map, the map kept while nothing moves,
// a smaller 3D view scaled up under a full-size UI).
#include "GlRendererFixture.h"

#include "platform/gl/QualityProfile.h"

namespace verdant {
namespace {

TEST(QualityChoice, DeviceDecidesTheStartingLevel) {
    struct Case {
        const char* renderer;
        bool desktop;
        QualityLevel expected;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true, QualityLevel::Low},
        {"softpipe", true, QualityLevel::Low},
        {"Google SwiftShader", false, QualityLevel::Low},
        {"Mali-G52", false, QualityLevel::Medium},
        {"Adreno (TM) 610", false, QualityLevel::Medium},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", true, QualityLevel::High},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", true, QualityLevel::High},
    };
    for (const Case& c : cases) EXPECT_EQ(QualityForDevice(c.renderer, c.desktop), c.expected) << c.renderer;
}

TEST(QualityChoice, NamesReadBackAndJunkIsRefused) {
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium, QualityLevel::High}) {
        EXPECT_EQ(ParseQuality(QualityName(l)), l);
    }
    EXPECT_EQ(ParseQuality("LOW"), QualityLevel::Low);
    for (const char* junk : {"", "ultra", "lo", "high "}) EXPECT_FALSE(ParseQuality(junk).has_value()) << junk;
}

TEST(QualityChoice, LowerLevelsNeverAskMoreThanTheOptions) {
    GlRendererOptions o;
    o.msaaSamples = 0;
    o.shadowMapSize = 512;
    QualityProfile high = ProfileFor(QualityLevel::High, o);
    EXPECT_EQ(high.msaaSamples, 0);
    EXPECT_EQ(high.shadowMapSize, 512);
    EXPECT_EQ(high.shadowTaps, 9);
    EXPECT_FLOAT_EQ(high.renderScale, 1.0f);
    for (QualityLevel l : {QualityLevel::Low, QualityLevel::Medium}) {
        QualityProfile p = ProfileFor(l, o);
        EXPECT_EQ(p.msaaSamples, 0);
        EXPECT_LE(p.shadowMapSize, 512);
        EXPECT_LT(p.shadowTaps, 9);
    }
    QualityProfile low = ProfileFor(QualityLevel::Low, GlRendererOptions{});
    EXPECT_EQ(low.msaaSamples, 0);  // a software rasteriser pays multisampling per sample
    EXPECT_TRUE(low.edgeFilter);
    EXPECT_LT(low.renderScale, 1.0f);
}

TEST(QualityChoice, ASmallViewDropsTheEdgeFilterAndFewRasterThreadsGoSmaller) {
    QualityProfile low = ProfileFor(QualityLevel::Low, GlRendererOptions{});
    QualityProfile kept = low;
    ScaleView(kept, 0.81f / low.renderScale);
    EXPECT_TRUE(kept.edgeFilter);
    QualityProfile small = low;
    ScaleView(small, 0.6f / low.renderScale);
    EXPECT_NEAR(small.renderScale, 0.6f, 1e-5f);
    EXPECT_FALSE(small.edgeFilter);
    struct Case {
        const char* renderer;
        int threads;
        float lowest;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 2, kLowestFewThreadsScale},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", kFewRasterThreads, kLowestFewThreadsScale},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", kFewRasterThreads + 1, kLowestRenderScale},
        {"llvmpipe (LLVM 15.0.6, 256 bits)", 0, kLowestRenderScale},  // unknown: not assumed few
        {"Mali-G52", 2, kLowestRenderScale},                          // a GPU's threads say nothing
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(LowestRenderScale(c.renderer, c.threads), c.lowest) << c.renderer << " " << c.threads;
    }
    // A software rasteriser starts without the edge filter; a GPU starts at Low's own scale.
    QualityProfile start = low;
    ScaleView(start, StartingViewScale("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(start.edgeFilter);
    EXPECT_GT(start.renderScale, kLowestRenderScale) << "room left to step down";
    EXPECT_FLOAT_EQ(StartingViewScale("Mali-G52"), 1.0f);
}

// Feeds frames of a cost until the probe decides; its verdict.
ProbeVerdict Probe(QualityProbe& probe, double ms, int frames) {
    for (int i = 0; i < frames; ++i) {
        ProbeVerdict v = probe.Feed(ms);
        if (v != ProbeVerdict::Measuring) return v;
    }
    return ProbeVerdict::Measuring;
}

TEST(QualityProbe, SlowRunsAskForLessAndMeasureAgain) {
    QualityProbe probe;
    const int run = QualityProbe::kWarmupFrames + QualityProbe::kMeasuredFrames;
    EXPECT_EQ(Probe(probe, 25.0, run - 1), ProbeVerdict::Measuring);
    EXPECT_EQ(probe.Feed(25.0), ProbeVerdict::TooSlow);
    EXPECT_DOUBLE_EQ(probe.lastMedianMs(), 25.0);
    EXPECT_TRUE(probe.measuring());
    // The next run starts with its own warm-up: the slow frames of the change do not count.
    EXPECT_EQ(Probe(probe, 500.0, QualityProbe::kWarmupFrames), ProbeVerdict::Measuring);
    EXPECT_EQ(Probe(probe, 12.0, QualityProbe::kMeasuredFrames), ProbeVerdict::Fine);
    EXPECT_FALSE(probe.measuring());
}

TEST(QualityProbe, AFineRunEndsMeasuringForGood) {
    QualityProbe probe;
    const int run = QualityProbe::kWarmupFrames + QualityProbe::kMeasuredFrames;
    EXPECT_EQ(Probe(probe, 10.0, run), ProbeVerdict::Fine);
    EXPECT_FALSE(probe.measuring());
    EXPECT_EQ(Probe(probe, 100.0, run), ProbeVerdict::Fine);  // later hitches do not count
    probe.Restart();
    EXPECT_TRUE(probe.measuring());
    EXPECT_EQ(Probe(probe, 100.0, run), ProbeVerdict::TooSlow);
    probe.Settle();
    EXPECT_FALSE(probe.measuring());
}

TEST(QualityProbe, ClearlySlowFramesDecideEarly) {
    QualityProbe probe;
    EXPECT_EQ(Probe(probe, 100.0, QualityProbe::kWarmupFrames + QualityProbe::kQuickFrames - 1), ProbeVerdict::Measuring);
    EXPECT_EQ(probe.Feed(100.0), ProbeVerdict::TooSlow);
    // A little over the budget needs the whole run.
    const double slightly = QualityProbe::kBudgetMs * 1.5;
    EXPECT_EQ(Probe(probe, slightly, QualityProbe::kWarmupFrames + QualityProbe::kMeasuredFrames - 1),
              ProbeVerdict::Measuring);
    EXPECT_EQ(probe.Feed(slightly), ProbeVerdict::TooSlow);
}

TEST(QualityProbe, RareHitchesDoNotCount) {
    QualityProbe probe;
    EXPECT_EQ(Probe(probe, 500.0, QualityProbe::kWarmupFrames), ProbeVerdict::Measuring);
    ProbeVerdict last = ProbeVerdict::Measuring;
    for (int i = 0; i < QualityProbe::kMeasuredFrames; ++i) last = probe.Feed(i % 10 == 0 ? 80.0 : 8.0);
    EXPECT_EQ(last, ProbeVerdict::Fine);
    EXPECT_DOUBLE_EQ(probe.lastMedianMs(), 8.0);
}

class QualityFrameTest : public test::GlRendererFixture {
protected:
    // A lit ground with a big box and a scatter of small fruit-sized balls, under a low sun.
    void BuildGarden() {
        MakeCamera(Vec3(0.0f, 6.0f, -8.0f), Vec3(0.0f, 0.0f, 0.0f), Vec3(0.2f, 0.3f, 0.8f));
        Light& sun = MakeSun(Vec3(0.3f, -1.0f, 0.4f));
        sun.shadows = LightShadows::Soft;
        MeshRenderer& ground = MakeRenderer(Meshes::Plane(Vec2(20.0f, 20.0f)), MakeMaterial(Color::white), Vec3(0, 0, 0));
        ground.castShadows = false;
        big = &MakeRenderer(Meshes::Box(Vec3(1.0f, 1.0f, 1.0f)), MakeMaterial(Color::red), Vec3(0.0f, 1.0f, 0.0f), "Box");
        MeshPtr ball = Meshes::Sphere(0.1f);
        MaterialPtr fruit = MakeMaterial(Color::yellow);
        for (int i = 0; i < 10; ++i) {
            small.push_back(&MakeRenderer(ball, fruit, Vec3(-3.0f + 0.6f * static_cast<float>(i), 0.1f, 2.0f), "Fruit"));
        }
    }

    MeshRenderer* big = nullptr;
    Vec2 boxOnScreen;
    std::vector<MeshRenderer*> small;
};

TEST_F(QualityFrameTest, LowLeavesSmallObjectsOutOfTheShadowMap) {
    VERDANT_OPEN_OR_SKIP();
    BuildGarden();
    Draw();
    EXPECT_EQ(renderer->stats().shadowCasters, 11);  // High: the box and every ball
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    EXPECT_EQ(renderer->stats().quality, QualityLevel::Low);
    EXPECT_EQ(renderer->stats().shadowCasters, 1);
    EXPECT_GT(renderer->stats().shadowTriangles, 0);
}

TEST_F(QualityFrameTest, LowDrawsFarObjectsSimplerAndSpecksNotAtAll) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 1.0f, -4.0f), Vec3(0.0f, 1.0f, 0.0f));
    MeshPtr fine = Meshes::Sphere(0.5f, 24, 16);
    MakeRenderer(fine, MakeMaterial(Color::red, true), Vec3(-1.0f, 1.0f, 0.0f), "Near");
    MakeRenderer(fine, MakeMaterial(Color::green, true), Vec3(6.0f, 1.0f, 56.0f), "Far");
    MakeRenderer(Meshes::Box(Vec3(0.01f, 0.01f, 0.01f)), MakeMaterial(Color::blue, true), Vec3(0.5f, 1.0f, 40.0f), "Speck");
    MeshPtr lattice = Meshes::Sphere(0.5f, 24, 16);
    lattice->simplifyWhenFar = false;  // a see-through shape keeps its mesh however far
    MakeRenderer(lattice, MakeMaterial(Color::white, true), Vec3(-6.0f, 1.0f, 56.0f), "Lattice");
    Draw();
    const int highTriangles = renderer->stats().triangles;
    EXPECT_EQ(renderer->stats().instancesFar, 0) << "High draws every mesh as it is";
    EXPECT_EQ(renderer->stats().instancesDrawn, 4);
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    EXPECT_EQ(renderer->stats().instancesFar, 1);
    EXPECT_EQ(renderer->stats().instancesDrawn, 3) << "the speck is left out";
    EXPECT_LT(renderer->stats().triangles, highTriangles - fine->triangleCount() / 3);
    // Both spheres still show where they stand, each in its own colour.
    Vec3 near = camera.WorldToScreenPoint(Vec3(-1.0f, 1.0f, 0.0f));
    Vec3 far = camera.WorldToScreenPoint(Vec3(6.0f, 1.0f, 56.0f));
    EXPECT_TRUE(Near(Pixel(Vec2(near.x, near.y)), Color::red, 8));
    Color32 seen = Pixel(Vec2(far.x, far.y));  // a few pixels, softened by the edge filter
    EXPECT_TRUE(seen.g > 100 && seen.r < 40 && seen.b < 40) << int(seen.r) << " " << int(seen.g) << " " << int(seen.b);
}

TEST_F(QualityFrameTest, AFarFormMadeByHandStandsForTheMeshFarAwayAndTiny) {
    VERDANT_OPEN_OR_SKIP();
    MakeCamera(Vec3(0.0f, 1.0f, -4.0f), Vec3(0.0f, 1.0f, 0.0f));
    MeshPtr fence = Meshes::Sphere(0.5f, 24, 16);
    fence->simplifyWhenFar = false;  // the hand-made form wins over the flag
    fence->farForm = Meshes::Box(Vec3(1.0f, 1.0f, 1.0f));
    MaterialPtr look = MakeMaterial(Color::white, true);
    MakeRenderer(fence, look, Vec3(0.0f, 1.0f, 0.0f), "Near");
    MakeRenderer(fence, look, Vec3(4.0f, 1.0f, 56.0f), "Far");
    MakeRenderer(fence, look, Vec3(-10.0f, 1.0f, 150.0f), "Tiny");
    Draw();
    EXPECT_EQ(renderer->stats().triangles, 3 * fence->triangleCount()) << "High draws the mesh itself";
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    EXPECT_EQ(renderer->stats().instancesFar, 2);
    EXPECT_EQ(renderer->stats().triangles, fence->triangleCount() + 2 * fence->farForm->triangleCount());
}

TEST_F(QualityFrameTest, LowKeepsTheShadowMapUntilACasterOrTheSunMoves) {
    VERDANT_OPEN_OR_SKIP();
    BuildGarden();
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    EXPECT_FALSE(renderer->stats().shadowMapReused);
    int drawsFirst = renderer->stats().drawCalls;
    Draw();
    EXPECT_TRUE(renderer->stats().shadowMapReused);
    EXPECT_LT(renderer->stats().drawCalls, drawsFirst);
    std::vector<Color32> kept = pixels;

    big->transform().SetPosition(Vec3(1.0f, 1.0f, 0.0f));  // a caster moves
    Draw();
    EXPECT_FALSE(renderer->stats().shadowMapReused);
    EXPECT_NE(pixels, kept);
    Draw();
    EXPECT_TRUE(renderer->stats().shadowMapReused);

    Light* sun = FindObjectOfType<Light>();
    sun->transform().SetRotation(LookRotation(Vec3(-0.4f, -1.0f, 0.2f)));  // the sun moves
    Draw();
    EXPECT_FALSE(renderer->stats().shadowMapReused);

    small[0]->transform().SetPosition(Vec3(4.0f, 0.1f, 2.0f));  // a non-caster moves: the map stays
    Draw();
    Draw();
    EXPECT_TRUE(renderer->stats().shadowMapReused);
}

TEST_F(QualityFrameTest, LowRedrawsTheShadowOfAWalkingCasterEveryOtherFrame) {
    VERDANT_OPEN_OR_SKIP();
    BuildGarden();
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    ASSERT_FALSE(renderer->stats().shadowMapReused);
    std::vector<bool> reused;
    for (int i = 1; i <= 6; ++i) {
        big->transform().SetPosition(Vec3(0.1f * static_cast<float>(i), 1.0f, 0.0f));  // walks on every frame
        Draw();
        reused.push_back(renderer->stats().shadowMapReused);
    }
    EXPECT_EQ(reused, (std::vector<bool>{true, false, true, false, true, false}));
    renderer->SetQuality(QualityLevel::Medium);  // Medium redraws a changed map at once
    for (int i = 1; i <= 2; ++i) {
        big->transform().SetPosition(Vec3(-0.1f * static_cast<float>(i), 1.0f, 0.0f));
        Draw();
        EXPECT_FALSE(renderer->stats().shadowMapReused);
    }
}

TEST_F(QualityFrameTest, KeptShadowMapDrawsTheSameAsARedrawnOne) {
    VERDANT_OPEN_OR_SKIP();
    BuildGarden();
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    std::vector<Color32> redrawn = pixels;
    Draw();
    ASSERT_TRUE(renderer->stats().shadowMapReused);
    EXPECT_EQ(pixels, redrawn);
}

TEST_F(QualityFrameTest, LowDrawsASmallerViewUnderAFullSizeUi) {
    VERDANT_OPEN_OR_SKIP();
    BuildGarden();
    // A one-pixel-wide white bar of UI: it stays sharp only when the UI is drawn at full size.
    Canvas& canvas = MakeCanvas();
    GameObject& bar = MakeElement(canvas, Rect(100.0f, 0.0f, 1.0f, static_cast<float>(kHeight)), "Bar");
    bar.AddComponent<Image>().color = Color::white;
    Vec3 p = Camera::main()->WorldToScreenPoint(Vec3(0.0f, 1.0f, -0.5f));
    boxOnScreen = Vec2(p.x, p.y);
    renderer->SetQuality(QualityLevel::Low);
    Draw();
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    // Against the sky at the top: the bar's neighbours are sky, not a blur of the bar.
    int top = kHeight - 4;
    EXPECT_TRUE(Near(Pixel(100, top), Color::white, 1));
    EXPECT_TRUE(Near(Pixel(99, top), Color(0.2f, 0.3f, 0.8f), 4));
    EXPECT_TRUE(Near(Pixel(101, top), Color(0.2f, 0.3f, 0.8f), 4));
    // The 3D view is all there, scaled up: the red box in the middle.
    Color32 box = Pixel(boxOnScreen);
    EXPECT_GT(box.r, 100);
    EXPECT_LT(box.g, 60);
}

TEST_F(QualityFrameTest, AutomaticQualityPicksFromTheDevice) {
    GlRendererOptions o = NoFrills();
    o.automaticQuality = true;
    VERDANT_OPEN_OR_SKIP(false, o);
    BuildGarden();
    Draw();
    EXPECT_EQ(renderer->Quality(), QualityForDevice(renderer->deviceName(), true));
    EXPECT_TRUE(renderer->automaticQuality());
    const RenderQuality* reported = world.FindService<RenderQuality>();
    ASSERT_NE(reported, nullptr);
    EXPECT_EQ(reported->inUse(), renderer->Quality());
    renderer->SetQuality(QualityLevel::Medium);
    Draw();
    EXPECT_EQ(renderer->stats().quality, QualityLevel::Medium);
    EXPECT_FALSE(world.FindService<RenderQuality>()->automaticallyChosen());
}

TEST_F(QualityFrameTest, AutomaticQualityCountsTheSwapIntoTheFrame) {
    // The drawing alone is cheap; a window whose swap takes a second each frame (a window system
    // copying the frame, say) makes the frames slow, and automatic quality draws less.
    GlRendererOptions o = NoFrills();
    o.automaticQuality = true;
    VERDANT_OPEN_OR_SKIP(false, o);
    BuildGarden();
    LogCapture log(true);
    Draw();  // the device is known from the first frame on
    renderer->FrameShown(0.0);
    const QualityLevel start = renderer->Quality();
    auto drewLess = [&] {
        return renderer->Quality() != start || log.ContainsFragment(LogLevel::Debug, "the 3D view drops to");
    };
    for (int i = 0; i < QualityProbe::kWarmupFrames + QualityProbe::kQuickFrames + 1 && !drewLess(); ++i) {
        Draw();
        renderer->FrameShown(1000.0);
    }
    EXPECT_TRUE(drewLess());
}

}  // namespace
}  // namespace verdant
