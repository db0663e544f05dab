/*
 * Builds a bot's name from random list entries and puts it on 3D text labels. Enabling the
 * generator draws a first name, decorates it one of two ways, stores the result in nameBot and
 * writes it to the label beside it, if there is one. The second sign does not generate anything:
 * it reads nameBot through its reference after a delay, then shrinks its letters if the name is
 * too wide.
 */
#include "bots/BotNameGenerator.h"

#include <algorithm>

namespace verdant {

namespace {

/// One entry of list, or of fallback when a scene emptied the list.
const std::string& Pick(const std::vector<std::string>& list, const std::vector<std::string>& fallback) {
    // Returns a reference into the chosen list, so that list must outlive the use of the result;
    // fallback must not be empty, as it is indexed without a check.
    const std::vector<std::string>& from = list.empty() ? fallback : list;
    return from[static_cast<size_t>(Random::Range(0, static_cast<int>(from.size())))];
}

}  // namespace

const std::vector<std::string>& BotNameGenerator::DefaultMaleNames() {
    // Built on the first call and shared from then on. Each generator starts with its own copy, so
    // editing one bot's list leaves this one, and its role as fallback, unchanged.
    static const std::vector<std::string> names = {
        "James",   "John",    "Robert",  "Michael",  "William", "David",    "Richard",     "Joseph",  "Charles",
        "Thomas",  "Christopher", "Daniel", "Matthew", "Anthony", "Donald", "Mark",        "Paul",    "Steven",
        "Andrew",  "Kenneth", "Joshua",  "Kevin",    "Brian",   "George",   "Edward",      "Ronald",  "Timothy",
        "Jason",   "Jeffrey", "Ryan",    "Jacob",    "Gary",    "Nicholas", "Eric",        "Stephen", "Jonathan",
        "Larry",   "Justin",  "Scott",   "Brandon",  "Frank",   "Benjamin", "Gregory",     "Raymond", "Samuel",
        "Patrick", "Alexander", "Jack",  "Dennis",   "Jerry",   "Tyler",    "Aaron",       "Henry",   "Douglas",
        "Peter",   "Jose",    "Adam",    "Zachary",  "Nathan",  "Walter",
    };
    return names;
}

const std::vector<std::string>& BotNameGenerator::DefaultFemaleNames() {
    static const std::vector<std::string> names = {
        "Mary",      "Patricia", "Jennifer", "Linda",    "Elizabeth", "Barbara",  "Susan",     "Jessica",
        "Sarah",     "Karen",    "Nancy",    "Lisa",     "Margaret",  "Betty",    "Sandra",    "Ashley",
        "Dorothy",   "Kimberly", "Emily",    "Donna",    "Michelle",  "Carol",    "Amanda",    "Melissa",
        "Deborah",   "Stephanie", "Rebecca", "Laura",    "Sharon",    "Cynthia",  "Kathleen",  "Amy",
        "Shirley",   "Angela",   "Helen",    "Anna",     "Brenda",    "Pamela",   "Nicole",    "Samantha",
        "Katherine", "Christine", "Debra",   "Rachel",   "Catherine", "Carolyn",  "Janet",     "Ruth",
        "Maria",     "Heather",  "Diane",    "Virginia", "Julie",     "Joyce",    "Victoria",  "Olivia",
        "Kelly",     "Christina", "Lauren",  "Joan",     "Evelyn",
    };
    return names;
}

const std::vector<std::string>& BotNameGenerator::DefaultSuffixes() {
    static const std::vector<std::string> suffixes = {
        "123",     "_xXx",    "_Pro",     "2000",    "_007",   "_Gamer",  "_King",       "Master",  "HD",
        "Ultra",   "_YT",     "_Boss",    "_Rider",  "_Sniper", "_Ninja", "_Destroyer",  "999",     "420",
        "_Elite",  "_Wolf",   "_Hunter",  "ProMax",  "_Legend", "Xx_Ghost_xX", "4Life",  "_Shadow", "_Storm",
        "Blaze",   "_Thunder", "SnipeZ",  "_Beast",  "_Dragon", "Frost",  "_Venom",      "Skullz",  "Killer",
        "Night",   "_Z3r0",   "_Nova",    "_Phoenix", "Alpha",  "_Omega", "Rage",        "Fire",
    };
    return suffixes;
}

const std::vector<std::string>& BotNameGenerator::DefaultSpecialCharacters() {
    static const std::vector<std::string> characters = {
        "_", "-", ".", "xX", "Xx", "xx", "~", "*", "#", "$", "&", "@",
        "!", "%", "=", "+", "^", "<", ">", "|", "[", "]", "{", "}",
    };
    return characters;
}

std::string BotNameGenerator::GenerateRandomBotName() const {
    // The upper bound is exclusive, so 0 to 30 are 31 of the 100 possible values.
    const bool female = Random::Range(0, 100) <= 30;
    const std::string& base = female ? Pick(femaleNames, DefaultFemaleNames()) : Pick(maleNames, DefaultMaleNames());
    // Exactly 0.5 goes to the wrapped form.
    if (Random::Value() > 0.5f) return AddRandomSuffix(base);
    return AddSpecialCharacters(base);
}

std::string BotNameGenerator::AddRandomSuffix(const std::string& name) const {
    return name + Pick(nickNameSuffixes, DefaultSuffixes());
}

std::string BotNameGenerator::AddSpecialCharacters(const std::string& name) const {
    // Two separate draws, so both sides can get the same string, as in "*Mary*".
    const std::string& before = Pick(specialCharacters, DefaultSpecialCharacters());
    const std::string& after = Pick(specialCharacters, DefaultSpecialCharacters());
    return before + name + after;
}

void BotNameGenerator::OnEnable() {
    // Runs on every enabling, so a bot that is switched off and on again gets a new name.
    nameBot = GenerateRandomBotName();
    if (TextMesh* label = GetComponent<TextMesh>()) label->text = nameBot;
}

float BotTableTextName::FittedCharacterSize(const TextMesh& text, const std::string& name, float fitWidth) {
    // Written as a negated comparison so that NaN, like zero and negative widths, also leaves the
    // size alone.
    if (!(fitWidth > 0.0f) || text.fontSize <= 0) return text.characterSize;
    // Letters of the game's font run about 0.55 of their size wide on average (capitals, 'X' and '_'
    // a little more, 'i' and 'l' much less); a name at the limit may reach a little into the board's rim.
    constexpr float kAdvancePerSize = 0.55f;
    const auto letters = static_cast<float>(std::count_if(name.begin(), name.end(), [](char c) {
        // Continuation bytes have the form 10xxxxxx and are skipped: a two-byte letter such as "é"
        // counts once.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // one per UTF-8 character
    }));
    const float width = letters * kAdvancePerSize * static_cast<float>(text.fontSize) * text.characterSize * 0.1f;
    // Width grows in proportion to the character size, so scaling by fitWidth / width lands on the
    // limit. Ten letters at font size 40 and character size 0.1 give 2.2; with fitWidth 1.1 the
    // size becomes 0.05. An empty name has width 0 and never reaches the division.
    return width > fitWidth ? text.characterSize * fitWidth / width : text.characterSize;
}

void BotTableTextName::Start() {
    text = GetComponent<TextMesh>();
    Invoke(
        [this] {
            // Both references are tested when the delay ends, not when it is set up; if either is
            // gone, the sign keeps its old text.
            if (TextMesh* sign = text.Get(); sign && botNameGenerator) {
                sign->text = botNameGenerator->nameBot;
                sign->characterSize = FittedCharacterSize(*sign, sign->text, fitWidth);
            }
        },
        0.5f);
}

}  // namespace verdant
