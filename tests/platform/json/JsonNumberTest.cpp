// Number text of the JSON module: the float formatting rules, and numbers that must survive a
// write and read bit for bit.
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>

namespace verdant {
namespace {

// Two tables pair a value with its exact text and call the single-number writers directly, while
// the round trips go through whole records. A record lists its members in a Fields template, and
// Json::Write and Json::Read both work from that list, so one definition serves both directions.
// Floating-point values read back are compared as bit patterns, so neither a lost digit nor a lost
// sign of zero passes unnoticed. Integers have their own record, because their digits must stay
// exact across the full 64-bit range.
struct FloatCase {
    float value;
    const char* text;
};

// Zero and magnitudes from 1e-5 up to but not including 1e15 are written plainly; others take an
// exponent of at least two digits. So 1e-5f gives 0.00001, but 9.99999e-6f just below it gives
// 9.99999e-06. NaN and the infinities have no JSON form and become 0.0.
TEST(JsonNumber, FloatsWriteShortestPlainText) {
    const FloatCase cases[] = {
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {-3.0f, "-3.0"},
        {1.1f, "1.1"},
        {12.5f, "12.5"},
        {0.8f, "0.8"},
        {100.0f, "100.0"},
        {-123.456f, "-123.456"},
        {0.1f + 0.2f, "0.3"},
        {16777216.0f, "16777216.0"},
        {1.1e10f, "11000000512.0"},             // exact digits of the nearest float
        {999999919882240.0f, "999999919882240.0"},  // the largest float below 1e15
        {1e15f, "1e+15"},
        {1e-5f, "0.00001"},
        {-1e-5f, "-0.00001"},
        {9.99999e-6f, "9.99999e-06"},
        {1e-7f, "1e-07"},
        {1e20f, "1e+20"},
        {3.4028235e38f, "3.4028235e+38"},
        {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"},
        {1e-40f, "1e-40"},                      // denormal
        {FLT_TRUE_MIN, "1e-45"},                // smallest denormal
        {std::numeric_limits<float>::quiet_NaN(), "0.0"},
        {std::numeric_limits<float>::infinity(), "0.0"},
        {-std::numeric_limits<float>::infinity(), "0.0"},
    };
    for (const FloatCase& c : cases) {
        // The bracket placed first must still be there afterwards: the writer appends to the
        // string and does not replace it.
        std::string text = "[";
        Json::WriteFloat(text, c.value);
        EXPECT_EQ(text, std::string("[") + c.text) << "value " << c.value;
    }
}

struct DoubleCase {
    double value;
    const char* text;
};

// The plain range is the same as for floats, but a double needs up to 17 significant digits, as
// 0.30000000000000004 shows; 999999999999999.9 stays plain because it is still below 1e15.
TEST(JsonNumber, DoublesWriteShortestPlainText) {
    const DoubleCase cases[] = {
        {0.0, "0.0"},
        {-3.0, "-3.0"},
        {0.1 + 0.2, "0.30000000000000004"},
        {0.1f, "0.10000000149011612"},  // a float widened to double shows its true value
        {999999999999999.9, "999999999999999.9"},
        {1e15, "1e+15"},
        {5250714242427387904.0, "5.250714242427388e+18"},
        {1e-5, "0.00001"},
        {1.5e-6, "1.5e-06"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0"},
    };
    for (const DoubleCase& c : cases) {
        std::string text;
        Json::WriteDouble(text, c.value);
        EXPECT_EQ(text, c.text) << "value " << c.value;
    }
}

struct Floats {
    std::vector<float> floats;
    std::vector<double> doubles;
    void Fields(auto& f) {
        f("floats", floats);
        f("doubles", doubles);
    }
};

// Random bit patterns cover every exponent, denormals and both zeros; each must come back bit for bit,
// and an independent parser (strtod) must agree with the text.
TEST(JsonNumber, RandomFloatsAndDoublesRoundTripBitExact) {
    std::mt19937_64 random(20240611);
    Floats written;
    // Counts accepted values, not draws. A float pattern with its eight exponent bits set, 1 in
    // 256, is NaN or infinity; it would be written as 0.0 and could not come back, so it is
    // skipped.
    while (written.floats.size() < 20000) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(random()));
        if (std::isfinite(f)) written.floats.push_back(f);
    }
    while (written.doubles.size() < 20000) {
        const double d = std::bit_cast<double>(static_cast<uint64_t>(random()));
        if (std::isfinite(d)) written.doubles.push_back(d);
    }
    // Values of the size a garden holds, with all their digits.
    std::uniform_real_distribution<float> world(-500.0f, 500.0f);
    for (int i = 0; i < 5000; ++i) written.floats.push_back(world(random));

    const std::string text = Json::Write(written);
    Floats read;
    ASSERT_TRUE(Json::Read(text, read));
    ASSERT_EQ(read.floats.size(), written.floats.size());
    ASSERT_EQ(read.doubles.size(), written.doubles.size());
    for (size_t i = 0; i < written.floats.size(); ++i) {
        // Comparing bits tells -0.0 from 0.0, which == treats as equal.
        ASSERT_EQ(std::bit_cast<uint32_t>(read.floats[i]), std::bit_cast<uint32_t>(written.floats[i]))
            << "float " << written.floats[i];
        std::string one;
        Json::WriteFloat(one, written.floats[i]);
        ASSERT_EQ(std::strtof(one.c_str(), nullptr), written.floats[i]) << one;
        const float magnitude = std::fabs(written.floats[i]);
        // Works out the expected form from the value alone; zero needs its own test because it is
        // below 1e-5 yet written plainly.
        const bool plain = magnitude == 0.0f || (magnitude >= 1e-5f && magnitude < 1e15f);
        ASSERT_EQ(one.find('e') == std::string::npos, plain) << one;
        if (plain) {
            // Plain text keeps a decimal point even for whole numbers, as in 3.0, whereas exponent
            // text such as 1e-07 may have none.
            ASSERT_NE(one.find('.'), std::string::npos) << one;
        }
    }
    for (size_t i = 0; i < written.doubles.size(); ++i) {
        ASSERT_EQ(std::bit_cast<uint64_t>(read.doubles[i]), std::bit_cast<uint64_t>(written.doubles[i]))
            << "double " << written.doubles[i];
    }
}

struct Integers {
    int small = 0;
    int smallest = 0;
    int largest = 0;
    int64_t timestamp = 0;
    int64_t wideSmallest = 0;
    int64_t wideLargest = 0;
    std::vector<int64_t> more;
    void Fields(auto& f) {
        f("small", small);
        f("smallest", smallest);
        f("largest", largest);
        f("timestamp", timestamp);
        f("wideSmallest", wideSmallest);
        f("wideLargest", wideLargest);
        f("more", more);
    }
};

TEST(JsonNumber, IntegersAreExactAtTheirExtremes) {
    Integers written;
    written.small = -7;
    written.smallest = INT32_MIN;
    written.largest = INT32_MAX;
    written.timestamp = 5250714242427387904;  // not representable as a double
    written.wideSmallest = INT64_MIN;
    written.wideLargest = INT64_MAX;
    // The last value is the first positive integer a double cannot hold: a detour through double
    // would turn it into 9007199254740992.
    written.more = {0, -1, 9007199254740993};  // 2^53 + 1
    const std::string text = Json::Write(written);
    EXPECT_EQ(text,
              "{\"small\":-7,\"smallest\":-2147483648,\"largest\":2147483647,\"timestamp\":5250714242427387904,"
              "\"wideSmallest\":-9223372036854775808,\"wideLargest\":9223372036854775807,"
              "\"more\":[0,-1,9007199254740993]}");
    // Its numbers start at zero and its list empty, so the extremes checked below can only come
    // from the text.
    Integers read;
    ASSERT_TRUE(Json::Read(text, read));
    EXPECT_EQ(read.small, -7);
    EXPECT_EQ(read.smallest, INT32_MIN);
    EXPECT_EQ(read.largest, INT32_MAX);
    EXPECT_EQ(read.timestamp, 5250714242427387904);
    EXPECT_EQ(read.wideSmallest, INT64_MIN);
    EXPECT_EQ(read.wideLargest, INT64_MAX);
    EXPECT_EQ(read.more, (std::vector<int64_t>{0, -1, 9007199254740993}));
}

}  // namespace
}  // namespace verdant
