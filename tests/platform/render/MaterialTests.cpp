/*
 * Exercises Material as a store of named shader properties and keywords. Values go in and out by
 * name or by id, missing ones read as defaults, and _Color and _MainTex are routed to the
 * material's own members instead of the property list. Copies must not share state with their
 * source.
 */
#include "platform/render/Material.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

TEST(MaterialTest, NamedPropertiesKeepTheirKindAndValue) {
    Material sky("Skybox/Procedural");
    sky.SetColor("_SkyColor", Color(0.2f, 0.4f, 0.9f, 1.0f));
    sky.SetVector("_SunDirection", glm::vec4(0.0f, 0.7f, 0.7f, 0.0f));
    sky.SetFloat("_SunSize", 0.04f);
    auto stars = std::make_shared<Texture>(4, 4);
    sky.SetTexture("_StarsCubemap", stars);

    EXPECT_EQ(sky.GetColor("_SkyColor"), Color(0.2f, 0.4f, 0.9f, 1.0f));
    EXPECT_EQ(sky.GetVector("_SunDirection"), glm::vec4(0.0f, 0.7f, 0.7f, 0.0f));
    EXPECT_FLOAT_EQ(sky.GetFloat("_SunSize"), 0.04f);
    EXPECT_EQ(sky.GetTexture("_StarsCubemap"), stars);
    EXPECT_EQ(sky.propertyCount(), 4);

    // The id overloads reach the same values as the names.
    const int sunSize = Material::PropertyToId("_SunSize");
    // Writes through the id and reads through the name; the count staying at 4 shows that no
    // second entry was made.
    sky.SetFloat(sunSize, 0.08f);
    EXPECT_FLOAT_EQ(sky.GetFloat("_SunSize"), 0.08f);
    EXPECT_EQ(sky.propertyCount(), 4);

    // Setting a name again replaces its value, also with another kind.
    sky.SetColor("_SunSize", Color::red);
    EXPECT_EQ(sky.GetColor("_SunSize"), Color::red);
    // A name holds one kind at a time, so after the colour is set the old float of 0.08 is gone
    // and reads as the default.
    EXPECT_FLOAT_EQ(sky.GetFloat("_SunSize"), 0.0f);
    EXPECT_EQ(sky.propertyCount(), 4);
}

TEST(MaterialTest, MissingPropertiesReadAsDefaultsAndHasPropertyTellsThemApart) {
    Material preset;
    preset.SetFloat("_StarsIntensity", 0.0f);  // a value of zero is still a value
    EXPECT_TRUE(preset.HasProperty("_StarsIntensity"));
    EXPECT_FALSE(preset.HasProperty("_MoonSize"));
    EXPECT_FALSE(preset.HasProperty("_moonsize"));  // names are case-sensitive
    // Reading a missing property gives the default of the kind asked for, so only HasProperty can
    // tell it from a stored zero.
    EXPECT_EQ(preset.GetColor("_MoonColor"), Color::clear);
    EXPECT_EQ(preset.GetVector("_MoonDirection"), glm::vec4(0.0f));
    EXPECT_FLOAT_EQ(preset.GetFloat("_MoonSize"), 0.0f);
    EXPECT_EQ(preset.GetTexture("_MoonTexture"), nullptr);
    // A null texture is a value too: "this preset has no moon texture".
    preset.SetTexture("_MoonTexture", nullptr);
    EXPECT_TRUE(preset.HasProperty("_MoonTexture"));
}

TEST(MaterialTest, MainColourAndTextureAnswerToTheirNames) {
    Material leaf;
    leaf.SetColor("_Color", Color::green);
    EXPECT_EQ(leaf.color, Color::green);
    // Assigning the member directly must show through the named getter as well, so the two cannot
    // drift apart.
    leaf.color = Color::yellow;
    EXPECT_EQ(leaf.GetColor("_Color"), Color::yellow);
    auto tex = Texture::Solid(Color::white);
    leaf.SetTexture("_MainTex", tex);
    EXPECT_EQ(leaf.mainTexture, tex);
    EXPECT_TRUE(leaf.HasProperty("_Color"));
    EXPECT_TRUE(leaf.HasProperty("_MainTex"));
    // Both names answer to HasProperty, yet neither counts as a stored property.
    EXPECT_EQ(leaf.propertyCount(), 0);

    LogCapture log(true);
    leaf.SetFloat("_Color", 3.0f);  // a wrong kind must not clobber the colour
    EXPECT_EQ(leaf.color, Color::yellow);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Material]"));
}

TEST(MaterialTest, KeywordsSwitchOnOffAndClear) {
    Material sky;
    sky.EnableKeyword("_ENABLESUN_ON");
    sky.EnableKeyword("_ENABLESTARS_ON");
    sky.EnableKeyword("_ENABLESUN_ON");  // twice is once
    EXPECT_TRUE(sky.IsKeywordEnabled("_ENABLESUN_ON"));
    EXPECT_TRUE(sky.IsKeywordEnabled("_ENABLESTARS_ON"));
    EXPECT_FALSE(sky.IsKeywordEnabled("_ENABLEMOON_ON"));
    // Keywords are listed in the order they were first enabled, and the repeated one appears once.
    EXPECT_EQ(sky.shaderKeywords(), (std::vector<std::string>{"_ENABLESUN_ON", "_ENABLESTARS_ON"}));

    sky.DisableKeyword("_ENABLESUN_ON");
    sky.DisableKeyword("_NEVER_ON");  // unknown: ignored
    EXPECT_FALSE(sky.IsKeywordEnabled("_ENABLESUN_ON"));
    EXPECT_EQ(sky.shaderKeywords().size(), 1u);

    sky.SetKeyword("_ENABLECLOUDS_ON", true);
    // Two keywords are on at this point, _ENABLESTARS_ON and _ENABLECLOUDS_ON, so clearing has to
    // remove more than the latest.
    sky.ClearKeywords();
    EXPECT_TRUE(sky.shaderKeywords().empty());
    EXPECT_FALSE(sky.IsKeywordEnabled("_ENABLESTARS_ON"));
}

TEST(MaterialTest, CopiesAreIndependentInstances) {
    Material shared;
    shared.name = "Line";
    shared.SetFloat("_Glow", 1.0f);
    shared.EnableKeyword("_SCROLL_ON");
    // Everything changed on the copy below, a property, a texture offset and a keyword, must leave
    // the source as it was.
    Material copy = shared;
    copy.SetFloat("_Glow", 2.0f);
    copy.mainTextureOffset = Vec2(0.5f, 0.0f);
    copy.DisableKeyword("_SCROLL_ON");
    EXPECT_FLOAT_EQ(shared.GetFloat("_Glow"), 1.0f);
    EXPECT_EQ(shared.mainTextureOffset, Vec2::zero);
    EXPECT_TRUE(shared.IsKeywordEnabled("_SCROLL_ON"));

    Material target;
    target.SetFloat("_Other", 5.0f);
    // Replaces rather than merges: _Other, set only on the target, is gone afterwards. The value 2
    // shows that it reads the copy and not the original material.
    target.CopyPropertiesFrom(copy);
    EXPECT_FLOAT_EQ(target.GetFloat("_Glow"), 2.0f);
    EXPECT_FALSE(target.HasProperty("_Other"));
    EXPECT_FALSE(target.IsKeywordEnabled("_SCROLL_ON"));
}

}  // namespace
}  // namespace verdant
