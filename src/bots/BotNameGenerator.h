// src/bots/BotNameGenerator.h
// Gives a bot a gamer-style display name when its name label is enabled ("Mary_Pro", "James4Life",
// "~Linda#", "xXKevinxX") and shows it on the label's 3D text. A name carries exactly one kind of
// decoration: a suffix, or a pair of special strings around it. A scene may replace any of the
// lists; an empty list falls back to the built-in one.
#pragma once

#include "platform/core/Engine.h"
#include "platform/render/TextMesh.h"

#include <string>
#include <vector>

namespace verdant {

/// Makes up bot names.
class BotNameGenerator : public Component {
public:
    std::vector<std::string> maleNames = DefaultMaleNames();              ///< first-name pool
    std::vector<std::string> femaleNames = DefaultFemaleNames();          ///< first-name pool (31 % of names)
    std::vector<std::string> nickNameSuffixes = DefaultSuffixes();        ///< appended decorations
    std::vector<std::string> specialCharacters = DefaultSpecialCharacters();  ///< wrapping decorations
    std::string nameBot;                                                  ///< the name generated last

    /// A new name (not stored).
    std::string GenerateRandomBotName() const;
    /// name followed by a random suffix.
    std::string AddRandomSuffix(const std::string& name) const;
    /// A random special string, name, and a second, independently drawn special string.
    std::string AddSpecialCharacters(const std::string& name) const;

    /// Generates nameBot and shows it on the object's TextMesh.
    void OnEnable() override;

    /// The built-in lists.
    static const std::vector<std::string>& DefaultMaleNames();
    static const std::vector<std::string>& DefaultFemaleNames();
    static const std::vector<std::string>& DefaultSuffixes();
    static const std::vector<std::string>& DefaultSpecialCharacters();
};

/// A second sign that repeats a bot's name half a second after it starts (once; a later rename is not
/// shown). A long name is set smaller so it stays on its board instead of running off its ends.
class BotTableTextName : public Component {
public:
    Ref<BotNameGenerator> botNameGenerator;  ///< whose name the sign shows
    Ref<TextMesh> text;                      ///< the sign's own text, found when first started
    float fitWidth = 0.0f;                   ///< widest the name may run, metres; 0: any width

    /// The character size at which name fits within fitWidth on a text of this size (at most its own).
    static float FittedCharacterSize(const TextMesh& text, const std::string& name, float fitWidth);

    void Start() override;
};

}  // namespace verdant
