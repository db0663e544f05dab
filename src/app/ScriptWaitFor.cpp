/*
 * Turns the words after wait-for into a ScriptCommand and supplies the two halves of its test:
 * reading a count from the running game and comparing it. ParseWaitFor stores the query name, the
 * operator, the whole number and the timeout in the form WaitForCount and WaitForHolds take them.
 * For a ui line it stores the path instead, once its bracketed indexes pass the same check that
 * other path users can call. Failures come back as false or an empty optional with error set.
 * Waiting itself does not happen here.
 */
#include "app/ScriptWaitFor.h"

#include "app/ScriptCommand.h"
#include "core/Money.h"
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/SeedGrowth.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace verdant {

namespace {

// The cap keeps S finite and bounded, at about 3.16 billion seconds. ReadSeconds refuses a larger
// number, and at the end of a ui line such a word then stays part of the path.
constexpr double kLongestWait = 100.0 * 365.25 * 24 * 3600;
constexpr std::string_view kOps[] = {"==", "!=", "<=", ">=", "<", ">"};
// Each name here needs a branch in WaitForCount; without one the line would parse and fail only
// when the count is read.
constexpr std::string_view kQueries[] = {"coins", "inventory", "seeds", "fruits", "ripe", "plants"};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The whole word must be a number, so "5s" fails. from_chars also accepts "inf" and "nan", hence
// the isfinite test. On failure out is untouched, which lets callers keep the default timeout
// already in it.
bool ReadSeconds(std::string_view text, double& out) {
    double value = 0.0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0.0 || value > kLongestWait) {
        return false;
    }
    out = value;
    return true;
}

// The "[k]" of a step, when the step ends in brackets around something.
std::optional<std::string_view> IndexText(std::string_view step) {
    // "Buy[2]" gives "2" and "Buy[]" gives an empty text. "[2]" gives none, because a bracket at
    // position 0 leaves no name before it.
    if (step.size() < 3 || step.back() != ']') return std::nullopt;
    const size_t open = step.rfind('[');
    if (open == std::string_view::npos || open == 0) return std::nullopt;
    return step.substr(open + 1, step.size() - open - 2);
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// A missing SaveSystem or garden root gives an empty list, so the counts built on it come out as 0
// instead of failing.
template <class T>
std::vector<T*> InGarden() {
    SaveSystem* save = SaveSystem::Instance;
    Transform* root = save ? save->root.Get() : nullptr;
    if (!root) return {};
    return root->gameObject().GetComponentsInChildren<T>(false);
}

}  // namespace

// Only brackets holding nothing but digits are judged: "Slot[0]" and a number too large for int
// are refused, while "Slot[a]" and "Slot[-1]" pass as plain names.
bool CheckUiPathIndexes(std::string_view path, std::string& error) {
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view step = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
        if (std::optional<std::string_view> index = IndexText(step); index && AllDigits(*index)) {
            int value = 0;
            auto [stop, problem] = std::from_chars(index->data(), index->data() + index->size(), value);
            if (problem != std::errc() || value < 1) {
                error = "the index in \"" + std::string(step) + "\" is out of range: same-named siblings count from 1";
                return false;
            }
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<int> TakeUiPathIndex(std::string_view& step) {
    const std::optional<std::string_view> index = IndexText(step);
    if (!index || !AllDigits(*index)) return std::nullopt;
    int value = 0;
    auto [stop, problem] = std::from_chars(index->data(), index->data() + index->size(), value);
    if (problem != std::errc() || value < 1) return std::nullopt;
    // Cuts the digits and both brackets: "Item[3]" has 7 characters, less 1 and 2 leaves "Item". A
    // step without a usable index is left whole.
    step = step.substr(0, step.size() - index->size() - 2);
    return value;
}

bool ParseWaitFor(std::string_view rest, ScriptCommand& out, std::string& error) {
    out.kind = ScriptCommand::Kind::WaitFor;
    out.number = kDefaultWaitForSeconds;
    rest = Trim(rest);
    const size_t first = rest.find_first_of(" \t");
    const std::string_view subject = rest.substr(0, first);
    std::string_view args = first == std::string_view::npos ? std::string_view{} : Trim(rest.substr(first));
    if (subject.empty() || subject.front() == '#') {
        error = "wait-for wants ui PATH [S] or a query, OP and a number [S]";
        return false;
    }
    out.name = std::string(subject);
    if (subject == "ui") {
        // A last word that is a number is the timeout; the path is the rest, blanks and all.
        const size_t blank = args.find_last_of(" \t");
        // The word after the last blank is tried as the timeout. A path whose own name ends in a
        // number therefore needs S written out: "Slot 5" waits 5 seconds for "Slot", while "Slot 5
        // 60" waits 60 seconds for "Slot 5".
        double seconds = 0.0;
        if (blank != std::string_view::npos && ReadSeconds(args.substr(blank + 1), seconds)) {
            out.number = seconds;
            args = Trim(args.substr(0, blank));
        }
        if (args.empty()) {
            error = "wait-for ui wants the path of a UI element";
            return false;
        }
        if (!CheckUiPathIndexes(args, error)) return false;
        out.text = std::string(args);
        return true;
    }
    bool known = false;
    for (std::string_view q : kQueries) known |= q == subject;
    if (!known) {
        error = "wait-for waits on ui, coins, inventory, seeds, fruits, ripe or plants, not \"" + std::string(subject) + "\"";
        return false;
    }
    // Words: OP N [S], and a comment after them is dropped.
    std::vector<std::string_view> words;
    // A # starts a comment only at the beginning of a word; in "5#x" it belongs to the word, which
    // then fails as a number.
    for (size_t i = 0; i < args.size();) {
        while (i < args.size() && IsBlank(args[i])) ++i;
        if (i >= args.size() || args[i] == '#') break;
        const size_t start = i;
        while (i < args.size() && !IsBlank(args[i])) ++i;
        words.push_back(args.substr(start, i - start));
    }
    bool opKnown = false;
    if (!words.empty()) {
        for (std::string_view op : kOps) opKnown |= op == words[0];
    }
    // The number must fill its word, so "10.5" is refused, while a negative one such as "-1" is
    // accepted.
    long long target = 0;
    bool targetOk = false;
    if (words.size() >= 2) {
        auto [stop, problem] = std::from_chars(words[1].data(), words[1].data() + words[1].size(), target);
        targetOk = problem == std::errc() && stop == words[1].data() + words[1].size();
    }
    // The word count is tested before words[2] is read. With two words out.number keeps the 60
    // second default set at the top.
    if (words.size() < 2 || words.size() > 3 || !opKnown || !targetOk ||
        (words.size() == 3 && !ReadSeconds(words[2], out.number))) {
        error = "wait-for " + std::string(subject) + " wants ==, !=, <, <=, > or >=, a whole number and at most a number of seconds";
        return false;
    }
    out.text = std::string(words[0]);
    out.target = target;
    return true;
}

// Coins and inventory are answered before the SaveSystem test, so they also work in a scene
// without a garden.
std::optional<long long> WaitForCount(std::string_view query, std::string& error) {
    if (query == "coins") return Money::Coins();
    if (query == "inventory") {
        InventoryManager* inventory = InventoryManager::Instance;
        if (!inventory) {
            error = "there is no inventory in this scene";
            return std::nullopt;
        }
        long long units = 0;
        // Sums quantities, not slots: stacks of 3 and 5 count as 8, and an empty slot adds 0.
        for (const InventoryItemPtr& item : inventory->items) units += item ? item->quantity : 0;
        return units;
    }
    if (!SaveSystem::Instance) {
        error = "there is no garden in this scene";
        return std::nullopt;
    }
    if (query == "seeds") {
        long long growing = 0;
        for (const SeedGrowth* seed : InGarden<SeedGrowth>()) growing += seed->matured ? 0 : 1;
        return growing;
    }
    if (query == "plants") return static_cast<long long>(InGarden<FruitPlantSpawner>().size());
    if (query == "fruits" || query == "ripe") {
        long long count = 0;
        // The conditional applies to the whole "or" expression: each fruit adds 1 for fruits, and
        // only a matured one adds 1 for ripe.
        for (const FruitGrowth* fruit : InGarden<FruitGrowth>()) count += query == "fruits" || fruit->Matured() ? 1 : 0;
        return count;
    }
    error = "wait-for cannot count " + std::string(query);
    return std::nullopt;
}

// An operator not tested above the last line is treated as >=, so op must be one that ParseWaitFor
// has let through.
bool WaitForHolds(long long value, std::string_view op, long long target) {
    if (op == "==") return value == target;
    if (op == "!=") return value != target;
    if (op == "<") return value < target;
    if (op == "<=") return value <= target;
    if (op == ">") return value > target;
    return value >= target;
}

}  // namespace verdant
