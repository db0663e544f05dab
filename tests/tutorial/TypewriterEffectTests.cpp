// Typewriter text on the real runtime: a mixed-script text is typed one code point at a time, so
// every state of the label is whole characters, and the timing follows the delay in game time.
#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/ui/UI.h"
#include "tutorial/TypewriterEffect.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace verdant {
namespace {

/// True when text is whole UTF-8 characters.
bool WholeCharacters(const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = TypewriterEffect::CharacterLength(text, at);
        if (length == 1 && (static_cast<unsigned char>(text[at]) & 0x80) != 0) return false;
        at += length;
    }
    return true;
}

TEST(TypewriterEffectTest, TypesMixedScriptTextByWholeCharacters) {
    RuntimeOptions options;
    options.frameStep = 1.0 / 64.0;  // exact in binary, so each character takes exactly 4 frames
    Runtime rt(options);
    GameObject& go = GameObject::Create("Hint");
    go.SetActive(false);
    go.AddComponent<RectTransform>();
    Text& label = go.AddComponent<Text>();
    TypewriterEffect& typing = go.AddComponent<TypewriterEffect>();
    // Latin, accented, Cyrillic, an emoji outside the 16-bit range: 10 characters in 23 bytes.
    const std::string text = "Ok \xC3\xA9t\xC3\xA9 \xD0\x9C\xD1\x8B\xF0\x9F\x8C\xB1";
    typing.fullText = text;
    typing.delay = 0.0625f;
    go.SetActive(true);

    std::set<std::string> states;
    for (int frame = 0; frame < 60 && typing.typing(); ++frame) {
        states.insert(label.text);
        EXPECT_TRUE(WholeCharacters(label.text)) << "half a character shown: " << label.text;
        EXPECT_EQ(text.rfind(label.text, 0), 0u) << "always a beginning of the text";
        rt.Step();
    }
    EXPECT_EQ(label.text, text);
    EXPECT_EQ(states.size(), 10u) << "one state per character";

    // 10 characters, 1/16 s apart: complete after 9/16 s (36 frames), over 1/16 s later.
    go.SetActive(false);
    go.SetActive(true);
    EXPECT_EQ(label.text, "O") << "shown again: typing starts over";
    rt.Step(35);
    EXPECT_NE(label.text, text);
    rt.Step(1);
    EXPECT_EQ(label.text, text);
    EXPECT_TRUE(typing.typing()) << "the wait after the last character";
    rt.Step(4);
    EXPECT_FALSE(typing.typing());

    // StartTyping in the middle clears the label and begins again.
    typing.StartTyping();
    EXPECT_EQ(label.text, "O");
}

TEST(TypewriterEffectTest, BrokenBytesAreTypedOneByOne) {
    const std::string broken = "a\xD0" "b\xF0\x9F";
    EXPECT_EQ(TypewriterEffect::CharacterLength(broken, 0), 1u);
    EXPECT_EQ(TypewriterEffect::CharacterLength(broken, 1), 1u) << "a lead byte without its continuation";
    EXPECT_EQ(TypewriterEffect::CharacterLength(broken, 3), 1u) << "cut off at the end";
}

}  // namespace
}  // namespace verdant
