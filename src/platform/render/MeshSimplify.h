// src/platform/render/MeshSimplify.h
// A cheaper stand-in for a mesh seen from afar: the mesh's box is cut into a grid of cells, every
// vertex in a cell moves to the cell's average vertex (position, colour and uv averaged), and the
// triangles that fold to a line or a point, or repeat another, drop out; the rest are shaded flat.
// Details smaller than a cell (a fruit's stem, a character's eyes, a fence's nails) vanish, the
// silhouette stays within a cell of where it was. The renderer draws it for instances a few dozen
// pixels tall, where the difference is a pixel or two. The coarsest forms (two cells a side) become an
// octahedron spanning the mesh's box where that has fewer triangles still.
#pragma once

#include "platform/render/Mesh.h"

namespace verdant {

/// The clustered form of mesh with cells cells along its longest side (the other sides get cells
/// of the same edge); its name is the mesh's with " (far)" added. Null when the result would not
/// save at least a third of the triangles (so drawing the original costs about as much).
MeshPtr SimplifiedMesh(const Mesh& mesh, int cells);

}  // namespace verdant
