// src/platform/render/LineRenderer.h
// A ribbon through a list of points that always faces the camera: guide lines, ropes, trails. Its
// width and colour blend from the start to the end along its length; its points are world positions
// or positions in the object's own space (useWorldSpace false), so a line can move with its object.
#pragma once

#include "platform/render/Color.h"
#include "platform/render/Renderer.h"

#include <span>
#include <vector>

namespace verdant {

/// How the line's texture runs along it.
enum class LineTextureMode : uint8_t {
    Stretch,  ///< the texture spans the line once (u 0..1 from start to end)
    Tile,     ///< the texture repeats once per world unit of length (scaled by the material's tiling)
};

/// A camera-facing ribbon through points.
class LineRenderer : public Renderer {
public:
    float startWidth = 1.0f;                         ///< width at the first point, world units
    float endWidth = 1.0f;                           ///< width at the last point
    Color startColor = Color::white;                 ///< colour at the first point (times the material's)
    Color endColor = Color::white;                   ///< colour at the last point
    bool useWorldSpace = true;                       ///< points are world positions (else local to the object)
    bool loop = false;                               ///< joins the last point back to the first
    LineTextureMode textureMode = LineTextureMode::Stretch;  ///< how the texture runs along the line

    LineRenderer() : Renderer(RendererKind::Line) {}

    /// Number of points.
    int positionCount() const { return static_cast<int>(points.size()); }
    /// Sets the number of points; new ones are at the origin.
    void SetPositionCount(int count);
    /// Sets point index (ignored with a warning when out of range).
    void SetPosition(int index, Vec3 position);
    /// Point index as given (world or local), or the origin when out of range.
    Vec3 GetPosition(int index) const;
    /// Replaces every point.
    void SetPositions(std::span<const Vec3> positions) { points.assign(positions.begin(), positions.end()); }
    /// The points as given.
    const std::vector<Vec3>& positions() const { return points; }
    /// Point index in world space.
    Vec3 GetWorldPosition(int index) const;

    /// Width at fraction t (0 start, 1 end) of the line.
    float WidthAt(float t) const;
    /// Colour at fraction t of the line.
    Color ColorAt(float t) const { return Color::Lerp(startColor, endColor, t); }
    /// Length through the points in world units (closing segment included when looping).
    float Length() const;
    /// The box around the points in world space, widened by half the widest width.
    Bounds bounds() const override;

private:
    std::vector<Vec3> points;
};

}  // namespace verdant
