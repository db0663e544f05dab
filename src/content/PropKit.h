// src/content/PropKit.h
// The small tools the prop builders share: a seeded dice that never touches the game's random
// source (so placing props does not change the rolls the game makes), the shared materials, and
// helpers that put a drawn mesh, a solid box or a label on an object. Internal to content/.
#pragma once

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/Render.h"

#include <cstdint>
#include <string_view>

namespace verdant::PropKit {

/// A small seeded generator: the same seed gives the same props.
class Dice {
public:
    /// A dice started from seed (mixed, so neighbouring seeds differ).
    explicit Dice(uint32_t seed);
    /// A float in [0, 1).
    float Next();
    /// A float in [min, max).
    float Range(float min, float max) { return min + (max - min) * Next(); }
    /// An integer in [0, count) (0 for count <= 0).
    int Index(int count);

private:
    uint32_t state;
};

/// c darker (k < 1) or lighter (k > 1), alpha kept.
constexpr Color Shade(Color c, float k) { return Color(c.r * k, c.g * k, c.b * k, c.a); }

/// The white lit material every vertex-painted prop is drawn with.
MaterialPtr PaintedMaterial();
/// The painted material in the blended queue, for sign boards: it writes no depth, so the sign's
/// world text (always turned toward the camera) is never cut by its own board seen from the side.
MaterialPtr SignBoardMaterial();
/// A material that glows warm (lantern glass).
MaterialPtr GlowMaterial();

/// An empty object under parent (or a root), placed at its local position and turned by yaw degrees.
GameObject& MakeObject(std::string_view name, Transform* parent, Vec3 localPosition, float yawDegrees = 0.0f);
/// Adds a renderer of mesh (with material, or the painted one) to go.
MeshRenderer& Draw(GameObject& go, MeshPtr mesh, MaterialPtr material = nullptr);
/// A child of parent drawn with mesh at a local pose.
GameObject& DrawnChild(GameObject& parent, std::string_view name, MeshPtr mesh, Vec3 localPosition,
                       Quat localRotation = Quat::identity, MaterialPtr material = nullptr);
/// Makes go solid: a static box collider (center and size in go's space) and a matching nav obstacle.
BoxCollider& Solid(GameObject& go, Vec3 center, Vec3 size, bool carveNavMesh = true);
/// A solid child of parent: its own object at a local pose, with the box centred on it.
GameObject& SolidChild(GameObject& parent, std::string_view name, Vec3 localPosition, Vec3 size,
                       Quat localRotation = Quat::identity, bool carveNavMesh = true);
/// A world text label under parent whose line is about lineHeight metres tall.
TextMesh& Label(GameObject& parent, std::string_view name, std::string_view text, Vec3 localPosition,
                float lineHeight, Color color);

// ---- mesh parts (into a MeshBuilder, painted one colour) ----
/// A box of size centred at c.
void Box(MeshBuilder& b, Vec3 c, Vec3 size, Color color, Quat rotation = Quat::identity);
/// A rounded box of size centred at c.
void RoundBox(MeshBuilder& b, Vec3 c, Vec3 size, float radius, Color color, Quat rotation = Quat::identity);
/// An upright faceted cylinder centred at c.
void Cylinder(MeshBuilder& b, Vec3 c, float radius, float height, int segments, Color color,
              Quat rotation = Quat::identity);
/// An upright faceted cone, base at c.y - height/2.
void Cone(MeshBuilder& b, Vec3 c, float radius, float height, int segments, Color color,
          Quat rotation = Quat::identity);
/// A faceted ball.
void Ball(MeshBuilder& b, Vec3 c, float radius, Color color, int subdivisions = 0, Vec3 stretch = Vec3::one);
/// The built mesh with every facet shaded a little differently (the hand-painted look).
MeshPtr Finish(MeshBuilder& b, std::string_view name, float shadeVariation = 0.06f, uint32_t seed = 1);

}  // namespace verdant::PropKit
