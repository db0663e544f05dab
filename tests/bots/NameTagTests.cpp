// Name tags over the bots: the sizing rule keeps a tag's lettering at a readable height on screen
// across the distances a player sees bots at, shrinks it again only past its cap, fades it out far
// away; the component lifts a grown tag clear of the head and hides (without deactivating) a far one;
// the crowd dims a tag behind a nearer one on screen.
#include "BotFixture.h"
#include "bots/NameTagCrowd.h"

#include "bots/BotNameGenerator.h"
#include "bots/NameTag.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"

namespace verdant::test {
namespace {

TEST(NameTagSizingTest, LetteringKeepsItsScreenHeightWithinRangeAndFadesFarAway) {
    const NameTagSizing sizing;
    const float fov = 60.0f;
    // The range where the tag keeps its wanted size: from where minScale is reached to maxScale's distance.
    const float viewAtOneMetre = 2.0f * std::tan(0.5f * fov * kDeg2Rad);
    const float grownFrom = sizing.minScale * sizing.lineHeight / (sizing.viewShare * viewAtOneMetre);
    const float cappedFrom = sizing.maxScale * sizing.lineHeight / (sizing.viewShare * viewAtOneMetre);
    ASSERT_LT(grownFrom, 10.0f) << "the bot next to the player is already in the range";
    ASSERT_GT(cappedFrom, 30.0f) << "the bot gardens across the island are in it too";
    ASSERT_LT(cappedFrom, sizing.fadeStart);

    float lastShare = 1.0f, lastAlpha = 1.0f;
    for (float d = 1.0f; d < 80.0f; d += 0.5f) {
        const NameTagSizing::Look look = sizing.At(d, fov);
        const float share = sizing.ViewShareAt(d, fov, look.scale);
        SCOPED_TRACE(d);
        EXPECT_GE(look.scale, sizing.minScale);
        EXPECT_LE(look.scale, sizing.maxScale);
        if (d >= grownFrom && d <= cappedFrom) {
            EXPECT_NEAR(share, sizing.viewShare, 1e-4f) << "a steady height on screen across the range";
        }
        EXPECT_LE(share, lastShare + 1e-6f) << "never larger on screen for a farther tag";
        if (d < sizing.fadeStart) {
            EXPECT_GE(share, 0.75f * sizing.viewShare) << "still readable before it fades";
            EXPECT_EQ(look.alpha, 1.0f);
        }
        EXPECT_LE(look.alpha, lastAlpha) << "fading only out with distance";
        if (d >= sizing.hideDistance) {
            EXPECT_EQ(look.alpha, 0.0f);
        }
        lastShare = share;
        lastAlpha = look.alpha;
    }
    EXPECT_GT(sizing.At(0.5f * (sizing.fadeStart + sizing.hideDistance), fov).alpha, 0.3f);
    EXPECT_LT(sizing.At(0.5f * (sizing.fadeStart + sizing.hideDistance), fov).alpha, 0.7f);
    // A narrower view (zoomed in) needs less growth for the same height on screen.
    EXPECT_LT(sizing.At(20.0f, 30.0f).scale, sizing.At(20.0f, fov).scale);
}

TEST_F(BotTest, ATagGrowsClearOfTheHeadAndHidesFarWithoutLosingItsObject) {
    GameObject& bot = world.CreateObject("Bot");
    GameObject& label = world.CreateObject("NameLabel", &bot.transform());
    label.transform().SetLocalPosition(Vec3(0.0f, 2.0f, 0.0f));
    TextMesh& text = label.AddComponent<TextMesh>();
    text.text = "Mary_Pro";
    NameTag& tag = bot.AddComponent<NameTag>();
    tag.label = &text;
    tag.baseHeight = 1.8f;

    tag.Fit(Vec3(0.0f, 2.0f, -25.0f), 60.0f);
    const float scale = text.transform().localScale().x;
    EXPECT_NEAR(scale, tag.sizing.At(25.0f, 60.0f).scale, 0.05f);
    EXPECT_GT(scale, 1.5f);
    EXPECT_NEAR(text.transform().localPosition().y, 1.8f + 0.5f * tag.sizing.lineHeight * scale, 1e-4f)
        << "its lower edge stays over the head";
    EXPECT_TRUE(text.enabled());

    tag.Fit(Vec3(0.0f, 2.0f, -0.5f * (tag.sizing.fadeStart + tag.sizing.hideDistance)), 60.0f);
    EXPECT_GT(text.color.a, 0.0f);
    EXPECT_LT(text.color.a, 1.0f);

    tag.Fit(Vec3(0.0f, 2.0f, -tag.sizing.hideDistance - 5.0f), 60.0f);
    EXPECT_FALSE(text.enabled()) << "too far to show";
    EXPECT_TRUE(label.activeSelf()) << "hidden, not deactivated, so the name stays";
    EXPECT_EQ(text.text, "Mary_Pro");

    tag.Fit(Vec3(0.0f, 2.0f, -5.0f), 60.0f);
    EXPECT_TRUE(text.enabled()) << "back when the camera comes near";
    EXPECT_EQ(text.color.a, 1.0f);
}

// Three tags seen from the origin along +z: "Near" at 10 m, "Behind" straight behind it at 20 m and
// "Aside" at 20 m well to the right. The crowd is driven by hand, frame by frame.
class NameTagCrowdTest : public BotTest {
protected:
    NameTagCrowdTest() {
        Screen::SetSize(1280, 720);
        GameObject& eye = world.CreateObject("Camera");
        eye.SetTag("MainCamera");
        camera = &eye.AddComponent<Camera>();
        camera->fieldOfView = 60.0f;
    }

    TextMesh& Tag(const char* name, Vec3 at) {
        GameObject& bot = world.CreateObject(name);
        bot.transform().SetPosition(at);
        GameObject& label = world.CreateObject("NameLabel", &bot.transform());
        TextMesh& text = label.AddComponent<TextMesh>();
        text.text = name;
        NameTag& tag = bot.AddComponent<NameTag>();
        tag.label = &text;
        return text;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.GetOrAddService<NameTagCrowd>().Arrange(*camera, 1.0f / 60.0f);
    }

    Camera* camera = nullptr;
};

TEST_F(NameTagCrowdTest, ATagBehindANearerOneDimsAndComesBackWhenClear) {
    TextMesh& nearTag = Tag("Near_Player", Vec3(0.0f, 0.0f, 10.0f));
    TextMesh& behind = Tag("Behind_Player", Vec3(0.3f, 0.2f, 20.0f));
    TextMesh& aside = Tag("Aside_Player", Vec3(8.0f, 0.0f, 20.0f));
    const float dimmed = world.GetOrAddService<NameTagCrowd>().dimmedAlpha;

    Frames(1);
    EXPECT_LT(behind.color.a, 1.0f) << "starts to dim at once";
    EXPECT_GT(behind.color.a, dimmed) << "but eases down";
    Frames(30);
    EXPECT_EQ(nearTag.color.a, 1.0f) << "the nearest reads in full";
    EXPECT_NEAR(behind.color.a, dimmed, 1e-4f);
    EXPECT_EQ(aside.color.a, 1.0f) << "a tag beside the others is not covered";
    EXPECT_TRUE(behind.enabled()) << "dimmed, still drawn";

    behind.transform().parent()->SetPosition(Vec3(-8.0f, 0.0f, 20.0f));
    Frames(30);
    EXPECT_EQ(behind.color.a, 1.0f) << "clear again";
}

TEST_F(NameTagCrowdTest, TagsSideBySideOrAtOneDistanceBothRead) {
    // Two bots next to each other at one distance: their tags touch, neither is in front.
    TextMesh& left = Tag("Left_Player", Vec3(-0.4f, 0.0f, 15.0f));
    TextMesh& right = Tag("Right_Player", Vec3(0.4f, 0.0f, 15.2f));
    // A tag behind the camera takes no part.
    TextMesh& back = Tag("Back_Player", Vec3(0.0f, 0.0f, -5.0f));
    Frames(30);
    EXPECT_EQ(left.color.a, 1.0f);
    EXPECT_EQ(right.color.a, 1.0f);
    EXPECT_EQ(back.color.a, 1.0f);
}

TEST(NameTagCrowdGlyphsTest, CountsCharactersNotBytes) {
    EXPECT_EQ(NameTagCrowd::GlyphCount(""), 0);
    EXPECT_EQ(NameTagCrowd::GlyphCount("Mary_Pro"), 8);
    EXPECT_EQ(NameTagCrowd::GlyphCount("Jos\xC3\xA9"), 4);
}

TEST(SignNameFitTest, LongNamesAreSetSmallerToStayOnTheBoard) {
    TextMesh text;
    text.fontSize = 64;
    text.characterSize = 0.05f;  // 0.32 m letters
    struct Case {
        const char* name;
        float fitWidth;
        bool shrinks;
    };
    for (const Case& c : {Case{"Tom", 1.3f, false}, Case{"~Linda#", 1.3f, false}, Case{"xXKevinxX", 1.3f, true},
                          Case{"DebraXx_Ghost_xX", 1.3f, true}, Case{"DebraXx_Ghost_xX", 0.0f, false}}) {
        SCOPED_TRACE(c.name);
        const float size = BotTableTextName::FittedCharacterSize(text, c.name, c.fitWidth);
        EXPECT_EQ(size < text.characterSize, c.shrinks);
        EXPECT_LE(size, text.characterSize);
        if (c.shrinks) {
            EXPECT_GT(size, 0.2f * text.characterSize) << "still lettering, not a smudge";
        }
    }
    // "José" is four letters, not five bytes.
    EXPECT_FLOAT_EQ(BotTableTextName::FittedCharacterSize(text, "Jos\xC3\xA9", 0.5f),
                    BotTableTextName::FittedCharacterSize(text, "Jose", 0.5f));
    text.fontSize = 0;
    EXPECT_EQ(BotTableTextName::FittedCharacterSize(text, "DebraXx_Ghost_xX", 1.3f), text.characterSize)
        << "an unknown font size is left alone";
}

}  // namespace
}  // namespace verdant::test
