#include "tutorial/TypewriterEffect.h"

#include "platform/ui/Text.h"

namespace verdant {

void TypewriterEffect::OnEnable() {
    label = GetComponent<Text>();
    StartTyping();
}

void TypewriterEffect::StartTyping() {
    if (routine) StopCoroutine(routine);
    routine = StartCoroutine(TypeText());
}

size_t TypewriterEffect::CharacterLength(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    size_t length = 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
    }
    if (at + length > text.size()) return 1;
    // A lead byte not followed by continuation bytes is typed on its own rather than swallowing text.
    for (size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) return 1;
    }
    return length;
}

Routine TypewriterEffect::TypeText() {
    if (Text* t = label) t->text.clear();
    const std::string copy = fullText;
    // Character k is due k x delay seconds in. A slow frame may cover several delays: every
    // character due by then goes in at once, so typing keeps its pace at any frame rate.
    double elapsed = 0.0;
    double due = 0.0;
    for (size_t at = 0; at < copy.size();) {
        while (at < copy.size() && due <= elapsed + 1e-6) {
            const size_t length = CharacterLength(copy, at);
            if (Text* t = label) t->text.append(copy, at, length);
            at += length;
            due += delay;
        }
        const double before = Time::timeAsDouble();
        co_await WaitSeconds(static_cast<float>(due - elapsed));
        elapsed += Time::timeAsDouble() - before;
    }
}

}  // namespace verdant
