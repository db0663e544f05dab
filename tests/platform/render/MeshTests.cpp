/*
 * Checks the built-in mesh shapes and the tools that work on them: normal and bounds
 * recalculation, flat shading, the merging builder and the transform of bounds. Two helpers carry
 * most of the proof. The signed volume shows that a surface is closed and turned outward, and the
 * face normal gives the direction a triangle's index order stands for, to be held against the
 * normals stored in the mesh. Both read positions through the indices unchecked, so a mesh should
 * pass Validate, or be known to have good indices, before it reaches them.
 */
#include "platform/log/Log.h"
#include "platform/render/Meshes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <tuple>

namespace verdant {
namespace {

// Enclosed volume by the divergence theorem: positive when every front faces outward, and equal to
// the solid's volume only when the surface is closed.
float SignedVolume(const Mesh& m) {
    // Summed in double so that rounding does not build up over a finely divided shape.
    double v = 0.0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        // The signed volume of the tetrahedron from the origin to this triangle. In a unit box
        // about the origin each face has area 1 at distance 0.5, so it adds 1 * 0.5 / 3 = 1/6 and
        // the six faces make 1. Triangles wound the other way subtract instead.
        v += glm::dot(a, glm::cross(b, c)) / 6.0;
    }
    return static_cast<float>(v);
}

// Comes from the winding alone and ignores the stored normals, which is what lets the tests
// compare the two. The triangle needs some area, since a sliver has no direction to normalize.
Vec3 FaceNormal(const Mesh& m, size_t tri) {
    glm::vec3 a = m.positions[m.indices[tri * 3]], b = m.positions[m.indices[tri * 3 + 1]],
              c = m.positions[m.indices[tri * 3 + 2]];
    return Vec3(glm::cross(b - a, c - a)).Normalized();
}

// The tolerance holds for each component, not for the distance between the points. A miss is
// recorded and the test goes on.
void ExpectVecNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MeshTest, UnitBoxHasHalfUnitBoundsAndSixFaceNormals) {
    MeshPtr box = Meshes::Box();
    ASSERT_TRUE(box->Validate());
    EXPECT_EQ(box->vertexCount(), 24);
    EXPECT_EQ(box->triangleCount(), 12);
    ExpectVecNear(box->bounds.min(), Vec3(-0.5f, -0.5f, -0.5f));
    ExpectVecNear(box->bounds.max(), Vec3(0.5f, 0.5f, 0.5f));

    std::set<std::tuple<int, int, int>> normals;
    for (const Vec3& n : box->normals) {
        // Rounding to whole numbers folds tiny errors and negative zero together, so equal
        // directions become one entry in the set.
        auto axis = [](float v) { return static_cast<int>(std::lround(v)); };
        normals.insert({axis(n.x), axis(n.y), axis(n.z)});
    }
    // Comparing whole sets catches a missing direction as well as a stray one. The 24 normals must
    // fold down to exactly these six.
    const std::set<std::tuple<int, int, int>> axes = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    EXPECT_EQ(normals, axes);

    // Every vertex lies on the face its normal names, and every triangle's winding agrees with it.
    for (size_t v = 0; v < box->positions.size(); ++v) EXPECT_NEAR(Dot(box->positions[v], box->normals[v]), 0.5f, 1e-6f);
    for (int t = 0; t < box->triangleCount(); ++t) ExpectVecNear(FaceNormal(*box, t), box->normals[box->indices[t * 3]]);

    // Recalculating from the triangles alone gives the same normals back (faces do not share vertices).
    std::vector<Vec3> built = box->normals;
    // Emptied first, so the comparison below cannot pass on the normals the box was built with.
    box->normals.clear();
    box->RecalculateNormals();
    for (size_t v = 0; v < built.size(); ++v) ExpectVecNear(box->normals[v], built[v]);
    EXPECT_NEAR(SignedVolume(*box), 1.0f, 1e-5f);
}

TEST(MeshTest, RecalculatedNormalsAreSmoothWhereVerticesAreShared) {
    // A roof of two equal slopes sharing the ridge, each ridge vertex used by as much of one slope as
    // of the other: the ridge points straight up, the eaves along their own slope.
    Mesh roof;
    roof.positions = {{-1, 0, 0}, {-1, 0, 1}, {0, 1, 1}, {0, 1, 0}, {1, 0, 1}, {1, 0, 0}};
    // The ridge ends are vertices 2 and 3. Vertex 2 is in two triangles of each slope and vertex 3
    // in one of each, so the sideways parts cancel and only up is left. Changing how the slopes
    // are split into triangles could upset that balance.
    roof.indices = {0, 1, 2, 0, 2, 3, 3, 2, 5, 2, 4, 5};
    roof.RecalculateNormals();
    const float k = std::sqrt(0.5f);
    ExpectVecNear(roof.normals[0], Vec3(-k, k, 0));
    ExpectVecNear(roof.normals[2], Vec3(0, 1, 0));
    ExpectVecNear(roof.normals[3], Vec3(0, 1, 0));
    ExpectVecNear(roof.normals[5], Vec3(k, k, 0));

    roof.positions.push_back(Vec3(9, 9, 9));  // used by no triangle
    // No face adds anything to vertex 6, so there is no sum to normalize and up is expected in its
    // place.
    roof.RecalculateNormals();
    ExpectVecNear(roof.normals[6], Vec3::up);
    // Bounds go by positions, not by triangles, so the unused vertex still stretches the box to 9.
    roof.RecalculateBounds();
    ExpectVecNear(roof.bounds.max(), Vec3(9, 9, 9));
    ExpectVecNear(roof.bounds.min(), Vec3(-1, 0, 0));
}

TEST(MeshTest, PrimitivesAreClosedOutwardAndOfTheRightVolume) {
    struct Case {
        const char* name;
        // A function rather than a finished mesh, so each shape is made inside the loop, under the
        // trace that names it.
        std::function<MeshPtr()> make;
        float volume;      // of the ideal solid
        float tolerance;   // relative: tessellation makes polygons a little smaller than circles
        Vec3 halfSize;
    };
    const float r = 0.5f;
    // The expected volumes follow from the sizes passed in. The capsule's height of 3 includes
    // both caps of radius 0.5, which leaves a cylinder of height 2 plus one whole sphere.
    const Case cases[] = {
        {"box", [] { return Meshes::Box(Vec3(1, 2, 3)); }, 6.0f, 1e-5f, Vec3(0.5f, 1, 1.5f)},
        {"sphere", [] { return Meshes::Sphere(0.5f, 48, 32); }, 4.0f / 3 * kPi * r * r * r, 0.01f, Vec3(r, r, r)},
        {"icosphere", [] { return Meshes::Icosphere(0.5f, 3); }, 4.0f / 3 * kPi * r * r * r, 0.02f, Vec3(r, r, r)},
        {"cylinder", [] { return Meshes::Cylinder(0.5f, 2.0f, 64); }, kPi * r * r * 2, 0.005f, Vec3(r, 1, r)},
        {"cone", [] { return Meshes::Cone(0.5f, 3.0f, 64); }, kPi * r * r * 3 / 3, 0.005f, Vec3(r, 1.5f, r)},
        {"capsule", [] { return Meshes::Capsule(0.5f, 3.0f, 48, 16); }, kPi * r * r * 2 + 4.0f / 3 * kPi * r * r * r,
         0.01f, Vec3(r, 1.5f, r)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = c.make();
        // Stops the test here if it fails, because the checks below use the indices without
        // testing them. The shapes that follow are then not reached either.
        ASSERT_TRUE(m->Validate());
        EXPECT_EQ(m->normals.size(), m->positions.size());
        EXPECT_EQ(m->colors.size(), m->positions.size());
        EXPECT_EQ(m->uvs.size(), m->positions.size());
        EXPECT_NEAR(SignedVolume(*m), c.volume, c.volume * c.tolerance);
        ExpectVecNear(m->bounds.extents, c.halfSize, 1e-4f);
        ExpectVecNear(m->bounds.center, Vec3::zero, 1e-4f);
        for (const Vec3& n : m->normals) ASSERT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        // Convex and centred: every face looks away from the middle, and the vertex normals agree.
        for (int t = 0; t < m->triangleCount(); ++t) {
            // With the solid centred on the origin, the middle of a triangle also serves as the
            // outward direction to test its face against.
            glm::vec3 mid = (glm::vec3(m->positions[m->indices[t * 3]]) + glm::vec3(m->positions[m->indices[t * 3 + 1]]) +
                             glm::vec3(m->positions[m->indices[t * 3 + 2]])) / 3.0f;
            Vec3 face = FaceNormal(*m, t);
            ASSERT_GT(Dot(face, mid), 0.0f) << "triangle " << t;
            // Only the sign is checked: on a rounded shape the shared vertex normals lean away
            // from the flat face and would not equal it.
            for (int k = 0; k < 3; ++k) ASSERT_GT(Dot(face, m->normals[m->indices[t * 3 + k]]), 0.0f) << "triangle " << t;
        }
    }
}

TEST(MeshTest, PlaneFacesUpOverItsArea) {
    MeshPtr plane = Meshes::Plane(Vec2(4, 2), 4, 2);
    ASSERT_TRUE(plane->Validate());
    // Neighbouring cells share their corners: 4 by 2 cells need 5 by 3 vertices, and two triangles
    // per cell make 16.
    EXPECT_EQ(plane->vertexCount(), 5 * 3);
    EXPECT_EQ(plane->triangleCount(), 4 * 2 * 2);
    float area = 0.0f;
    for (int t = 0; t < plane->triangleCount(); ++t) {
        ExpectVecNear(FaceNormal(*plane, t), Vec3::up);
        glm::vec3 a = plane->positions[plane->indices[t * 3]], b = plane->positions[plane->indices[t * 3 + 1]],
                  c = plane->positions[plane->indices[t * 3 + 2]];
        // Half the length of the cross product is the triangle's area. The sum must come to 4 * 2
        // = 8.
        area += 0.5f * glm::length(glm::cross(b - a, c - a));
    }
    EXPECT_NEAR(area, 8.0f, 1e-4f);
    ExpectVecNear(plane->bounds.size(), Vec3(4, 0, 2));
}

TEST(MeshTest, FlatShadingGivesEveryTriangleItsOwnVertices) {
    MeshPtr smooth = Meshes::Icosphere(1.0f, 1);
    // Painted before flattening, so that vertices at different heights differ in colour and a
    // corner copied from the wrong one can show up.
    Meshes::PaintGradient(*smooth, Color::black, Color::white);
    MeshPtr flat = Meshes::Flat(*smooth);
    ASSERT_TRUE(flat->Validate());
    EXPECT_EQ(flat->triangleCount(), smooth->triangleCount());
    EXPECT_EQ(flat->vertexCount(), 3 * smooth->triangleCount());
    for (int t = 0; t < flat->triangleCount(); ++t) {
        Vec3 face = FaceNormal(*flat, t);
        for (int k = 0; k < 3; ++k) ExpectVecNear(flat->normals[flat->indices[t * 3 + k]], face);
        // Each corner keeps the colour of the vertex it was copied from.
        uint32_t src = smooth->indices[t * 3];
        EXPECT_EQ(flat->colors[flat->indices[t * 3]], smooth->colors[src]);
    }
    EXPECT_NEAR(SignedVolume(*flat), SignedVolume(*smooth), 1e-5f);
    // The gradient runs from the lowest vertex to the highest.
    for (size_t v = 0; v < smooth->positions.size(); ++v) {
        // The radius is 1, so y from -1 to 1 maps onto 0 to 1: a vertex at y = 0 must be mid grey,
        // 0.5.
        EXPECT_NEAR(smooth->colors[v].r, (smooth->positions[v].y + 1.0f) * 0.5f, 1e-5f);
    }
}

TEST(MeshTest, BuilderMergesPlacedAndPaintedParts) {
    MeshPtr box = Meshes::Box();
    MeshBuilder b;
    b.Add(*box, Vec3(-1, 0, 0), Quat::identity, Vec3::one, Color::red);
    // Scaled to twice the height, turned, then placed at x = 1. It spans 0.5 to 1.5 in x and -1 to
    // 1 in y and holds a volume of 2.
    b.Add(*box, Vec3(1, 0, 0), Euler(0, 90, 0), Vec3(1, 2, 1), Color::green);
    MeshPtr merged = b.Build("Pair");
    ASSERT_TRUE(merged->Validate());
    EXPECT_EQ(merged->name, "Pair");
    EXPECT_EQ(merged->vertexCount(), 48);
    EXPECT_EQ(merged->triangleCount(), 24);
    ExpectVecNear(merged->bounds.min(), Vec3(-1.5f, -1.0f, -0.5f));
    ExpectVecNear(merged->bounds.max(), Vec3(1.5f, 1.0f, 0.5f));
    EXPECT_NEAR(SignedVolume(*merged), 1.0f + 2.0f, 1e-4f);
    EXPECT_EQ(merged->colors[0], Color::red);
    // The first box filled vertices 0 to 23, so 24 is the first vertex of the second part.
    EXPECT_EQ(merged->colors[24], Color::green);
    // The second part's normals follow its turn: its +x face now faces -z.
    ExpectVecNear(merged->normals[24], Euler(0, 90, 0) * box->normals[0]);
    EXPECT_EQ(b.vertexCount(), 0);  // the builder starts over
}

TEST(MeshTest, MirroredPartsStayOutward) {
    MeshPtr cone = Meshes::Cone(0.5f, 1.0f, 12);
    MeshBuilder b;
    // Mirroring one axis reverses the winding of every triangle. Unless the builder turns the
    // triangles back, the signed volume comes out with the right size but negative.
    b.Add(*cone, Vec3::zero, Quat::identity, Vec3(-1, 1, 1));
    MeshPtr mirrored = b.Build();
    EXPECT_NEAR(SignedVolume(*mirrored), SignedVolume(*cone), 1e-5f);
    EXPECT_GT(SignedVolume(*mirrored), 0.0f);
    for (int t = 0; t < mirrored->triangleCount(); ++t) {
        // The volume sees only the winding, so the stored normals are checked against it
        // separately.
        ASSERT_GT(Dot(FaceNormal(*mirrored, t), mirrored->normals[mirrored->indices[t * 3]]), 0.0f);
    }
}

TEST(MeshTest, BuilderFillsArraysOfPartsThatLackThem) {
    Mesh bare;  // positions and triangles only
    bare.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    // This order winds the triangle to face up: the edges (0, 0, 1) and (1, 0, 0) have the cross
    // product (0, 1, 0), which is the normal expected below.
    bare.indices = {0, 1, 2};
    MeshBuilder b;
    b.Add(bare);
    // A complete part beside the bare one: colours and uvs must still line up with the positions
    // across the merged mesh.
    b.Add(*Meshes::Box(), Vec3(0, 2, 0));
    MeshPtr m = b.Build();
    ASSERT_TRUE(m->Validate());
    EXPECT_EQ(m->colors[0], Color::white);
    EXPECT_EQ(m->uvs[0], Vec2::zero);
    ExpectVecNear(m->normals[0], Vec3::up);
}

TEST(MeshTest, BrokenMeshesAreReportedNotMerged) {
    // Opened before the first bad call, so that the warnings below are there to be searched.
    LogCapture log(true);
    Mesh broken;
    broken.name = "Broken";
    broken.positions = {{0, 0, 0}, {1, 0, 0}};
    // Index 5 points past the two positions.
    broken.indices = {0, 1, 5};
    EXPECT_FALSE(broken.Validate());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "\"Broken\""));
    MeshBuilder b;
    b.Add(broken);
    EXPECT_EQ(b.vertexCount(), 0);
    EXPECT_EQ(Meshes::Flat(broken)->vertexCount(), 0);
    broken.RecalculateNormals();  // out-of-range triangles are skipped, not read
    EXPECT_EQ(broken.normals.size(), 2u);

    MeshPtr sphere = Meshes::Sphere(0.5f, 1, 1);  // too few segments: raised, with a warning
    EXPECT_TRUE(sphere->Validate());
    EXPECT_GT(SignedVolume(*sphere), 0.0f);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Meshes] Sphere"));
}

TEST(MeshTest, BoundsCarriedByATransformHoldTheCarriedCorners) {
    Bounds b = Bounds::FromMinMax(Vec3(-1, -2, -3), Vec3(1, 2, 3));
    // The right-hand factor acts first: the box turns about the origin and then moves. Swapped,
    // the move would be turned too and the centre would land at (0, 0, -5).
    glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(5, 0, 0)) * glm::mat4_cast(glm::quat(Euler(0, 90, 0)));
    Bounds w = b.Transformed(m);
    // Turned a quarter about y, x and z trade places.
    ExpectVecNear(w.center, Vec3(5, 0, 0));
    ExpectVecNear(w.extents, Vec3(3, 2, 1));
    // This is the very corner of the box, 5 + 3 in x, so points on the border have to count as
    // inside.
    EXPECT_TRUE(w.Contains(Vec3(8, 2, 1)));
    EXPECT_FALSE(w.Contains(Vec3(8.1f, 0, 0)));
}

}  // namespace
}  // namespace verdant
