// src/platform/render/Color.h
// Colours as the game writes them: four floats in 0..1 (linear blend space, straight alpha), and the
// 8-bit form textures store. The bright low-poly look is mostly picked by hue, so HSV conversions
// and hex literals ("#7BC950") live here too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace verdant {

struct Color32;

/// A colour of four floats, red, green, blue and alpha, usually in 0..1.
struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Color() = default;
    /// A colour from its channels; alpha defaults to opaque.
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static const Color white;    ///< (1, 1, 1, 1)
    static const Color black;    ///< (0, 0, 0, 1)
    static const Color clear;    ///< (0, 0, 0, 0)
    static const Color red;      ///< (1, 0, 0, 1)
    static const Color green;    ///< (0, 1, 0, 1)
    static const Color blue;     ///< (0, 0, 1, 1)
    static const Color yellow;   ///< (1, 0.92, 0.016, 1)
    static const Color gray;     ///< (0.5, 0.5, 0.5, 1)

    /// Blend from a to b with t clamped to [0, 1], alpha included.
    static Color Lerp(Color a, Color b, float t);
    /// Blend without clamping t.
    static Color LerpUnclamped(Color a, Color b, float t);
    /// A colour from hue, saturation and value, each in 0..1 (hue wraps around), opaque.
    static Color HSVToRGB(float h, float s, float v);
    /// Hue, saturation and value (each 0..1) of rgb; alpha is ignored. Grey has hue 0.
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    /// Parses "#RRGGBB", "#RRGGBBAA", "RRGGBB" or "RRGGBBAA" (either case); empty on anything else.
    static std::optional<Color> FromHex(std::string_view hex);
    /// "#RRGGBBAA" with channels clamped to 0..1 and rounded to 8 bits.
    std::string ToHex() const;

    /// The same colour with another alpha.
    constexpr Color WithAlpha(float alpha) const { return Color(r, g, b, alpha); }
    /// Largest of red, green and blue.
    float maxColorComponent() const;
    /// Perceived brightness (Rec. 709 weights).
    float grayscale() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }

    friend constexpr Color operator+(Color x, Color y) { return Color(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a); }
    friend constexpr Color operator-(Color x, Color y) { return Color(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a); }
    /// Channel-wise product (tinting).
    friend constexpr Color operator*(Color x, Color y) { return Color(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a); }
    friend constexpr Color operator*(Color x, float k) { return Color(x.r * k, x.g * k, x.b * k, x.a * k); }
    friend constexpr Color operator*(float k, Color x) { return x * k; }
    friend constexpr bool operator==(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

inline const Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline const Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline const Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline const Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline const Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline const Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
inline const Color Color::yellow{1.0f, 0.92f, 0.016f, 1.0f};
inline const Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};

/// A colour of four bytes, as textures store their pixels.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    constexpr Color32() = default;
    /// A colour from its bytes.
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}
    /// The nearest bytes of a float colour (channels clamped to 0..1).
    static Color32 FromColor(Color c);
    /// The float colour (each byte / 255).
    constexpr Color ToColor() const { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

    friend constexpr bool operator==(Color32 x, Color32 y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }
};

}  // namespace verdant
