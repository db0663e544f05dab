#include "platform/json/JsonWriter.h"

#include "platform/json/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace verdant {

namespace {

// Longest number text: a double in plain decimal, "-0.000012345678901234567", with room to spare.
constexpr size_t kNumberRoom = 48;

template <class Real>
struct RealTraits;
template <>
struct RealTraits<float> {
    using Whole = int32_t;
    static constexpr float kAllWhole = 16777216.0f;  // 2^24: from here on every float is whole
};
template <>
struct RealTraits<double> {
    using Whole = int64_t;
    static constexpr double kAllWhole = 4503599627370496.0;  // 2^52
};

// Plain decimal for the magnitudes a game world produces, exponent form only for the extremes where
// plain decimal would run to dozens of zeros. Writes at most kNumberRoom characters at out.
template <class Real>
char* FormatReal(char* out, Real value, Real plainFrom, Real plainBelow) {
    const auto put = [out](const char* text, size_t length) {
        std::memcpy(out, text, length);
        return out + length;
    };
    if (!std::isfinite(value)) return put("0.0", 3);  // NaN and infinity have no JSON form
    // The sign of zero is kept so that every finite value reads back bit for bit.
    if (value == Real(0)) return std::signbit(value) ? put("-0.0", 4) : put("0.0", 3);
    const Real magnitude = std::fabs(value);
    if (magnitude >= plainFrom && magnitude < plainBelow) {
        char* end = std::to_chars(out, out + kNumberRoom, value, std::chars_format::fixed).ptr;
        // A fraction's shortest text always has a point (the values that read back to it never
        // include a whole number), so only whole values need ".0".
        using Whole = typename RealTraits<Real>::Whole;
        const bool whole = magnitude >= RealTraits<Real>::kAllWhole ||
                           static_cast<Real>(static_cast<Whole>(magnitude)) == magnitude;
        if (whole) {
            end[0] = '.';
            end[1] = '0';
            end += 2;
        }
        return end;
    }
    return std::to_chars(out, out + kNumberRoom, value, std::chars_format::scientific).ptr;
}

// For each byte: 0 when it stands as it is, else the letter of its escape ('u' for \u00XX).
constexpr auto kEscapes = [] {
    struct Table {
        char letter[256] = {};
    } table;
    for (int c = 0; c < 0x20; ++c) table.letter[c] = 'u';
    table.letter[static_cast<int>('\b')] = 'b';
    table.letter[static_cast<int>('\f')] = 'f';
    table.letter[static_cast<int>('\n')] = 'n';
    table.letter[static_cast<int>('\r')] = 'r';
    table.letter[static_cast<int>('\t')] = 't';
    table.letter[static_cast<int>('"')] = '"';
    table.letter[static_cast<int>('\\')] = '\\';
    return table;
}();

// Keys and item ids never need escapes; this finds that out eight bytes at a time.
bool NeedsEscape(std::string_view text) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHigh = 0x8080808080808080u;
    const char* at = text.data();
    size_t left = text.size();
    uint64_t found = 0;
    for (; left >= 8; at += 8, left -= 8) {
        uint64_t word;
        std::memcpy(&word, at, 8);
        const uint64_t quote = word ^ (kOnes * '"');
        const uint64_t backslash = word ^ (kOnes * '\\');
        // High bit set in some byte when a byte is below 0x20, or zero after the xor.
        found |= ((word - kOnes * 0x20) & ~word) | ((quote - kOnes) & ~quote) |
                 ((backslash - kOnes) & ~backslash);
    }
    found &= kHigh;
    for (; left > 0; ++at, --left) found |= static_cast<uint64_t>(kEscapes.letter[static_cast<unsigned char>(*at)]);
    return found != 0;
}

// Writes text quoted and escaped at out, which has room for 6 characters per byte plus 2.
char* Escape(char* out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    *out++ = '"';
    if (text.size() <= 16) {
        // Keys are short: copy while checking, and redo the copy in the rare case it needed escapes.
        unsigned char found = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            out[i] = text[i];
            found |= static_cast<unsigned char>(kEscapes.letter[static_cast<unsigned char>(text[i])]);
        }
        if (found == 0) {
            out[text.size()] = '"';
            return out + text.size() + 1;
        }
    } else if (!NeedsEscape(text)) {
        std::memcpy(out, text.data(), text.size());
        out[text.size()] = '"';
        return out + text.size() + 1;
    }
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const char letter = kEscapes.letter[byte];
        if (letter == 0) {
            *out++ = c;
        } else if (letter != 'u') {
            out[0] = '\\';
            out[1] = letter;
            out += 2;
        } else {
            std::memcpy(out, "\\u00", 4);
            out[4] = kHex[byte >> 4];
            out[5] = kHex[byte & 0xF];
            out += 6;
        }
    }
    *out++ = '"';
    return out;
}

}  // namespace

JsonWriter::JsonWriter(size_t capacityHint) { buffer.resize(std::max<size_t>(capacityHint, 64)); }

JsonWriter::JsonWriter(std::string&& storage) : buffer(std::move(storage)) {
    buffer.resize(std::max<size_t>(buffer.capacity(), 64));
}

std::string JsonWriter::Take() {
    buffer.resize(used);
    used = 0;
    return std::move(buffer);
}

// Growing fourfold rather than twofold makes a fresh garden save about five times cheaper in
// allocation: fewer large blocks for the allocator to map, fill and hand back.
void JsonWriter::Grow(size_t count) { buffer.resize(std::max(buffer.size() * 4, used + count)); }

void JsonWriter::Key(std::string_view key) {
    char* at = Room(key.size() * 6 + 4);
    char* const start = at;
    if (used != 0 && buffer[used - 1] != '{') *at++ = ',';
    at = Escape(at, key);
    *at++ = ':';
    used += static_cast<size_t>(at - start);
}

void JsonWriter::Int(int value) {
    char* at = Room(kNumberRoom);
    used += static_cast<size_t>(std::to_chars(at, at + kNumberRoom, value).ptr - at);
}

void JsonWriter::Int64(int64_t value) {
    char* at = Room(kNumberRoom);
    used += static_cast<size_t>(std::to_chars(at, at + kNumberRoom, value).ptr - at);
}

void JsonWriter::Float(float value) {
    char* at = Room(kNumberRoom);
    used += static_cast<size_t>(FormatReal(at, value, 1e-5f, 1e15f) - at);
}

void JsonWriter::Double(double value) {
    char* at = Room(kNumberRoom);
    used += static_cast<size_t>(FormatReal(at, value, 1e-5, 1e15) - at);
}

void JsonWriter::String(std::string_view value) {
    char* at = Room(value.size() * 6 + 2);
    used += static_cast<size_t>(Escape(at, value) - at);
}

void Json::WriteFloat(std::string& out, float value) {
    char text[kNumberRoom];
    out.append(text, FormatReal(text, value, 1e-5f, 1e15f));
}

void Json::WriteDouble(std::string& out, double value) {
    char text[kNumberRoom];
    out.append(text, FormatReal(text, value, 1e-5, 1e15));
}

}  // namespace verdant
