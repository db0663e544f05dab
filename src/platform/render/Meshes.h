// src/platform/render/Meshes.h
// The procedural mesh toolkit the game's bright low-poly look is built with: primitive shapes,
// flat shading, vertex painting and merging parts into one mesh (a tree is a painted cylinder and a
// few painted icospheres merged, drawn in one call).
//
// Every shape is centred on the origin, wound with outward fronts (see Mesh.h), has unit normals,
// white vertex colours, uvs and fresh bounds. Shapes share vertices along smooth surfaces and split
// them at hard edges (box faces, cylinder caps); Flat() turns any mesh into faceted, one normal per
// triangle. Too few segments are raised to the least that makes the shape (with a warning).
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Color.h"
#include "platform/render/Mesh.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <string>

namespace verdant {

namespace Meshes {
/// A box of the given full size: 24 vertices, 12 triangles, one normal per face.
MeshPtr Box(Vec3 size = Vec3::one);
/// A latitude-longitude sphere (segments around, at least 3; rings from pole to pole, at least 2).
MeshPtr Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
/// A sphere refined from an icosahedron: 20 * 4^subdivisions triangles (subdivisions 0..5).
MeshPtr Icosphere(float radius = 0.5f, int subdivisions = 1);
/// An upright cylinder of full height, from -height/2 to height/2, with flat caps.
MeshPtr Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
/// An upright cone: base of radius at -height/2, tip at height/2.
MeshPtr Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
/// A flat rectangle in x-z facing up (+y), size.x by size.y, split into a grid of cells.
MeshPtr Plane(Vec2 size = Vec2(1.0f, 1.0f), int cellsX = 1, int cellsZ = 1);
/// An upright capsule of full height (caps included, at least 2 * radius); rings per cap, at least 1.
MeshPtr Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 6);

/// A faceted copy: three vertices of its own per triangle, each with the triangle's normal.
MeshPtr Flat(const Mesh& mesh);
/// Sets every vertex colour to color.
void Paint(Mesh& mesh, Color color);
/// Colours vertices from bottom (lowest y) to top (highest y) by their height.
void PaintGradient(Mesh& mesh, Color bottom, Color top);
}  // namespace Meshes

/// Merges parts, each placed by a transform and optionally painted one colour, into one mesh.
///
///   MeshBuilder tree;
///   tree.Add(*Meshes::Cylinder(0.1f, 1.0f), Vec3(0, 0.5f, 0), Quat::identity, Vec3::one, brown);
///   tree.Add(*Meshes::Flat(*Meshes::Icosphere(0.6f)), Vec3(0, 1.3f, 0), Quat::identity, Vec3::one, leaf);
///   MeshPtr mesh = tree.Build("Tree");
class MeshBuilder {
public:
    /// Appends part carried by transform; paint, when given, replaces its vertex colours. A mirroring
    /// transform (negative determinant) has its triangles turned over so their fronts stay outward.
    MeshBuilder& Add(const Mesh& part, const glm::mat4& transform = glm::mat4(1.0f),
                     std::optional<Color> paint = std::nullopt);
    /// Appends part placed at position, turned by rotation and scaled by scale.
    MeshBuilder& Add(const Mesh& part, Vec3 position, Quat rotation = Quat::identity, Vec3 scale = Vec3::one,
                     std::optional<Color> paint = std::nullopt);
    /// Vertices gathered so far.
    int vertexCount() const { return mesh.vertexCount(); }
    /// The merged mesh (bounds recalculated); the builder is empty afterwards.
    MeshPtr Build(std::string name = "");

private:
    Mesh mesh;
    bool anyColors = false;
    bool anyUvs = false;
};

}  // namespace verdant
