// src/tutorial/TypewriterEffect.h
// Types a fixed text into the label on its own object one character at a time, as if typed, each
// time the object is shown. A character is a whole Unicode code point, so accented and Cyrillic
// letters never show half-typed. Each step appends to what the label shows at that moment, so a
// change other code makes to the label while typing goes on stays.
#pragma once

#include "platform/core/Engine.h"

#include <string>
#include <string_view>

namespace verdant {

class Text;

/// Types fullText into the label on its object.
class TypewriterEffect : public Component {
public:
    float delay = 0.05f;    ///< seconds of game time between characters
    std::string fullText;   ///< what to type (UTF-8)

    /// (Re)starts typing from an empty label.
    void StartTyping();
    /// True while typing goes on.
    bool typing() const { return IsRunning(routine); }

    /// Byte length of the UTF-8 character starting at text[at] (1 for a broken byte).
    static size_t CharacterLength(std::string_view text, size_t at);

    void OnEnable() override;

private:
    Routine TypeText();

    Ref<Text> label;
    RoutineHandle routine;
};

}  // namespace verdant
