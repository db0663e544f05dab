/*
 * Holds a pixel grid in CPU memory, edits it and samples it by its wrap and filter settings.
 * Pixels sit row by row in one vector of w * h entries: Reinitialize sets all three together and
 * SetPixels refuses another size, so a range check on x and y is enough to index it. Each accepted
 * change of pixels or size raises the change counter. Sample finds its pixels through WrapIndex
 * and then GetPixel.
 */
#include "platform/render/Texture.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <cmath>

namespace verdant {

namespace {

// Maps any index into 0..n-1; n must be at least 1, which Reinitialize ensures for both sides.
int WrapIndex(int i, int n, TextureWrapMode mode) {
    switch (mode) {
        case TextureWrapMode::Clamp: return std::clamp(i, 0, n - 1);
        case TextureWrapMode::Mirror: {
            int period = 2 * n;
            // The % operator keeps the sign of i, so a period is added and reduced again: for n =
            // 4, i = -1 gives m = 7 and pixel 0, and i = 5 gives pixel 2.
            int m = ((i % period) + period) % period;
            return m < n ? m : period - 1 - m;
        }
        case TextureWrapMode::Repeat:
        default: return ((i % n) + n) % n;
    }
}

}  // namespace

Texture::Texture(int width, int height, Color32 fill) { Reinitialize(width, height, fill); }

std::shared_ptr<Texture> Texture::Solid(Color color) {
    auto t = std::make_shared<Texture>(1, 1, Color32::FromColor(color));
    t->name = "Solid " + color.ToHex();
    t->mipmaps = false;
    return t;
}

void Texture::Reinitialize(int width, int height, Color32 fill) {
    if (width < 1 || height < 1) {
        Log::Warning("[Texture] Size " + std::to_string(width) + " x " + std::to_string(height) +
                     " is too small; using at least 1 x 1.");
    }
    w = std::max(width, 1);
    h = std::max(height, 1);
    data.assign(static_cast<size_t>(w) * static_cast<size_t>(h), fill);
    ++changes;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return Color32(0, 0, 0, 0);
    return data[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= w || y >= h) {
        Log::Warning("[Texture] Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside \"" + name +
                     "\" (" + std::to_string(w) + " x " + std::to_string(h) + "); ignored.");
        return;
    }
    data[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = c;
    ++changes;
}

bool Texture::SetPixels(std::vector<Color32> pixels) {
    if (pixels.size() != data.size()) {
        Log::Error("[Texture] SetPixels on \"" + name + "\" got " + std::to_string(pixels.size()) + " pixels for " +
                   std::to_string(w) + " x " + std::to_string(h) + "; kept the old pixels.");
        return false;
    }
    data = std::move(pixels);
    ++changes;
    return true;
}

Color Texture::Sample(float u, float v) const {
    if (!std::isfinite(u) || !std::isfinite(v)) return Color::clear;
    // Bring uv near 0..1 first, so that far-off coordinates cannot overflow the pixel index.
    auto reduce = [this](float t) {
        switch (wrapMode) {
            case TextureWrapMode::Clamp: return std::clamp(t, 0.0f, 1.0f);
            // Mirroring repeats every 2 units, so this keeps 0..2 and leaves the folding to
            // WrapIndex: 1.25 stays 1.25, 2.25 becomes 0.25.
            case TextureWrapMode::Mirror: return t - 2.0f * std::floor(t * 0.5f);
            case TextureWrapMode::Repeat:
            default: return t - std::floor(t);
        }
    };
    u = reduce(u);
    v = reduce(v);
    // Pixel centres lie at half steps, so the shift makes whole numbers mean centres: with w = 4,
    // u = 0.375 gives fx = 1, exactly pixel 1.
    float fx = u * static_cast<float>(w) - 0.5f;
    float fy = v * static_cast<float>(h) - 0.5f;
    if (filterMode == FilterMode::Point) {
        int x = WrapIndex(static_cast<int>(std::floor(fx + 0.5f)), w, wrapMode);
        int y = WrapIndex(static_cast<int>(std::floor(fy + 0.5f)), h, wrapMode);
        return GetPixel(x, y).ToColor();
    }
    // A neighbour may lie outside the image: with Repeat, w = 4 and u = 0, fx is -0.5, so x0 = -1
    // wraps to pixel 3 and blends half and half with pixel 0.
    int x0 = static_cast<int>(std::floor(fx));
    int y0 = static_cast<int>(std::floor(fy));
    float tx = fx - static_cast<float>(x0);
    float ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) { return GetPixel(WrapIndex(x, w, wrapMode), WrapIndex(y, h, wrapMode)).ToColor(); };
    Color bottom = Color::LerpUnclamped(at(x0, y0), at(x0 + 1, y0), tx);
    Color top = Color::LerpUnclamped(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return Color::LerpUnclamped(bottom, top, ty);
}

}  // namespace verdant
