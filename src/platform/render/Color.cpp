/*
 * Blends float colours and converts them to and from hue, saturation and value, hex text and
 * bytes, keeping no state. Blending does not clamp the channels, so a value above 1 survives until
 * ToHex or FromColor packs it. Both of those go through ToByte, so text and bytes agree; FromHex
 * comes back by way of Color32::ToColor.
 */
#include "platform/render/Color.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Clamping comes before the cast because a byte would wrap: 1.2 gives 306, which would be stored
// as 50. Halves round up, so 0.5 becomes 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Color Color::Lerp(Color a, Color b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Color Color::LerpUnclamped(Color a, Color b, float t) {
    return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

Color Color::HSVToRGB(float h, float s, float v) {
    h = h - std::floor(h);  // hue is a circle: 1.25 is the same hue as 0.25
    s = Clamp01(s);
    if (s <= 0.0f) return Color(v, v, v, 1.0f);
    // The hue circle has six sectors. For h 0.25 with s and v at 1, sector is 1.5, i is 1 and f is
    // 0.5, so the result is (0.5, 1, 0).
    float sector = h * 6.0f;
    int i = static_cast<int>(sector);
    if (i >= 6) i = 0;
    float f = sector - static_cast<float>(i);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    switch (i) {
        case 0: return Color(v, t, p, 1.0f);
        case 1: return Color(q, v, p, 1.0f);
        case 2: return Color(p, v, t, 1.0f);
        case 3: return Color(p, q, v, 1.0f);
        case 4: return Color(t, p, v, 1.0f);
        default: return Color(v, p, q, 1.0f);
    }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
    float mx = std::max({c.r, c.g, c.b});
    float mn = std::min({c.r, c.g, c.b});
    float delta = mx - mn;
    v = mx;
    s = mx > 0.0f ? delta / mx : 0.0f;
    // Grey has no hue, and the divisions below need a delta above zero.
    if (delta <= 0.0f) {
        h = 0.0f;
        return;
    }
    float sector;
    if (mx == c.r) {
        sector = (c.g - c.b) / delta;
        // With red largest and blue above green the sector is negative: (1, 0, 0.5) gives -0.5,
        // moved to 5.5, a hue of about 0.917.
        if (sector < 0.0f) sector += 6.0f;
    } else if (mx == c.g) {
        sector = (c.b - c.r) / delta + 2.0f;
    } else {
        sector = (c.r - c.g) / delta + 4.0f;
    }
    h = sector / 6.0f;
    if (h >= 1.0f) h -= 1.0f;
}

std::optional<Color> Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Six digits leave the fourth byte at 255, so the colour is opaque.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]);
        int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color32(bytes[0], bytes[1], bytes[2], bytes[3]).ToColor();
}

std::string Color::ToHex() const {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "#";
    for (float ch : {r, g, b, a}) {
        uint8_t v = ToByte(ch);
        out += digits[v >> 4];
        out += digits[v & 15];
    }
    return out;
}

float Color::maxColorComponent() const { return std::max({r, g, b}); }

Color32 Color32::FromColor(Color c) { return Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)); }

}  // namespace verdant
