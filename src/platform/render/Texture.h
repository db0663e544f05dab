// src/platform/render/Texture.h
// A 2D image of RGBA8 pixels made on the CPU (the game paints its few textures from code: gradients,
// patterns, icons) with the sampling settings the renderer uploads with it. Row 0 is the bottom row,
// as with uv v = 0. Textures are shared: std::shared_ptr<Texture>.
#pragma once

#include "platform/render/Color.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace verdant {

/// How the renderer samples between pixels.
enum class FilterMode : uint8_t { Point, Bilinear, Trilinear };
/// What the renderer samples outside 0..1.
enum class TextureWrapMode : uint8_t { Repeat, Clamp, Mirror };

/// An RGBA8 image with its sampling settings.
class Texture {
public:
    std::string name;                                     ///< for log lines and debugging
    FilterMode filterMode = FilterMode::Bilinear;         ///< sampling between pixels
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;   ///< sampling outside 0..1
    bool mipmaps = true;                                  ///< renderer builds a mip chain

    /// A width x height image filled with fill; sizes below 1 become 1 (with a warning).
    Texture(int width, int height, Color32 fill = Color32(255, 255, 255, 255));
    /// A shared 1 x 1 image of one colour.
    static std::shared_ptr<Texture> Solid(Color color);

    /// Width in pixels.
    int width() const { return w; }
    /// Height in pixels.
    int height() const { return h; }
    /// Every pixel, row by row from the bottom row up.
    const std::vector<Color32>& pixels() const { return data; }

    /// The pixel at (x, y); out of range reads transparent black.
    Color32 GetPixel(int x, int y) const;
    /// Sets the pixel at (x, y); out of range is ignored with a warning.
    void SetPixel(int x, int y, Color32 c);
    /// Sets the pixel at (x, y) from a float colour.
    void SetPixel(int x, int y, Color c) { SetPixel(x, y, Color32::FromColor(c)); }
    /// Replaces every pixel; refused with an error (pixels kept) unless there are width * height of them.
    bool SetPixels(std::vector<Color32> pixels);
    /// Changes the size; the pixels become fill.
    void Reinitialize(int width, int height, Color32 fill = Color32(255, 255, 255, 255));
    /// The colour at uv (0..1 each) by the texture's wrap mode, blended bilinearly (point sampling for Point).
    Color Sample(float u, float v) const;

    /// Grows whenever the pixels or size change, so that the renderer knows to upload again.
    uint32_t version() const { return changes; }

private:
    int w = 1;
    int h = 1;
    std::vector<Color32> data;
    uint32_t changes = 0;
};

}  // namespace verdant
