// The F3 frame-rate overlay: hidden at first, toggled by F3, saying what the renderer reports, and
// never in the way of a tap on the game's own UI below it.
#include "UIFixture.h"

#include "platform/render/RenderQuality.h"
#include "platform/ui/FrameRateOverlay.h"

namespace verdant::test {
namespace {

using FrameRateOverlayTest = UITest;

TEST_F(FrameRateOverlayTest, F3TogglesALabelWithTheRendererReport) {
    FrameRateOverlay& overlay = FrameRateOverlay::Create();
    Frame();
    EXPECT_FALSE(overlay.shown());
    input.PressKey(KeyCode::F3);
    Frame();
    input.ReleaseKey(KeyCode::F3);
    Frame();
    ASSERT_TRUE(overlay.shown());
    EXPECT_EQ(overlay.text->text, "no renderer");  // headless: nothing draws
    world.GetOrAddService<RenderQuality>().Report(QualityLevel::Low, true, 20.0);
    for (int i = 0; i < 20; ++i) Frame();  // the label is rewritten a few times a second
    EXPECT_EQ(overlay.text->text, "50 fps  20.0 ms  low");
    input.PressKey(KeyCode::F3);
    Frame();
    input.ReleaseKey(KeyCode::F3);
    Frame();
    EXPECT_FALSE(overlay.shown());
}

TEST_F(FrameRateOverlayTest, TapsPassThroughTheLabel) {
    Canvas& canvas = MakeCanvas();
    GameObject& under = MakeImage(canvas, "Button", Rect(540, 660, 200, 60));  // where the overlay shows
    Button& button = under.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    FrameRateOverlay& overlay = FrameRateOverlay::Create();
    overlay.SetShown(true);
    Frame();
    ClickAt(Vec2(640, 705));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace verdant::test
