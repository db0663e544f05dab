// Records through Json::Write and Json::Read: the exact stored text, round trips, and how reading
// treats missing, unknown and wrong-typed values.
#include "platform/json/Json.h"
#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <functional>

namespace verdant {
namespace {

// Each record names its members once in Fields, and that list drives both directions: its order is
// the order of the keys in the text, and its names are the keys looked up on reading. The records
// nest, so the reader has to descend through lists and inner records and come back to the right
// field. The defaulted comparisons let a test check a whole record at once, including members that
// should have stayed untouched. Tests about warnings create a LogCapture before they read and then
// look at what arrived.
struct SeedSaveData {
    std::string itemId;
    Vec3 position;
    float timer = 0.0f;
    float weight = 0.0f;
    void Fields(auto& f) {
        f("itemId", itemId);
        f("position", position);
        f("timer", timer);
        f("weight", weight);
    }
    bool operator==(const SeedSaveData&) const = default;
};

// Without a rotation in the text a new fruit keeps Quat's default, which the missing-key test
// expects to be Quat::identity.
struct FruitSaveData {
    std::string itemId;
    Quat rotation;
    std::vector<std::string> tags;
    void Fields(auto& f) {
        f("itemId", itemId);
        f("rotation", rotation);
        f("tags", tags);
    }
    bool operator==(const FruitSaveData&) const = default;
};

struct GardenSaveData {
    int64_t timestamp = 0;
    std::vector<SeedSaveData> seeds;
    std::vector<FruitSaveData> fruits;
    void Fields(auto& f) {
        f("timestamp", timestamp);
        f("seeds", seeds);
        f("fruits", fruits);
    }
    bool operator==(const GardenSaveData&) const = default;
};

TEST(JsonRecord, GardenWritesExactTextAndReadsBack) {
    GardenSaveData garden;
    garden.timestamp = 5250714242427387904;
    garden.seeds.push_back({"A", Vec3(1.5f, 0.2f, -3.0f), 12.5f, 0.8f});
    const std::string expected =
        R"({"timestamp":5250714242427387904,"seeds":[{"itemId":"A","position":{"x":1.5,"y":0.2,"z":-3.0},)"
        R"("timer":12.5,"weight":0.8}],"fruits":[]})";
    ASSERT_EQ(Json::Write(garden), expected);

    GardenSaveData read;
    // Reads the literal, not the writer's output, so the reader is checked against the fixed
    // stored format even where writer and reader might agree on something else.
    ASSERT_TRUE(Json::Read(expected, read));
    EXPECT_EQ(read, garden);
}

struct Inner {
    int level = 0;
    std::vector<int> path;
    void Fields(auto& f) {
        f("level", level);
        f("path", path);
    }
    bool operator==(const Inner&) const = default;
};

// One field of every supported type, prefilled with values that differ from the defaults.
struct Typed {
    bool flag = true;
    int count = 42;
    int64_t stamp = -9;
    float ratio = 0.25f;
    double precise = 2.5;
    std::string name = "tulip";
    Vec2 uv{0.5f, 1.0f};
    Vec3 position{1.0f, 2.0f, 3.0f};
    Quat rotation{0.5f, 0.5f, 0.5f, 0.5f};  // w, x, y, z
    std::vector<int> list{7, 8};
    std::vector<bool> flags{true, false};
    std::vector<std::vector<int>> grid{{1}, {}, {2, 3}};
    Inner inner{5, {1, 2}};
    std::vector<Inner> inners{{1, {}}};
    void Fields(auto& f) {
        f("flag", flag);
        f("count", count);
        f("stamp", stamp);
        f("ratio", ratio);
        f("precise", precise);
        f("name", name);
        f("uv", uv);
        f("position", position);
        f("rotation", rotation);
        f("list", list);
        f("flags", flags);
        f("grid", grid);
        f("inner", inner);
        f("inners", inners);
    }
    bool operator==(const Typed&) const = default;
};

TEST(JsonRecord, EveryFieldTypeWritesExactTextAndReadsBack) {
    const Typed typed;
    const std::string expected =
        R"({"flag":true,"count":42,"stamp":-9,"ratio":0.25,"precise":2.5,"name":"tulip",)"
        R"("uv":{"x":0.5,"y":1.0},"position":{"x":1.0,"y":2.0,"z":3.0},)"
        R"("rotation":{"x":0.5,"y":0.5,"z":0.5,"w":0.5},"list":[7,8],"flags":[true,false],)"
        R"("grid":[[1],[],[2,3]],"inner":{"level":5,"path":[1,2]},"inners":[{"level":1,"path":[]}]})";
    ASSERT_EQ(Json::Write(typed), expected);

    Typed read;
    // A new Typed already equals the expected record, so these fields are changed first; otherwise
    // a reader that skipped them would still pass.
    read.flag = false;
    read.count = 0;
    read.name.clear();
    read.rotation = Quat::identity;
    read.list.clear();
    read.flags = {false, false, false};
    read.grid.clear();
    read.inner = {};
    read.inners.clear();
    ASSERT_TRUE(Json::Read(expected, read));
    EXPECT_EQ(read, typed);
}

TEST(JsonRecord, WritingIntoAKeptStringReplacesItsText) {
    GardenSaveData big;
    // Fifty seeds make this text much longer than the next one, so leftovers past the end of the
    // shorter text would show.
    big.seeds.resize(50);
    GardenSaveData small;
    small.timestamp = 3;
    std::string kept = "old text";
    Json::Write(big, kept);
    EXPECT_EQ(kept, Json::Write(big));
    Json::Write(small, kept);
    EXPECT_EQ(kept, R"({"timestamp":3,"seeds":[],"fruits":[]})");
}

TEST(JsonRecord, MissingKeysKeepTheFieldsAndArrayElementsStartFresh) {
    GardenSaveData garden;
    garden.timestamp = 77;
    // The stored fruit and its tag must vanish: a list in the text replaces the old one, and its
    // elements are built from defaults instead of reusing what stood at the same index.
    garden.fruits.push_back({"Old", Quat::identity, {"kept?"}});
    // seeds[0] lacks "itemId" and "timer"; the fruit lacks "tags"; the root lacks "timestamp".
    const std::string text = R"({"seeds":[{"position":{"y":4.0},"weight":2.0}],"fruits":[{"itemId":"New"}]})";
    ASSERT_TRUE(Json::Read(text, garden));

    // The root is the caller's own object, so a key absent from the text leaves its value alone.
    EXPECT_EQ(garden.timestamp, 77);
    ASSERT_EQ(garden.seeds.size(), 1u);
    EXPECT_EQ(garden.seeds[0], (SeedSaveData{"", Vec3(0.0f, 4.0f, 0.0f), 0.0f, 2.0f}));
    ASSERT_EQ(garden.fruits.size(), 1u);
    EXPECT_EQ(garden.fruits[0], (FruitSaveData{"New", Quat::identity, {}}));
}

// The skipped values are laid as traps: a nested itemId that must not reach the seed, a string
// holding }] that must not end the skip, and deeply nested brackets. Position also has an unknown
// w, and its z comes before x, so the keys need not follow the order of the fields.
TEST(JsonRecord, UnknownKeysAreSkippedWhateverTheyHold) {
    const std::string text =
        R"({"old":{"deep":[1,{"itemId":"Wrong","x":[[]]}],"s":"}]"},"itemId":"B","extra":[[[{}]]],)"
        R"("position":{"w":9.0,"z":1.0,"x":2.0},"n":null,"timer":3.5,"t":true,"weight":1.25,"z":-0.0})";
    SeedSaveData seed;
    LogCapture log(true);
    ASSERT_TRUE(Json::Read(text, seed));
    EXPECT_EQ(seed, (SeedSaveData{"B", Vec3(2.0f, 0.0f, 1.0f), 3.5f, 1.25f}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(JsonRecord, FirstOfDuplicateKeysCounts) {
    SeedSaveData seed;
    ASSERT_TRUE(Json::Read(R"({"itemId":"first","timer":1.0,"itemId":"second"})", seed));
    EXPECT_EQ(seed.itemId, "first");
}

struct WrongTypeCase {
    const char* text;
    std::function<void(Typed&)> expect;  // turns the prefilled record into the expected one
    bool warned;                         // null is "no value" and is not warned about
};

// An integer field accepts only integer text within its range: 2.0 and 1e3 are refused although
// whole, and 3000000000 exceeds 2147483647. A bad list element becomes a default in its own place,
// so [1,"two",3.5,null,4] gives 1, 0, 0, 0, 4 and later indexes do not shift. A bad member resets
// only itself: a position whose y is "up" keeps x = 1 and z = 3.
TEST(JsonRecord, WrongTypesTakeTheTypeDefault) {
    const WrongTypeCase cases[] = {
        {R"({"flag":1})", [](Typed& t) { t.flag = false; }, true},
        {R"({"flag":"true"})", [](Typed& t) { t.flag = false; }, true},
        {R"({"count":"12"})", [](Typed& t) { t.count = 0; }, true},
        {R"({"count":2.0})", [](Typed& t) { t.count = 0; }, true},
        {R"({"count":1e3})", [](Typed& t) { t.count = 0; }, true},
        {R"({"count":3000000000})", [](Typed& t) { t.count = 0; }, true},
        {R"({"count":-2147483649})", [](Typed& t) { t.count = 0; }, true},
        {R"({"count":-0})", [](Typed& t) { t.count = 0; }, false},
        {R"({"count":null})", [](Typed& t) { t.count = 0; }, false},
        {R"({"stamp":9223372036854775808})", [](Typed& t) { t.stamp = 0; }, true},
        {R"({"stamp":1.5})", [](Typed& t) { t.stamp = 0; }, true},
        {R"({"ratio":"0.5"})", [](Typed& t) { t.ratio = 0.0f; }, true},
        {R"({"ratio":[]})", [](Typed& t) { t.ratio = 0.0f; }, true},
        {R"({"ratio":1e39})", [](Typed& t) { t.ratio = 0.0f; }, true},  // beyond float range
        {R"({"ratio":5})", [](Typed& t) { t.ratio = 5.0f; }, false},    // an int converts
        {R"({"ratio":-2E-1})", [](Typed& t) { t.ratio = -0.2f; }, false},
        {R"({"precise":1e39})", [](Typed& t) { t.precise = 1e39; }, false},
        {R"({"precise":-7})", [](Typed& t) { t.precise = -7.0; }, false},
        {R"({"precise":{}})", [](Typed& t) { t.precise = 0.0; }, true},
        {R"({"name":5})", [](Typed& t) { t.name.clear(); }, true},
        {R"({"name":null})", [](Typed& t) { t.name.clear(); }, false},
        {R"({"uv":"0,0"})", [](Typed& t) { t.uv = Vec2::zero; }, true},
        {R"({"position":[1,2,3]})", [](Typed& t) { t.position = Vec3::zero; }, true},
        {R"({"position":{"y":"up"}})", [](Typed& t) { t.position.y = 0.0f; }, true},
        {R"({"rotation":"identity"})", [](Typed& t) { t.rotation = Quat::identity; }, true},
        {R"({"list":{"0":1}})", [](Typed& t) { t.list.clear(); }, true},
        {R"({"list":7})", [](Typed& t) { t.list.clear(); }, true},
        {R"({"list":[1,"two",3.5,null,4]})", [](Typed& t) { t.list = {1, 0, 0, 0, 4}; }, true},
        {R"({"flags":[true,0,false,true]})", [](Typed& t) { t.flags = {true, false, false, true}; }, true},
        {R"({"grid":[[1],2,[3]]})", [](Typed& t) { t.grid = {{1}, {}, {3}}; }, true},
        {R"({"inner":[]})", [](Typed& t) { t.inner = Inner{}; }, true},
        {R"({"inner":{"level":"x"}})", [](Typed& t) { t.inner.level = 0; }, true},
        {R"({"inners":[5,{"level":2}]})", [](Typed& t) { t.inners = {Inner{}, Inner{2, {}}}; }, true},
    };
    for (const WrongTypeCase& c : cases) {
        SCOPED_TRACE(c.text);
        // Both records start from the same prefilled values, so the comparison also shows that
        // fields absent from the text were left alone.
        Typed read;
        Typed expected;
        c.expect(expected);
        LogCapture log(true);
        // A wrong type does not make the read fail; it is reported only through the log.
        ASSERT_TRUE(Json::Read(c.text, read));
        EXPECT_EQ(read, expected);
        // Several wrong values in one read still give a single warning, as with the list that
        // holds both "two" and 3.5.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warned ? 1 : 0);
    }
}

TEST(JsonRecord, WrongTypesAreCountedInOneWarning) {
    GardenSaveData garden;
    LogCapture log(true);
    const std::string text = R"({"timestamp":"now","seeds":[{"timer":"soon"},{"timer":false}]})";
    ASSERT_TRUE(Json::Read(text, garden));
    // Three values count: timestamp and two timers. The offset is zero-based and points at the
    // value, not the key: a brace, eleven characters of quoted key and a colon fill 0 to 12, so
    // "now" starts at 13.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Json] 3 value(s) of the wrong type read as defaults; "
                                                "first: \"timestamp\" at offset 13"));
    log.Clear();
    ASSERT_TRUE(Json::Read(R"({"timestamp":1,"seeds":{}})", garden));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Json] 1 value(s) of the wrong type read as defaults; "
                                                "first: \"seeds\" at offset 23"));
}

struct Names {
    std::vector<std::string> names;
    void Fields(auto& f) { f("names", names); }
};

TEST(JsonRecord, StringsEscapeOnlyWhatJsonRequires) {
    Names written;
    written.names = {"Привет, мир",       "say \"hi\"", "back\\slash", "a/b",
                     "\x01\x1f\b\f\n\r\t", std::string("nul\0byte", 8), "\x7f", "🌱"};
    // Of these strings only quotes, backslashes and bytes below 0x20 come out escaped. The raw
    // literal is broken off around \x7f because raw literals do not interpret escapes.
    const std::string expected = R"({"names":["Привет, мир","say \"hi\"","back\\slash","a/b",)"
                                 R"("\u0001\u001f\b\f\n\r\t","nul\u0000byte",")"
                                 "\x7f"
                                 R"(","🌱"]})";
    ASSERT_EQ(Json::Write(written), expected);
    Names read;
    ASSERT_TRUE(Json::Read(expected, read));
    EXPECT_EQ(read.names, written.names);
}

TEST(JsonRecord, EveryByteValueRoundTrips) {
    Names written;
    written.names.emplace_back();
    // Counts in an int because a char could not reach 256, and the loop would not end.
    for (int c = 0; c < 256; ++c) written.names[0].push_back(static_cast<char>(c));
    // Bytes that are not valid UTF-8, including a lead byte cut off at the end, pass through
    // unchanged and do not fail the read.
    written.names.push_back("\xff\xfe not UTF-8 \xc3");
    Names read;
    ASSERT_TRUE(Json::Read(Json::Write(written), read));
    EXPECT_EQ(read.names, written.names);
}

// Plain stretches are checked eight bytes at a time: a special byte must be found at any position.
TEST(JsonRecord, SpecialBytesAreEscapedAtEveryPosition) {
    for (const char special : {'"', '\\', '\n', '\x01', '\x1f'}) {
        // Counted from the start of the string, positions 0 to 7 and 8 to 15 fill two groups of
        // eight, and 16 and 17 are left over, so the remainder is covered too.
        for (size_t at = 0; at < 18; ++at) {
            Names written;
            written.names = {std::string(18, 'a')};
            written.names[0][at] = special;
            const std::string text = Json::Write(written);
            Names read;
            ASSERT_TRUE(Json::Read(text, read)) << text;
            ASSERT_EQ(read.names, written.names) << text;
        }
    }
}

TEST(JsonRecord, EscapesOfOtherWritersAreDecoded) {
    Names read;
    ASSERT_TRUE(Json::Read(R"({"names":["\u041f\u0440\u0438","\ud83c\udf31","\/","\"\\\b\f\n\r\t","\u0000"]})", read));
    EXPECT_EQ(read.names, (std::vector<std::string>{"При", "🌱", "/", "\"\\\b\f\n\r\t", std::string(1, '\0')}));
}

}  // namespace
}  // namespace verdant
