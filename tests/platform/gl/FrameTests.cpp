// Whole frames read back: the sky, a lit red box and a UI panel with a price in both GL dialects,
// the UI following the drawable's size, and screenshots that decode to what was shown.
#include "GlRendererFixture.h"

#include "platform/render/SkyProperties.h"
#include "support/DemoScene.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace verdant {
namespace {

const Color kSkyTop{0.10f, 0.35f, 0.85f};
const Color kPanel{0.10f, 0.70f, 0.20f};

class FrameTest : public test::GlRendererFixture, public ::testing::WithParamInterface<bool> {
protected:
    // A sky, a sun from behind the camera, a red box, and a panel at (10, 10) with a price.
    void BuildTestScene() {
        auto sky = std::make_shared<Material>("Skybox/Procedural");
        sky->SetColor(SkyProperties::kSkyColor, kSkyTop);
        sky->SetFloat(SkyProperties::kEquatorSmoothness, 0.1f);
        // With no sun drawn in the sky, the top of the frame can be compared with the plain sky
        // colour.
        sky->SetFloat(SkyProperties::kSunIntensity, 0.0f);
        RenderSettings::current().skybox = sky;
        // The light travels down and towards +z, the way the camera looks from z = -4, so it falls
        // on the box face in view.
        MakeSun(Vec3(0.3f, -1.0f, 0.6f));
        camera = &MakeCamera(Vec3(0.0f, 1.5f, -4.0f), Vec3(0.0f, 0.5f, 0.0f));
        box = &MakeRenderer(Meshes::Box(), MakeMaterial(Color::red), Vec3(0.0f, 0.5f, 0.0f), "Box");
        Canvas& canvas = MakeCanvas();
        Image& panel = MakeElement(canvas, Rect(10, 10, 140, 44), "Panel").AddComponent<Image>();
        panel.color = kPanel;
        // Placed relative to the panel: 10 + 6 and 10 + 4 put the text's rectangle at (16, 14) to
        // (144, 50) on screen. With a canvas scale of 1, units are pixels.
        price = &MakeElement(panel, Rect(6, 4, 128, 36), "Price").AddComponent<Text>();
        price->text = "1,000¢";
        price->fontSize = 24.0f;
        price->alignment = TextAnchor::MiddleLeft;
        price->color = Color::white;
    }

    Camera* camera = nullptr;
    MeshRenderer* box = nullptr;
    Text* price = nullptr;
};

TEST_P(FrameTest, DrawsSkyLitBoxPanelAndGlyphs) {
    VERDANT_OPEN_OR_SKIP(GetParam());
    BuildTestScene();
    Draw();
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);

    // Pixel counts rows from the bottom, so the last row is the top of the frame.
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight - 1), kSkyTop)) << "the top of the frame shows the sky colour";

    Vec3 centre = camera->WorldToScreenPoint(Vec3(0.0f, 0.5f, 0.0f));
    Color32 red = Pixel(Vec2(centre.x, centre.y));
    // Lighting changes the exact shade, so the test asks for a strong red with little green or
    // blue instead of one colour.
    EXPECT_GT(red.r, 150);
    EXPECT_LT(red.g, 40);
    EXPECT_LT(red.b, 40);

    // This point and (148, 52) lie in the margin between the panel's edge and the text's
    // rectangle, so no glyph can cover them.
    EXPECT_TRUE(Near(Pixel(13, 12), kPanel, 2)) << "the panel is anchored at (10, 10)";
    EXPECT_TRUE(Near(Pixel(148, 52), kPanel, 2));
    EXPECT_FALSE(Near(Pixel(155, 58), kPanel, 30)) << "and ends at (150, 54)";

    // Glyphs: bright pixels inside the text's rectangle, none in the rest of the panel.
    Rect text = price->GetScreenRect();
    int inside = 0, outside = 0;
    for (int y = 10; y < 54; ++y) {
        for (int x = 10; x < 150; ++x) {
            // The wide tolerance leaves out small differences from the panel colour, so what
            // counts is clearly glyph.
            bool glyph = !Near(Pixel(x, y), kPanel, 40);
            // Half a pixel is added to test the pixel's centre against the rectangle, not its
            // corner.
            if (text.Contains(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f)) {
                inside += glyph;
            } else {
                outside += glyph;
            }
        }
    }
    EXPECT_GT(inside, 60) << "\"1,000¢\" draws glyph pixels";
    EXPECT_EQ(outside, 0);
    // The price has six characters, each drawn as a glyph.
    EXPECT_GT(renderer->stats().glyphs, 5);
}

INSTANTIATE_TEST_SUITE_P(Dialects, FrameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Es300" : "Desktop330"; });

class FrameSizeTest : public test::GlRendererFixture {};

TEST_F(FrameSizeTest, UiScalesWithTheDrawable) {
    VERDANT_OPEN_OR_SKIP();
    MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero);
    Canvas& canvas = MakeCanvas();
    CanvasScaler& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vec2(640.0f, 480.0f);
    // At 0 the width alone sets the scale: 320 / 640 = 0.5 now, and 1 after the resize.
    scaler.matchWidthOrHeight = 0.0f;
    MakeElement(canvas, Rect(0, 0, 100, 50), "Panel").AddComponent<Image>().color = kPanel;

    Draw();  // 320 x 240: half the reference size, so the panel is 50 x 25 pixels
    EXPECT_TRUE(Near(Pixel(45, 20), kPanel));
    // Outside the panel at half size but inside it at full size; the same point is checked again
    // after the resize.
    EXPECT_FALSE(Near(Pixel(75, 40), kPanel, 30));

    context->Resize(640, 480);
    int w = 0, h = 0;
    // The size changes only once the window system has answered, so events are pumped while
    // waiting, for about two seconds at most (400 tries of 5 ms).
    for (int tries = 0; tries < 400 && w != 640; ++tries) {  // the X server may take its time
        SDL_PumpEvents();
        context->DrawableSize(w, h);
        if (w != 640) SDL_Delay(5);
    }
    ASSERT_EQ(w, 640) << "the window did not resize";
    Draw();  // at the reference size the panel is 100 x 50
    EXPECT_EQ(width, 640);
    EXPECT_EQ(height, 480);
    // The fixture set Screen to 320 x 240 and this test does not set it again, so 640 shows that
    // it followed the window.
    EXPECT_EQ(Screen::width(), 640);
    EXPECT_TRUE(Near(Pixel(75, 40), kPanel));
    EXPECT_TRUE(Near(Pixel(98, 48), kPanel));
    EXPECT_FALSE(Near(Pixel(103, 20), kPanel, 30));
}

class ScreenshotTest : public test::GlRendererFixture {};

TEST_F(ScreenshotTest, WritesAPngOfTheShownFrameTopRowFirst) {
    VERDANT_OPEN_OR_SKIP();
    std::string folder = MakeFolder();
    ASSERT_FALSE(folder.empty());
    {
        LogCapture quiet(true);
        EXPECT_FALSE(renderer->SaveScreenshot(folder + "/none.png")) << "no frame drawn yet";
    }
    MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero, Vec3(0.0f, 0.0f, 0.0f));
    Canvas& canvas = MakeCanvas();
    // Canvas y runs upwards, so a 20-unit panel starting at kHeight - 20 touches the top edge.
    MakeElement(canvas, Rect(0, kHeight - 20, 40, 20), "Top Left").AddComponent<Image>().color = kPanel;
    Draw();

    std::string path = folder + "/shot.png";
    ASSERT_TRUE(renderer->SaveScreenshot(path));
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, which the 4-byte
    // step in the lambda below relies on.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr) << "the file decodes as PNG";
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    auto at = [&](int x, int yFromTop) {
        const unsigned char* p = png + (static_cast<size_t>(yFromTop) * w + x) * 4;
        return Color32(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(Near(at(5, 5), kPanel)) << "the panel at the top of the screen is at the top of the image";
    // Five rows from the bottom must be background; with the rows in the wrong order the panel
    // would show up here.
    EXPECT_TRUE(Near(at(5, h - 5), Color::black));
    EXPECT_EQ(at(5, 5).a, 255);
    stbi_image_free(png);

    {
        LogCapture capture(true);
        // The parent folders do not exist and are not created, so the call fails and says so in
        // the log.
        EXPECT_FALSE(renderer->SaveScreenshot(folder + "/missing/folder/shot.png"));
        EXPECT_TRUE(capture.ContainsFragment(LogLevel::Error, "[GlRenderer] Cannot write the screenshot"));
    }
    RemoveFolder(folder);
}

class DemoSceneTest : public test::GlRendererFixture, public ::testing::WithParamInterface<bool> {};

// Every kind of thing the renderer draws, in both dialects (Draw fails on any GL error).
TEST_P(DemoSceneTest, BuildsADrawableGarden) {
    // Default options replace the fixture's NoFrills, so the scene is drawn with the renderer's
    // own multisampling setting.
    VERDANT_OPEN_OR_SKIP(GetParam(), GlRendererOptions{});
    BuildDemoScene();
    ASSERT_NE(Camera::main(), nullptr);
    ASSERT_TRUE(RenderSettings::current().skybox);
    ASSERT_TRUE(RenderSettings::current().sun.Get());
    Draw();
    const GlFrameStats& s = renderer->stats();
    // Five different objects plus the fruit as one shared batch make six; splitting further is
    // allowed.
    EXPECT_GE(s.batches, 6);
    EXPECT_EQ(s.instancesDrawn, 13) << "lawn, crate, ball, cone, tree and eight fruit";
    EXPECT_GT(s.shadowDrawCalls, 0);
    EXPECT_GT(s.glyphs, 10) << "the price and the tree's sign";
    EXPECT_GE(s.uiDrawCalls, 1);
    Draw();  // multisampled, shadowed, second frame: nothing new to upload
    // Uploads are counted per frame, so zero means every mesh was still cached from the first one.
    EXPECT_EQ(renderer->stats().meshUploads, 0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, DemoSceneTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Es300" : "Desktop330"; });

}  // namespace
}  // namespace verdant
