// Item icons drawn from templates into transparent sprites, in a hidden GL window (skipped without a display).
#include "GlTestContext.h"

#include "platform/core/Engine.h"
#include "platform/gl/IconRenderer.h"
#include "platform/render/Render.h"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include "support/SkipOutsideCi.h"

namespace verdant {
namespace {

MaterialPtr Solid(Color c) {
    auto m = std::make_shared<Material>();
    m->color = c;
    return m;
}

// A box of size at position under parent, drawn in colour.
GameObject& AddBox(GameObject& parent, Vec3 size, Vec3 position, Color color) {
    // The position is set on the transform relative to the parent, so a box moves with whatever
    // holds it. The returned reference lets a test change the finished box, for instance to switch
    // it off or recolour its mesh.
    GameObject& go = parent.AddChild("Box");
    go.transform().SetLocalPosition(position);
    auto& r = go.AddComponent<MeshRenderer>();
    r.mesh = Meshes::Box(size);
    r.SetSharedMaterial(Solid(color));
    return go;
}

// A strong red that outweighs the other channels threefold, so shaded faces still count: red 150
// passes with green and blue below 50, while red 120 or less fails whatever the others are.
bool Reddish(Color32 p) { return p.r > 120 && p.g < p.r / 3 && p.b < p.r / 3; }
bool Bluish(Color32 p) { return p.b > 120 && p.r < p.b / 3 && p.g < p.b / 3; }

class IconRendererTest : public ::testing::Test {
protected:
    IconRendererTest() { world.MakeCurrent(); }
    ~IconRendererTest() override {
        icons.reset();  // while its context is current
        context.reset();
    }

    // Reports failure instead of skipping, so the caller chooses between ending the test and going
    // on without this kind of context. On failure icons is not set, and skipReason holds the
    // cause.
    bool Open(bool es = false) {
        std::string why;
        context = test::GlTestContext::Open(es, 64, 64, why);
        if (!context) {
            skipReason = why;
            return false;
        }
        icons = std::make_unique<IconRenderer>();
        return true;
    }

    static Color32 At(const Sprite& s, int x, int y) { return s.texture()->GetPixel(x, y); }

    // Declared first and so destroyed last: the renderer and the context are gone before the world
    // is.
    World world;
    std::unique_ptr<test::GlTestContext> context;
    std::unique_ptr<IconRenderer> icons;
    std::string skipReason;
};

// A macro, because a skip that returns has to leave the test body itself; from a helper function
// the test would run on with icons still null. The do/while makes it a single statement.
#define OPEN_OR_SKIP(es)                                            \
    do {                                                            \
        if (!Open(es)) VERDANT_SKIP_OUTSIDE_CI() << "No GL context: " << skipReason; \
    } while (0)

TEST_F(IconRendererTest, RedBoxIsOpaqueRedInTheMiddleAndClearInTheCorners) {
    for (bool es : {false, true}) {
        SCOPED_TRACE(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
        // The first pass's renderer has to go before its context. Left to Open(), it would be
        // destroyed only after the second context had been made.
        icons.reset();
        context.reset();
        if (!Open(es)) {
            // Without a desktop context the test is skipped; without an ES one only this pass is
            // dropped, and the desktop results stand.
            if (!es) VERDANT_SKIP_OUTSIDE_CI() << "No GL context: " << skipReason;
            std::cout << "[ SKIPPED  ] no OpenGL ES context here: " << skipReason << "\n";
            continue;
        }
        Template box("Red Box", [](GameObject& root) { AddBox(root, Vec3::one, Vec3::zero, Color::red); });
        // Starts after the context is open, so only lines logged from here on can fail the check.
        LogCapture log;
        auto icon = icons->Render(box, 64);
        ASSERT_NE(icon, nullptr);
        EXPECT_TRUE(log.Lines().empty()) << (log.Lines().empty() ? "" : log.Lines().front().text);
        EXPECT_EQ(icon->name, "Red Box");
        ASSERT_EQ(icon->texture()->width(), 64);
        ASSERT_EQ(icon->texture()->height(), 64);
        EXPECT_EQ(icon->rect(), Rect(0, 0, 64, 64));
        Color32 mid = At(*icon, 32, 32);
        EXPECT_TRUE(Reddish(mid)) << int(mid.r) << " " << int(mid.g) << " " << int(mid.b);
        EXPECT_EQ(mid.a, 255);
        for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 63}, {63, 63}}) {
            EXPECT_EQ(At(*icon, x, y).a, 0) << x << "," << y;
        }
        // Three faces show, lit differently: the icon is not one flat colour.
        uint8_t lo = 255, hi = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                Color32 p = At(*icon, x, y);
                // Only fully opaque pixels are compared, since partly covered edge pixels could
                // widen the spread by themselves.
                if (p.a == 255) lo = std::min(lo, p.r), hi = std::max(hi, p.r);
            }
        }
        // Faces with red 230 and 150 give 80 and pass. With no opaque pixel at all the result is 0
        // - 255 = -255, which fails too.
        EXPECT_GT(hi - lo, 40);
    }
}

TEST_F(IconRendererTest, CacheHandsBackTheSameSpriteForTheSameNameAndSize) {
    OPEN_OR_SKIP(false);
    Template box("Seed Box", [](GameObject& root) { AddBox(root, Vec3::one, Vec3::zero, Color::green); });
    auto a = icons->Render(box, 32);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(icons->Render(box, 32), a);
    EXPECT_EQ(icons->Find("Seed Box", 32), a);
    auto b = icons->Render(box, 48);
    EXPECT_NE(b, a);
    // Three calls to Render so far but two entries, because the repeat at 32 was served from the
    // cache and 48 counts as a separate size.
    EXPECT_EQ(icons->cachedCount(), 2u);
    // Find only looks up: a size that was never rendered gives null, even though the name is
    // known.
    EXPECT_EQ(icons->Find("Seed Box", 64), nullptr);
    icons->Clear();
    EXPECT_EQ(icons->Find("Seed Box", 32), nullptr);
    auto c = icons->Render(box, 32);
    ASSERT_NE(c, nullptr);
    // The old sprite is still held in a, and its pixels are read below, so clearing the cache must
    // not take a sprite from those who hold it.
    EXPECT_NE(c, a);
    EXPECT_EQ(c->texture()->pixels(), a->texture()->pixels());  // drawn again, the same picture
}

TEST_F(IconRendererTest, TemplateWithNothingToDrawGivesAClearIcon) {
    OPEN_OR_SKIP(false);
    // A mesh without material and an empty mesh draw nothing, as in the game.
    Template empty("Empty", [](GameObject& root) {
        root.AddComponent<MeshRenderer>().mesh = Meshes::Box();
        root.AddChild("Hollow").AddComponent<MeshRenderer>().SetSharedMaterial(Solid(Color::red));
    });
    auto icon = icons->Render(empty, 16);
    ASSERT_NE(icon, nullptr);
    // ASSERT stops at the first pixel that is not clear, instead of reporting up to 256 of them.
    for (Color32 p : icon->texture()->pixels()) ASSERT_EQ(p.a, 0);
}

TEST_F(IconRendererTest, TallThinObjectFitsInsideTheBorder) {
    OPEN_OR_SKIP(false);
    // Centred at 1.5 with a height of 3, the pole stands from 0 to 3, so a view aimed at the
    // root's origin would be off its middle.
    Template pole("Pole", [](GameObject& root) { AddBox(root, Vec3(0.1f, 3.0f, 0.1f), Vec3(0, 1.5f, 0), Color::white); });
    constexpr int n = 64;
    auto icon = icons->Render(pole, n);
    ASSERT_NE(icon, nullptr);
    // Starting outside the picture lets the first lit row set both. A blank icon leaves -1 - 64 =
    // -65 and fails the height check, where more than 48 is needed.
    int top = -1, bottom = n;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            uint8_t a = At(*icon, x, y).a;
            if (x == 0 || y == 0 || x == n - 1 || y == n - 1) {
                EXPECT_EQ(a, 0) << x << "," << y;
            }
            if (a > 0) top = std::max(top, y), bottom = std::min(bottom, y);
        }
    }
    // Framed tightly: the pole spans most of the height.
    EXPECT_GT(top - bottom, n * 3 / 4);
}

TEST_F(IconRendererTest, DrawsTheActiveHierarchyAtItsWorldPoses) {
    OPEN_OR_SKIP(false);
    Template pair("Pair", [](GameObject& root) {
        GameObject& arm = root.AddChild("Arm");
        AddBox(arm, Vec3(0.5f, 0.5f, 0.5f), Vec3(-2, 0, 0), Color::red);
        // Blue from the vertex colours under a white material.
        GameObject& right = AddBox(arm, Vec3(0.5f, 0.5f, 0.5f), Vec3(2, 0, 0), Color::white);
        auto& r = *right.GetComponent<MeshRenderer>();
        r.mesh->colors.assign(r.mesh->positions.size(), Color::blue);
        r.mesh->MarkChanged();
        // It would fill x from -1.5 to 1.5, between the small boxes at -2 and 2, so green pixels
        // would appear if inactive objects were drawn.
        AddBox(root, Vec3(3, 3, 3), Vec3(0, 0, 0), Color::green).SetActive(false);
    });
    auto icon = icons->Render(pair, 64);
    ASSERT_NE(icon, nullptr);
    int red = 0, blue = 0, green = 0;
    for (Color32 p : icon->texture()->pixels()) {
        if (p.a < 255) continue;
        // Each test adds 0 or 1, so these are pixel counts.
        red += Reddish(p);
        blue += Bluish(p);
        green += p.g > 120 && p.r < p.g / 3;
    }
    EXPECT_GT(red, 20);
    EXPECT_GT(blue, 20);
    EXPECT_EQ(green, 0);
}

TEST_F(IconRendererTest, LeavesTheBoundFramebufferAndViewportAlone) {
    OPEN_OR_SKIP(false);
    GLuint fbo = 0, rb = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, 10, 10);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb);
    // Values unlike the 32-pixel icon or the 64-pixel window, so a viewport left over from either
    // would show up below.
    glViewport(1, 2, 7, 5);
    Template box("Box", [](GameObject& root) { AddBox(root, Vec3::one, Vec3::zero, Color::red); });
    ASSERT_NE(icons->Render(box, 32), nullptr);
    GLint bound = 0, viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(static_cast<GLuint>(bound), fbo);
    EXPECT_EQ(viewport[0], 1);
    EXPECT_EQ(viewport[1], 2);
    EXPECT_EQ(viewport[2], 7);
    EXPECT_EQ(viewport[3], 5);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &rb);
    glDeleteFramebuffers(1, &fbo);
}

TEST(IconRendererNoContext, RenderGivesNullAndCachesNothing) {
    // Runs without a window: no GL context is current here.
    if (SDL_GL_GetCurrentContext()) GTEST_SKIP() << "a GL context is current";
    World world;
    world.MakeCurrent();
    Template box("Box", [](GameObject& root) { AddBox(root, Vec3::one, Vec3::zero, Color::red); });
    IconRenderer icons;
    LogCapture quiet(true);
    EXPECT_EQ(icons.Render(box), nullptr);
    // The failure has to be logged as well as returned.
    EXPECT_FALSE(quiet.Lines().empty());
    // A failed render must leave no entry behind. Both calls leave the size to its default.
    EXPECT_EQ(icons.Find("Box"), nullptr);
}

}  // namespace
}  // namespace verdant
