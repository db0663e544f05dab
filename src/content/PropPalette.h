// src/content/PropPalette.h
// The colours of the world's props in one place: saturated, warm and a little lighter than life, so
// that a phone screen in sunlight still reads grass, paths, soil, wood and the shops at a glance.
// Meshes are vertex-painted with these and drawn with white materials, so one material serves them all.
#pragma once

#include "platform/render/Color.h"

namespace verdant::PropPalette {

/// A colour from 0xRRGGBB.
constexpr Color Hex(unsigned rgb) {
    return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(rgb & 0xFF) / 255.0f);
}

// ---- ground ----
inline constexpr Color kGrass = Hex(0x5FB43E);        ///< the island's lawn
inline constexpr Color kGrassLight = Hex(0x77C44C);   ///< sunny lawn patches, grass tips
inline constexpr Color kGrassDark = Hex(0x4C9E35);    ///< shaded lawn, tuft roots
inline constexpr Color kPath = Hex(0xD6A867);         ///< sandy dirt paths
inline constexpr Color kPathDark = Hex(0xBF8F52);     ///< path edges
inline constexpr Color kCliffDirt = Hex(0x9C6A40);    ///< the island's upper edge
inline constexpr Color kRock = Hex(0x8A837C);         ///< cliff rock
inline constexpr Color kRockLight = Hex(0xA39C93);    ///< lit rock, pebbles
inline constexpr Color kWater = Hex(0x2F93CF);        ///< the sea around the island
inline constexpr Color kFoam = Hex(0xA9DDF2);         ///< foam at the island's foot

// ---- garden ----
inline constexpr Color kSoil = Hex(0x7B4B2A);         ///< tilled soil
inline constexpr Color kSoilRidge = Hex(0x8E5A34);    ///< soil rows
inline constexpr Color kWood = Hex(0xB9804A);         ///< planks, posts
inline constexpr Color kWoodLight = Hex(0xD9A263);    ///< rails, bench seats, counters
inline constexpr Color kWoodDark = Hex(0x7F5331);     ///< trims, legs
inline constexpr Color kSignBoard = Hex(0xFFF1D0);    ///< cream sign faces
inline constexpr Color kSignText = Hex(0x5A3216);     ///< ink of signs
inline constexpr Color kMetal = Hex(0x5F6B78);        ///< lamp posts, scales
inline constexpr Color kGold = Hex(0xF2C23A);         ///< brass, padlock
inline constexpr Color kLampGlow = Hex(0xFFE7A0);     ///< lantern glass
inline constexpr Color kTerracotta = Hex(0xD9734A);   ///< flower pots
inline constexpr Color kWarning = Hex(0xE8503A);      ///< the locked plot's sign
inline constexpr Color kPriceText = Hex(0x8A4B00);    ///< floating prices over locked plots

// ---- nature ----
inline constexpr Color kTrunk = Hex(0x8C5B34);
inline constexpr Color kLeaf = Hex(0x4DB04E);
inline constexpr Color kLeafLight = Hex(0x74C95A);
inline constexpr Color kPine = Hex(0x2F9A5E);
inline constexpr Color kPineLight = Hex(0x45B270);
inline constexpr Color kBlossom = Hex(0xF08CBB);
inline constexpr Color kBlossomLight = Hex(0xF9B2D2);
inline constexpr Color kApple = Hex(0xE8413A);
inline constexpr Color kStone = Hex(0x98948D);
inline constexpr Color kStoneDark = Hex(0x78736C);
inline constexpr Color kBush = Hex(0x56B84A);
inline constexpr Color kBushDark = Hex(0x3F9A3E);
inline constexpr Color kStem = Hex(0x4E9C3A);
/// Flower heads, picked by seed.
inline constexpr Color kFlowers[] = {Hex(0xFF5C6C), Hex(0xFFD23F), Hex(0xFFFFFF), Hex(0xB68CFF), Hex(0xFF8AD0),
                                     Hex(0xFF9E3D)};
inline constexpr Color kFlowerCentre = Hex(0xFFC928);

// ---- shops ----
inline constexpr Color kSeedsAwning = Hex(0x3DAA4E);  ///< seed shop: green
inline constexpr Color kSellAwning = Hex(0xFF9A1F);   ///< sell counter: orange
inline constexpr Color kToolsAwning = Hex(0x2E8BE6);  ///< tool shop: blue
inline constexpr Color kDecorAwning = Hex(0xEE4F8E);  ///< decoration shop: pink
inline constexpr Color kAwningStripe = Hex(0xFFF7E6);  ///< the cream stripes between
inline constexpr Color kSack = Hex(0xD8B27A);
inline constexpr Color kCrate = Hex(0xC48A4E);
inline constexpr Color kProduce[] = {Hex(0xE8413A), Hex(0xFF9E3D), Hex(0xFFD23F), Hex(0x7CCB4F), Hex(0x9B5DE5)};

}  // namespace verdant::PropPalette
