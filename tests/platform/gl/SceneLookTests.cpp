// How the 3D view looks: which side of a surface shows, the sky's day, night and weather states, fog,
// sun shadows, the outline rim, lines, particles and world text, each read back from the frame.
#include "GlRendererFixture.h"

#include "platform/render/SkyProperties.h"

#include <functional>

namespace verdant {
namespace {

// Builds small scenes, renders them through the fixture and checks the colours that come back.
// Each test opens the renderer or skips, creates a camera and the objects under test, and calls
// Draw; many then ask the camera where a world point lands on screen, so that Pixel can sample it
// there. Draw replaces the frame that Pixel and the helpers read, so whatever must be compared
// across frames is saved before the next Draw. Objects, materials and render settings are changed
// in place between draws, which varies one thing while the rest holds still. Rows count upward
// from the bottom of the frame.
class SceneLookTest : public test::GlRendererFixture {
protected:
    // Width in pixels of what is lit (red above 128) on the frame: from its leftmost to its rightmost column.
    int LitSpan() const {
        // Starting values that the first lit pixel replaces on both sides. With nothing lit the
        // result is -1 - width, a negative number, and a single lit column gives 0, so the span is
        // one less than the count of columns.
        int lo = width, hi = -1;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (Pixel(x, y).r > 128) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        return hi - lo;
    }

    // Average brightness (0..255) of the pixels in rows [y0, y1).
    double Brightness(int y0, int y1) const {
        double sum = 0.0;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < width; ++x) {
                Color32 p = Pixel(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
            }
        }
        // The rows must not be empty: y1 equal to y0 would divide zero by zero.
        return sum / (static_cast<double>(y1 - y0) * width);
    }
    // Number of pixels in a square of radius r around p that are not the colour c.
    int CountNot(Vec2 p, int r, Color c, int tolerance = 10) const {
        int n = 0;
        for (int y = static_cast<int>(p.y) - r; y <= static_cast<int>(p.y) + r; ++y) {
            for (int x = static_cast<int>(p.x) - r; x <= static_cast<int>(p.x) + r; ++x) {
                if (x >= 0 && y >= 0 && x < width && y < height && !Near(Pixel(x, y), c, tolerance)) ++n;
            }
        }
        return n;
    }
};

TEST_F(SceneLookTest, OnlyTheFrontOfASurfaceShows) {
    VERDANT_OPEN_OR_SKIP();
    MakeRenderer(Meshes::Plane(Vec2(4.0f, 4.0f)), MakeMaterial(Color::green, true), Vec3::zero, "Ground");
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    Camera& camera = eye.AddComponent<Camera>();
    camera.backgroundColor = Vec3(0.0f, 0.0f, 0.0f);
    // The view runs straight down, parallel to the world's up axis, so forward is given as the up
    // hint to fix the camera's roll.
    eye.transform().SetPositionAndRotation(Vec3(0.0f, 3.0f, 0.0f), LookRotation(Vec3::down, Vec3::forward));
    Draw();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::green)) << "from above, the plane faces the camera";
    eye.transform().SetPositionAndRotation(Vec3(0.0f, -3.0f, 0.0f), LookRotation(Vec3::up, Vec3::forward));
    Draw();
    EXPECT_TRUE(Near(Pixel(kWidth / 2, kHeight / 2), Color::black)) << "from below, its back is culled";
}

TEST_F(SceneLookTest, SkyPropertiesMakeDayNightAndWeatherDiffer) {
    VERDANT_OPEN_OR_SKIP();
    // The view direction is (0, 0.6, 10), about 3.4 degrees above the horizon, so the upper half
    // of the frame holds sky alone.
    MakeCamera(Vec3(0.0f, 1.0f, 0.0f), Vec3(0.0f, 1.6f, 10.0f));
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    RenderSettings::current().skybox = sky;
    Draw();
    // A copy, because the following draws overwrite pixels; the cloud check at the end compares
    // against it.
    std::vector<Color32> day = pixels;
    double dayLight = Brightness(kHeight / 2, kHeight);
    EXPECT_GT(Pixel(kWidth / 2, kHeight - 1).b, Pixel(kWidth / 2, kHeight - 1).r) << "a clear day is blue overhead";

    // Night: dark colours, stars and a moon straight ahead.
    sky->SetColor(SkyProperties::kSkyColor, Color(0.02f, 0.03f, 0.08f));
    sky->SetColor(SkyProperties::kEquatorColor, Color(0.05f, 0.06f, 0.12f));
    sky->SetFloat(SkyProperties::kSunIntensity, 0.0f);
    sky->SetFloat(SkyProperties::kStarsIntensity, 1.0f);
    sky->SetFloat(SkyProperties::kStarsSize, 1.0f);
    // The same direction as the camera's view, (0, 0.6, 10) normalised, which puts the moon's disc
    // on the middle pixel of the frame.
    sky->SetVector(SkyProperties::kMoonDirection, glm::vec4(glm::normalize(glm::vec3(0.0f, 0.6f, 10.0f)), 0.0f));
    sky->SetFloat(SkyProperties::kMoonIntensity, 1.0f);
    sky->SetFloat(SkyProperties::kMoonSize, 0.08f);
    Draw();
    EXPECT_LT(Brightness(kHeight / 2, kHeight), dayLight * 0.5);
    EXPECT_GT(Pixel(kWidth / 2, kHeight / 2).r, 150) << "the moon disc where its direction points";
    int stars = 0;
    // Only the top quarter is searched, well away from the moon at the centre. The night colours
    // have at most 0.05 of red, about 13 of 255, so a value above 80 has to come from a star.
    for (int y = kHeight * 3 / 4; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) stars += Pixel(x, y).r > 80;
    }
    EXPECT_GT(stars, 3) << "stars in the dark sky";

    // Weather: the same day with clouds.
    sky->ClearKeywords();
    *sky = Material("Skybox/Procedural");
    // The assignment above wrote a fresh material into the object that the render settings already
    // hold, which clears the night values without setting the skybox again. What differs from the
    // saved day frame is then just the clouds.
    sky->EnableKeyword(SkyProperties::kCloudsKeyword);
    sky->SetFloat(SkyProperties::kCloudsIntensity, 0.8f);
    Draw();
    int changed = 0;
    for (size_t i = 0; i < pixels.size(); ++i) changed += !Near(pixels[i], day[i], 8);
    // At least one pixel in twenty of the whole frame must differ from the day by more than the
    // tolerance of 8.
    EXPECT_GT(changed, kWidth * kHeight / 20) << "clouds cover part of the sky";
}

TEST_F(SceneLookTest, FogFadesDistantSurfacesIntoItsColour) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -6.0f), Vec3::zero);
    MakeRenderer(Meshes::Box(), MakeMaterial(Color::red, true), Vec3::zero, "Box");
    Vec3 centre = camera.WorldToScreenPoint(Vec3::zero);
    Draw();
    EXPECT_TRUE(Near(Pixel(Vec2(centre.x, centre.y)), Color::red));
    RenderSettings& fog = RenderSettings::current();
    fog.fog = true;
    fog.fogColor = Color(0.5f, 0.6f, 0.7f);
    fog.fogMode = FogMode::Linear;
    fog.fogStartDistance = 0.0f;
    // The box's front face lies 5.5 m from the camera, far beyond this end distance of 2 m, so the
    // linear fog is already complete there.
    fog.fogEndDistance = 2.0f;
    Draw();
    EXPECT_TRUE(Near(Pixel(Vec2(centre.x, centre.y)), fog.fogColor)) << "past the end distance only fog is left";
    fog.fogMode = FogMode::Exponential;
    // Exponential fog leaves exp(-density * distance) of the surface: with ln 2 / 5.5 at 5.5 m
    // that is exp(-ln 2) = 0.5.
    fog.fogDensity = std::log(2.0f) / 5.5f;  // the box's face is 5.5 m away: half visible
    Draw();
    // Halfway between the fog colour and red: (0.75, 0.3, 0.35).
    Color expected = Color::Lerp(fog.fogColor, Color::red, 0.5f);
    EXPECT_TRUE(Near(Pixel(Vec2(centre.x, centre.y)), expected, 6));
}

TEST_F(SceneLookTest, SunShadowDarkensTheGroundBehindACaster) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 8.0f, -8.0f), Vec3::zero);
    MakeRenderer(Meshes::Plane(Vec2(20.0f, 20.0f)), MakeMaterial(Color::white), Vec3::zero, "Ground");
    // Centred 2 m up and 4 m tall, so the post stands on the ground and reaches y = 4.
    MakeRenderer(Meshes::Box(Vec3(1.0f, 4.0f, 1.0f)), MakeMaterial(Color::white), Vec3(0.0f, 2.0f, 0.0f), "Post");
    Light& sun = MakeSun(Vec3(1.0f, -1.0f, 0.0f));  // shadow falls toward +x
    sun.shadows = LightShadows::Hard;
    Draw();
    // The light falls at 45 degrees, so the 4 m post shades the ground from x = 0.5 to x = 4.5.
    // Traced back toward the sun, this point meets the post's side at y = 2, its middle. The lit
    // point is its mirror image on the sunward side.
    Vec3 shaded = camera.WorldToScreenPoint(Vec3(2.5f, 0.0f, 0.0f));
    Vec3 lit = camera.WorldToScreenPoint(Vec3(-2.5f, 0.0f, 0.0f));
    int dark = Pixel(Vec2(shaded.x, shaded.y)).r, bright = Pixel(Vec2(lit.x, lit.y)).r;
    EXPECT_LT(dark + 40, bright) << "the post's shadow lies on the ground away from the sun";
    sun.shadows = LightShadows::None;
    Draw();
    // The same spot with shadows off must match the lit point of the earlier frame, which shows
    // that the darkness came from the shadow and not from the angle or the place.
    EXPECT_NEAR(Pixel(Vec2(shaded.x, shaded.y)).r, bright, 3);
}

TEST_F(SceneLookTest, OutlineDrawsARimAroundTheHighlightedObject) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -6.0f), Vec3::zero);
    MeshRenderer& box = MakeRenderer(Meshes::Box(), MakeMaterial(Color::white, true), Vec3::zero, "Box");
    Outline& outline = box.gameObject().AddComponent<Outline>();
    outline.color = Color(1.0f, 0.0f, 1.0f);
    outline.width = 4.0f;
    Draw();
    Vec3 c = camera.WorldToScreenPoint(Vec3::zero);
    // Walks right from the box's centre for as long as the pixels are white, so edge ends on the
    // last column of the box itself. The rim is then probed relative to it: 2 columns on is within
    // the 4-pixel rim, 8 is well past it.
    int y = static_cast<int>(c.y), edge = static_cast<int>(c.x);
    while (edge + 1 < width && Near(Pixel(edge + 1, y), Color::white)) ++edge;
    EXPECT_TRUE(Near(Pixel(edge + 2, y), outline.color, 8)) << "a rim just outside the silhouette";
    EXPECT_TRUE(Near(Pixel(edge + 8, y), Color::black)) << "no wider than asked";
    EXPECT_TRUE(Near(Pixel(Vec2(c.x, c.y)), Color::white)) << "the object itself is not covered";

    // OutlineAll shows the rim through what covers the object; OutlineVisible does not.
    MakeRenderer(Meshes::Box(Vec3(4.0f, 4.0f, 0.2f)), MakeMaterial(Color::blue, true), Vec3(0.0f, 0.0f, -2.0f), "Wall");
    Draw();
    // The camera and the box have not moved, so edge and y still name the same rim pixel. The wall
    // stands between it and the camera, and would show blue there if the rim did not come through.
    EXPECT_TRUE(Near(Pixel(edge + 2, y), outline.color, 8));
    outline.mode = OutlineMode::OutlineVisible;
    Draw();
    EXPECT_TRUE(Near(Pixel(edge + 2, y), Color::blue));
    outline.SetEnabled(false);
    // Back to the mode that shows through the wall, so that a blue pixel can only mean that the
    // disabled component draws nothing.
    outline.mode = OutlineMode::OutlineAll;
    Draw();
    EXPECT_TRUE(Near(Pixel(edge + 2, y), Color::blue));
}

TEST_F(SceneLookTest, LineWidthsAndScrollingTexture) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -4.0f), Vec3::zero);
    LineRenderer& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.SetPositions(std::vector<Vec3>{Vec3(-2.0f, 0.0f, 0.0f), Vec3(2.0f, 0.0f, 0.0f)});
    line.startWidth = 0.6f;
    line.endWidth = 0.15f;
    auto material = MakeMaterial(Color::white, true);
    line.SetSharedMaterial(material);
    Draw();
    auto extent = [&](float worldX) {  // height of the ribbon in pixels at a point of the line
        Vec3 p = camera.WorldToScreenPoint(Vec3(worldX, 0.0f, 0.0f));
        int x = static_cast<int>(p.x), n = 0;
        // Counts the white pixels of the whole column, so it works only while the line is plain
        // white and nothing else white shares the column; both widths are therefore taken before
        // the stripes go on.
        for (int yy = 0; yy < height; ++yy) n += Near(Pixel(x, yy), Color::white);
        return n;
    };
    int start = extent(-1.5f), end = extent(1.5f);
    Vec3 at = camera.WorldToScreenPoint(Vec3(-1.5f, 0.0f, 0.0f));
    // Pixels between two points 1 m apart in height. The whole line lies at z = 0, at one depth
    // from the camera, so this scale holds at both ends.
    float pixelsPerMetre = camera.WorldToScreenPoint(Vec3(-1.5f, 1.0f, 0.0f)).y - at.y;
    // The line starts at x = -2 and is 4 m long, so x = -1.5 is 0.5 m along it, a fraction of
    // 0.125; x = 1.5 is at 0.875.
    EXPECT_NEAR(start, pixelsPerMetre * line.WidthAt(0.5f / 4.0f), 2.0);
    EXPECT_NEAR(end, pixelsPerMetre * line.WidthAt(3.5f / 4.0f), 2.0);

    // Black and white halves repeat once a metre along the line; the offset scrolls them.
    auto stripes = std::make_shared<Texture>(2, 1);
    stripes->SetPixel(0, 0, Color::black);
    stripes->SetPixel(1, 0, Color::white);
    // Point sampling without mipmaps keeps the halves pure black and white; blending would give
    // greys that match neither.
    stripes->filterMode = FilterMode::Point;
    stripes->mipmaps = false;
    material->mainTexture = stripes;
    line.textureMode = LineTextureMode::Tile;
    Vec3 probe = camera.WorldToScreenPoint(Vec3(0.25f, 0.0f, 0.0f));  // 2.25 m along: the black half
    Draw();
    EXPECT_TRUE(Near(Pixel(Vec2(probe.x, probe.y)), Color::black));
    // The probe sits at 0.25 of a repeat, the middle of the black half (0 to 0.5). Adding 0.5
    // moves it to 0.75, the middle of the white half, so small errors of position cannot flip
    // either result.
    material->mainTextureOffset = Vec2(0.5f, 0.0f);
    Draw();
    EXPECT_TRUE(Near(Pixel(Vec2(probe.x, probe.y)), Color::white)) << "scrolled by half a repeat";
}

TEST_F(SceneLookTest, ParticlesAreCameraFacingQuads) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero);
    ParticleSystem& ps = GameObject::Create("Puff").AddComponent<ParticleSystem>();
    // With emission and shape off and no speed, the single particle from Emit rests at the origin,
    // its quad reaching 0.5 m to each side.
    ps.emission.enabled = false;
    ps.shape.enabled = false;
    ps.main.startSpeed = 0.0f;
    ps.main.startSize = 1.0f;
    auto look = MakeMaterial(Color::white, true);
    look->mainTexture = Texture::Solid(Color::white);
    ps.material = look;
    ps.Emit(1);
    Draw();
    Vec3 c = camera.WorldToScreenPoint(Vec3::zero);
    // This point is 0.64 m from the centre, outside a disc of radius 0.5 but inside the square, so
    // it tells a full quad from a round one.
    Vec3 corner = camera.WorldToScreenPoint(Vec3(0.45f, 0.45f, 0.0f));
    Vec3 beyond = camera.WorldToScreenPoint(Vec3(0.6f, 0.0f, 0.0f));
    EXPECT_TRUE(Near(Pixel(Vec2(c.x, c.y)), Color::white));
    EXPECT_TRUE(Near(Pixel(Vec2(corner.x, corner.y)), Color::white)) << "a square of the particle's size";
    EXPECT_TRUE(Near(Pixel(Vec2(beyond.x, beyond.y)), Color::black));

    // Rain: stretched along its fall.
    look->SetFloat("_VelocityScale", 0.1f);
    ps.Clear();
    // At a speed of 20 the 0.1 scale stretches the particle by 2 m. The point probed at y = -1.3
    // is 0.8 m below where the unstretched quad ended.
    ps.main.startSpeed = 20.0f;
    ps.transform().SetRotation(LookRotation(Vec3::down));
    ps.Emit(1);
    Draw();
    Vec3 below = camera.WorldToScreenPoint(Vec3(0.0f, -1.3f, 0.0f));
    EXPECT_TRUE(Near(Pixel(Vec2(below.x, below.y)), Color::white)) << "longer than its size along the motion";
    EXPECT_TRUE(Near(Pixel(Vec2(beyond.x, beyond.y)), Color::black)) << "no wider across it";
}

TEST_F(SceneLookTest, WorldTextFacesTheCamera) {
    VERDANT_OPEN_OR_SKIP();
    Camera& camera = MakeCamera(Vec3(3.0f, 1.0f, -5.0f), Vec3::zero);
    TextMesh& label = GameObject::Create("Sign").AddComponent<TextMesh>();
    label.text = "Ripe";
    label.fontSize = 40;
    label.characterSize = 0.25f;
    label.anchor = TextAnchor::MiddleCenter;
    label.color = Color::white;
    Draw();
    Vec3 c = camera.WorldToScreenPoint(Vec3::zero);
    int lit = 0;
    for (int y = static_cast<int>(c.y) - 30; y < static_cast<int>(c.y) + 30; ++y) {
        for (int x = static_cast<int>(c.x) - 60; x < static_cast<int>(c.x) + 60; ++x) lit += Pixel(x, y).r > 128;
    }
    EXPECT_GT(lit, 100) << "glyphs around the anchor";
    // One glyph for each letter of "Ripe".
    EXPECT_EQ(renderer->stats().glyphs, 4);
    // Seen from the side it still faces the camera: as wide on screen as from the front.
    int side = LitSpan();
    // The first camera stood at (3, 1, -5), sqrt(9 + 1 + 25) = sqrt(35) from the label. This place
    // has the same height and the same distance, sqrt(1 + 34), so only the direction changes and
    // the width must stay within 3 pixels.
    camera.transform().SetPosition(Vec3(0.0f, 1.0f, -std::sqrt(34.0f)));
    camera.transform().LookAt(Vec3::zero);
    Draw();
    EXPECT_NEAR(LitSpan(), side, 3);
}

TEST_F(SceneLookTest, PaintedWorldTextLiesOnItsObjectAndHidesFromBehind) {
    VERDANT_OPEN_OR_SKIP();
    // Read by a viewer looking along the text's forward (+z): the camera stands on its -z side.
    Camera& camera = MakeCamera(Vec3(0.0f, 0.0f, -5.0f), Vec3::zero);
    TextMesh& label = GameObject::Create("Board").AddComponent<TextMesh>();
    label.text = "Seeds";
    label.fontSize = 40;
    label.characterSize = 0.25f;
    label.anchor = TextAnchor::MiddleCenter;
    label.color = Color::white;
    label.faceCamera = false;
    Draw();
    EXPECT_EQ(renderer->stats().glyphs, 5);
    const int front = LitSpan();
    // LitSpan is negative on an empty frame, so this also shows that there is a real width to
    // compare with.
    EXPECT_GT(front, 20);
    // From 60 degrees aside it is foreshortened like paint, not turned toward the camera.
    camera.transform().SetPosition(Vec3(5.0f * std::sin(1.047f), 0.0f, -5.0f * std::cos(1.047f)));
    camera.transform().LookAt(Vec3::zero);
    Draw();
    // The camera stays 5 m away, so the change comes from the angle: cos 60 degrees is 0.5, and
    // the limit of 0.7 leaves room for perspective. Text that turned to the camera would keep its
    // full width.
    EXPECT_LT(LitSpan(), front * 0.7f);
    // From behind: nothing.
    camera.transform().SetPosition(Vec3(0.0f, 0.0f, 5.0f));
    camera.transform().LookAt(Vec3::zero);
    Draw();
    EXPECT_EQ(renderer->stats().glyphs, 0);
}

}  // namespace
}  // namespace verdant
