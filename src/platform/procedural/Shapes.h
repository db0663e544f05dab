// src/platform/procedural/Shapes.h
// The rounder shapes the garden's props are made of, on top of the primitives in render/Meshes.h
// (box, spheres, cylinder, cone, plane, capsule, Flat, Paint, PaintGradient and MeshBuilder for
// merging and placing parts). A pot is a lathe, a stone a flattened blob, a bush a lumpy blob, a
// fence post a rounded box, a plant a stem with leaves:
//
//   MeshPtr pot = Shapes::Lathe({{0.12f, 0}, {0.16f, 0.2f}, {0.18f, 0.22f}, {0.15f, 0.22f}, {0.13f, 0.05f}, {0, 0.05f}});
//   Meshes::PaintGradient(*pot, terracottaDark, terracotta);
//   MeshBuilder plant;
//   plant.Add(*Meshes::Flat(*pot));
//   plant.Add(*Shapes::Leaf(), Vec3(0, 0.2f, 0), Euler(-60, 0, 0), Vec3(0.2f, 0.2f, 0.2f), leafGreen);
//   MeshPtr mesh = plant.Build("PottedPlant");
//
// Same conventions as Meshes.h: outward fronts (Cross(b - a, c - a) points out), unit normals,
// white vertex colours, uvs and fresh bounds; smooth where the surface is smooth (Meshes::Flat makes
// anything faceted). Bad sizes and too few segments are logged and replaced by the least usable value.
#pragma once

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

#include <cstdint>
#include <vector>

namespace verdant {

/// How a leaf or blade is shaped (Shapes::Leaf).
struct LeafOptions {
    float length = 1.0f;        ///< from the base at the origin to the tip on +y
    float width = 0.5f;         ///< full width at the widest point
    float baseWidth = 0.0f;     ///< 0: pointed at both ends (a leaf); 1: widest at the base, tapering (a blade)
    float fold = 0.15f;         ///< how far the edges rise toward the front, per unit of half-width (a V cross-section)
    float curlDegrees = 0.0f;   ///< total bend along the length; positive bends the tip toward the back (+z)
    int segments = 6;           ///< rows from base to tip (at least 2)
};

namespace Shapes {
/// A box of full size with edges and corners rounded by radius (at most half the smallest side),
/// segments steps across each rounded edge (at least 1). A radius of 0 gives Meshes::Box.
MeshPtr RoundedBox(Vec3 size = Vec3::one, float radius = 0.1f, int segments = 2);
/// A sphere stretched to its own radius on each axis (an egg, a melon, a cartoon head).
MeshPtr Ellipsoid(Vec3 radii = Vec3(0.5f, 0.5f, 0.5f), int segments = 16, int rings = 10);
/// A ring lying in x-z around the y axis: majorRadius to the middle of the tube, minorRadius of the
/// tube; segments around the ring (at least 3), sides around the tube (at least 3). With multiples
/// of 4 the bounds reach majorRadius + minorRadius and minorRadius exactly.
MeshPtr Torus(float majorRadius = 0.5f, float minorRadius = 0.15f, int segments = 24, int sides = 12);
/// A two-sided leaf from the origin up +y, its front facing -z (front and back have their own vertices).
MeshPtr Leaf(const LeafOptions& options = {});
/// A two-sided blade of grass or a tulip leaf: widest at the base, pointed at the top.
MeshPtr Blade(float length = 1.0f, float width = 0.1f, float curlDegrees = 0.0f, int segments = 4);
/// A faceted lumpy sphere for stones and bushes: an icosphere (subdivisions 0..4) whose surface is
/// pushed in and out by up to lumpiness * radius. The same seed always gives the same lumps.
MeshPtr Blob(float radius = 0.5f, uint32_t seed = 1, float lumpiness = 0.25f, int subdivisions = 1, bool faceted = true);
/// A profile revolved around the y axis (pots, fruit bodies, trunks). Each point is (distance from
/// the axis, height). The outside is on the right of the profile walked in order (walk upward for an
/// outer wall, downward for the inner wall of a pot); a point on the axis closes the surface there.
/// Open ends (off the axis) get flat caps when capEnds is set. Where the profile turns by more than
/// creaseDegrees the surface gets a hard edge (the rim of a pot); gentler turns shade smooth.
MeshPtr Lathe(const std::vector<Vec2>& profile, int segments = 16, bool capEnds = true, float creaseDegrees = 50.0f);

/// Darkens or lightens each triangle's vertex colours by a random factor within 1 +- amount (same
/// seed, same pattern): after Meshes::Flat every facet gets a shade of its own, the hand-painted look.
/// A mesh without colours is taken as white.
void VaryColors(Mesh& mesh, float amount = 0.08f, uint32_t seed = 1);
}  // namespace Shapes

}  // namespace verdant
