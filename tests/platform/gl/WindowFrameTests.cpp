// Frames drawn straight into the window's framebuffer against the same frames kept in the renderer's
// own target (as a screenshot after the swap needs): for each way the 3D view reaches the window the
// two pictures are the same, a kept frame survives the buffer swap, and a frame of another size than
// the window is kept.
#include "GlRendererFixture.h"

#include "support/DemoScene.h"

#include <algorithm>
#include <cstdlib>

namespace verdant {
namespace {

struct PathCase {
    const char* name;
    QualityLevel quality;
    int msaa;
    float viewScale;
    bool keptAnyway;  // the 3D view goes through a frame of the renderer's even without a capture
};

class WindowFrameTest : public test::GlRendererFixture, public ::testing::WithParamInterface<PathCase> {
protected:
    // The largest difference of one channel between two frames of the same size.
    static int LargestDifference(const std::vector<Color32>& a, const std::vector<Color32>& b) {
        int most = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
            most = std::max({most, std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b)});
        }
        return most;
    }
};

TEST_P(WindowFrameTest, DrawsTheSamePictureAsAKeptFrame) {
    const PathCase& c = GetParam();
    GlRendererOptions options;
    options.msaaSamples = c.msaa;
    options.quality = c.quality;
    options.viewScale = c.viewScale;
    VERDANT_OPEN_OR_SKIP(false, options);
    BuildDemoScene();
    world.RunFrame(1.0 / 60.0);
    int w = 0, h = 0;
    context->DrawableSize(w, h);

    renderer->DrawFrame(world, w, h);
    renderer->DrawFrame(world, w, h);  // the second frame: what the first one uploaded and warmed is in place
    EXPECT_EQ(renderer->frameKept(), c.keptAnyway);
    std::vector<Color32> direct;
    int dw = 0, dh = 0;
    ASSERT_TRUE(renderer->ReadFrame(direct, dw, dh));
    ASSERT_EQ(dw, w);
    ASSERT_EQ(dh, h);

    renderer->CaptureNextFrame();
    renderer->DrawFrame(world, w, h);
    EXPECT_TRUE(renderer->frameKept());
    context->Swap();  // the window's back buffer is gone now; the kept frame is not
    std::vector<Color32> kept;
    int kw = 0, kh = 0;
    ASSERT_TRUE(renderer->ReadFrame(kept, kw, kh));
    ASSERT_EQ(kw, w);
    ASSERT_EQ(kh, h);
    EXPECT_LE(LargestDifference(direct, kept), 1) << "straight into the window draws what the kept frame shows";
    int distinct = 0;  // not two blank frames agreeing
    for (size_t i = 1; i < kept.size(); i += 97) distinct += kept[i].r != kept[i - 1].r || kept[i].g != kept[i - 1].g;
    EXPECT_GT(distinct, 50);

    renderer->DrawFrame(world, w, h);
    EXPECT_EQ(renderer->frameKept(), c.keptAnyway) << "only the one frame asked for is kept";
}

INSTANTIATE_TEST_SUITE_P(
    Paths, WindowFrameTest,
    ::testing::Values(PathCase{"FullSizeViewDrawnInTheWindow", QualityLevel::High, 0, 1.0f, false},
                      PathCase{"EdgeFilterDrawnIntoTheWindow", QualityLevel::Low, 0, 1.0f, false},
                      PathCase{"ScaledViewCopiedIntoTheWindow", QualityLevel::Low, 0, 0.53f, false},
                      PathCase{"MultisampledViewResolvedThroughAKeptFrame", QualityLevel::High, 4, 1.0f, true}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

class WindowSizeTest : public test::GlRendererFixture {};

TEST_F(WindowSizeTest, AFrameOfAnotherSizeThanTheWindowIsKept) {
    VERDANT_OPEN_OR_SKIP();
    MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero, Vec3(0.2f, 0.4f, 0.6f));
    world.RunFrame(1.0 / 60.0);
    renderer->DrawFrame(world, 200, 100);
    EXPECT_TRUE(renderer->frameKept());
    std::vector<Color32> frame;
    int w = 0, h = 0;
    ASSERT_TRUE(renderer->ReadFrame(frame, w, h));
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    EXPECT_TRUE(Near(frame[50 * 200 + 100], Color(0.2f, 0.4f, 0.6f)));
}

}  // namespace
}  // namespace verdant
