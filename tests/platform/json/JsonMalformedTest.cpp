// Text that is not a JSON object: every read fails with a message, and the record is left as it was.
#include "platform/json/Json.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

// Record the reads are aimed at. Its defaults differ from Changed() in all three members, so a
// failed read that had already stored one of them would break the comparison with a fresh record.
struct SeedSaveData {
    std::string itemId = "kept";
    Vec3 position{1.0f, 2.0f, 3.0f};
    std::vector<int> slots{4, 5};
    void Fields(auto& f) {
        f("itemId", itemId);
        f("position", position);
        f("slots", slots);
    }
    bool operator==(const SeedSaveData&) const = default;
};

SeedSaveData Changed() {
    SeedSaveData seed;
    seed.itemId = "Rose";
    // These fractions are exact in binary, so the values can be compared with == after a trip
    // through text.
    seed.position = Vec3(-1.5f, 0.0f, 8.25f);
    seed.slots = {1, 2, 3};
    return seed;
}

class JsonMalformed : public ::testing::Test {
protected:
    // Reads text into a record that must stay untouched, and returns the failure message.
    std::string Fails(const std::string& text) {
        // A fresh record per call, so one case cannot hide what another left behind.
        SeedSaveData seed;
        const JsonResult result = Json::Read(text, seed);
        EXPECT_FALSE(result) << text;
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(seed, SeedSaveData{}) << text;
        EXPECT_NE(result.error.find("offset"), std::string::npos) << result.error;
        return result.error;
    }

    // Holds the warnings that failed reads log, for tests that check the logged text.
    LogCapture log{true};
};

TEST_F(JsonMalformed, BrokenTextFails) {
    // Kept as std::string rather than const char* because two cases contain a NUL byte: their
    // explicit lengths, 5 and 16, carry the text past it. The 1e400 and 400-digit cases are
    // well-formed numbers too large for a double.
    const std::string cases[] = {
        "",
        "   ",
        "{",
        "}",
        "{\"itemId\"}",
        "{\"itemId\":}",
        "{\"itemId\" \"A\"}",
        "{\"itemId\":\"A\",}",
        "{\"itemId\":\"A\" \"slots\":[]}",
        "{itemId:\"A\"}",
        "{'itemId':'A'}",
        "{\"slots\":[1,2,]}",
        "{\"slots\":[1 2]}",
        "{\"slots\":[01]}",
        "{\"slots\":[-]}",
        "{\"slots\":[1.]}",
        "{\"slots\":[.5]}",
        "{\"slots\":[+1]}",
        "{\"slots\":[NaN]}",
        "{\"slots\":[Infinity]}",
        "{\"slots\":[1e400]}",
        "{\"slots\":[" + std::string(400, '9') + "]}",
        "{\"itemId\":tru}",
        "{\"itemId\":nul}",
        "{\"itemId\":\"no end}",
        "{\"itemId\":\"bad \\x escape\"}",
        "{\"itemId\":\"\\u12\"}",
        "{\"itemId\":\"\\ud83c\"}",  // half a surrogate pair
        "{\"itemId\":\"raw\nnewline\"}",
        "{} {}",
        "{}x",
        "{/*comment*/}",
        std::string("{}\0{}", 5),
        std::string("{\"itemId\":\"a\0b\"}", 16),
        "\xef\xbb\xbf{}",  // a byte order mark is not JSON
        "garbage",
        "\x01\x02\x03",
    };
    for (const std::string& text : cases) Fails(text);
}

TEST_F(JsonMalformed, RootMustBeAnObject) {
    // Each text is valid JSON by itself, so only the kind of root can make it fail, even where an
    // array wraps a fitting object.
    for (const char* text : {"[]", "[{\"itemId\":\"A\"}]", "1", "-2.5", "\"text\"", "true", "null"})
        EXPECT_NE(Fails(text).find("root is not an object"), std::string::npos) << text;
}

TEST_F(JsonMalformed, EveryTruncationOfAValidTextFails) {
    const std::string text = Json::Write(Changed());
    // Runs from the empty text up to the one lacking just its closing brace. The full text is read
    // afterwards to show that the cut, not the text, caused the failures.
    for (size_t length = 0; length < text.size(); ++length) Fails(text.substr(0, length));
    SeedSaveData seed;
    ASSERT_TRUE(Json::Read(text, seed));
    EXPECT_EQ(seed, Changed());
}

TEST_F(JsonMalformed, ErrorNamesTheOffsetAndIsLogged) {
    // The brace is offset 0, the key 1 to 8, the colon 9, "A" 10 to 12 and the first comma 13, so
    // the stray comma sits at 14.
    const std::string error = Fails("{\"itemId\":\"A\",,}");
    // rfind with position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(error.rfind("malformed JSON at offset 14: ", 0), 0u) << error;
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Json] " + error));
}

TEST_F(JsonMalformed, NestingIsLimited) {
    // The outer object counts as one level, hence depth - 1 arrays: nested(3) gives
    // {"unknown":[[]]}.
    const auto nested = [](int depth) {
        return "{\"unknown\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}";
    };
    SeedSaveData seed;
    // The limit itself is still accepted, and the limit holds even under a key the record does not
    // have.
    EXPECT_TRUE(Json::Read(nested(JsonTree::kMaxDepth), seed));
    EXPECT_NE(Fails(nested(JsonTree::kMaxDepth + 1)).find("nested deeper"), std::string::npos);
    // Far deeper than any stack would take, and never closed.
    Fails("{\"unknown\":" + std::string(1'000'000, '['));
    // Unlike the brackets above, this is already malformed at the second brace, where a key has to
    // stand.
    Fails(std::string(1'000'000, '{'));
}

}  // namespace
}  // namespace verdant
