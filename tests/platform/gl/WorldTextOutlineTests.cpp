// World text with a dark edge (name tags over a bright sky) and text kept clear of the fog: the
// edge shows round the glyphs and only when asked for, and fog washes out only fogged text. The
// texts of a frame share draws, each keeping its own colour.
#include "GlRendererFixture.h"

#include "platform/render/RenderSettings.h"

namespace verdant {
namespace {

class WorldTextOutlineTest : public test::GlRendererFixture {
protected:
    static constexpr Vec3 kGrey{0.5f, 0.5f, 0.5f};

    TextMesh& Tag() {
        TextMesh& label = GameObject::Create("Tag").AddComponent<TextMesh>();
        label.text = "Mary";
        label.fontSize = 40;
        label.characterSize = 0.25f;
        label.anchor = TextAnchor::MiddleCenter;
        label.alignment = TextAlignment::Center;
        label.color = Color::white;
        return label;
    }
    // Pixels round the anchor that are white lettering and that are dark edge.
    void Count(const Camera& camera, int& white, int& dark) {
        const Vec3 c = camera.WorldToScreenPoint(Vec3::zero);
        white = dark = 0;
        for (int y = static_cast<int>(c.y) - 40; y < static_cast<int>(c.y) + 40; ++y) {
            for (int x = static_cast<int>(c.x) - 90; x < static_cast<int>(c.x) + 90; ++x) {
                const Color32 p = Pixel(x, y);
                white += p.r > 230 && p.g > 230 && p.b > 230;
                dark += p.r < 50 && p.g < 50 && p.b < 50;
            }
        }
    }
};

TEST_F(WorldTextOutlineTest, AnEdgeRingsTheGlyphsOnlyWhenAskedFor) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero, kGrey);
    TextMesh& label = Tag();
    int white = 0, dark = 0;
    Draw();
    Count(camera, white, dark);
    EXPECT_GT(white, 100);
    EXPECT_EQ(dark, 0) << "no edge by default";
    const int plainWhite = white;

    label.outlineColor = Color::black;
    label.outlineWidth = 3.0f;
    Draw();
    Count(camera, white, dark);
    EXPECT_GT(dark, 150) << "a dark edge round the letters";
    EXPECT_GT(white, plainWhite * 2 / 3) << "drawn under the letters, not over them";
    EXPECT_EQ(renderer->stats().glyphs, 4) << "the edge is not counted as glyphs";

    // Faded out with its text: a text at a quarter strength leaves no solid dark edge.
    label.color.a = 0.25f;
    Draw();
    Count(camera, white, dark);
    EXPECT_LT(dark, 20);
}

TEST_F(WorldTextOutlineTest, FogWashesOutOnlyFoggedText) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero, kGrey);
    RenderSettings& scene = RenderSettings::current();
    scene.fog = true;
    scene.fogMode = FogMode::Linear;
    scene.fogStartDistance = 0.0f;
    scene.fogEndDistance = 2.0f;  // everything at 5 m is fully fogged
    scene.fogColor = Color(0.5f, 0.5f, 0.5f);
    TextMesh& label = Tag();
    int white = 0, dark = 0;
    Draw();
    Count(camera, white, dark);
    EXPECT_EQ(white, 0) << "fogged text fades into the fog";
    label.fogged = false;
    Draw();
    Count(camera, white, dark);
    EXPECT_GT(white, 100) << "a name tag reads through the fog";
}

TEST_F(WorldTextOutlineTest, TextsShareADrawAndKeepTheirColours) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero, kGrey);
    TextMesh& first = Tag();
    first.color = Color::red;
    first.transform().SetPosition(Vec3(1.6f, 0.0f, 0.0f));
    Draw();
    const int oneText = renderer->stats().drawCalls;

    TextMesh& second = Tag();
    second.color = Color::green;
    second.outlineColor = Color::black;
    second.outlineWidth = 2.0f;
    second.transform().SetPosition(Vec3(-1.6f, 0.0f, 0.0f));
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, oneText) << "a second text, outlined or not, joins the first's draw";
    auto count = [&](Vec3 at, auto match) {
        const Vec3 c = camera.WorldToScreenPoint(at);
        int n = 0;
        for (int y = static_cast<int>(c.y) - 30; y < static_cast<int>(c.y) + 30; ++y) {
            for (int x = static_cast<int>(c.x) - 35; x < static_cast<int>(c.x) + 35; ++x) n += match(Pixel(x, y));
        }
        return n;
    };
    auto red = [](Color32 p) { return p.r > 200 && p.g < 60 && p.b < 60; };
    auto green = [](Color32 p) { return p.g > 200 && p.r < 60 && p.b < 60; };
    EXPECT_GT(count(first.transform().position(), red), 50);
    EXPECT_EQ(count(first.transform().position(), green), 0);
    EXPECT_GT(count(second.transform().position(), green), 50);
    EXPECT_EQ(count(second.transform().position(), red), 0);

    second.fogged = false;  // reads different uniforms: a draw of its own
    Draw();
    EXPECT_EQ(renderer->stats().drawCalls, oneText + 1);
}

}  // namespace
}  // namespace verdant
