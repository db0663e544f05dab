// The far form of a mesh: fewer triangles, the same place and colour, and no far form where one
// would not pay (or could not be made).
#include "platform/log/Log.h"
#include "platform/render/MeshSimplify.h"
#include "platform/render/Meshes.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

TEST(MeshSimplify, AFineSphereKeepsItsPlaceAndColourWithFarFewerTriangles) {
    MeshPtr sphere = Meshes::Sphere(0.5f, 24, 16);
    sphere->colors.assign(sphere->positions.size(), Color(0.2f, 0.6f, 0.1f, 1.0f));
    MeshPtr far = SimplifiedMesh(*sphere, 6);
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(far->name, sphere->name + " (far)");
    EXPECT_LT(far->triangleCount() * 3, sphere->triangleCount() * 2);
    EXPECT_GT(far->triangleCount(), 8) << "still a solid, not a sliver";
    LogCapture quiet;
    EXPECT_TRUE(far->Validate());
    // Averages of the vertices in a cell lie inside the sphere's box and no farther in than a cell.
    const float cell = 1.0f / 6.0f;
    for (const Vec3& p : far->positions) {
        float r = p.Magnitude();
        EXPECT_LE(r, 0.5f + 1e-4f);
        EXPECT_GE(r, 0.5f - cell * 1.8f);
    }
    for (const Color& c : far->colors) EXPECT_NEAR(c.g, 0.6f, 1e-5f);
    // Shaded flat: each corner carries its face's outward normal.
    for (size_t t = 0; t + 2 < far->indices.size(); t += 3) {
        Vec3 a = far->positions[far->indices[t]], n = far->normals[far->indices[t]];
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
        EXPECT_GT(glm::dot(glm::vec3(n), glm::vec3(a)), 0.0f) << "faces outward";
        EXPECT_EQ(n, far->normals[far->indices[t + 2]]);
    }
    EXPECT_NEAR(far->bounds.extents.x, 0.5f, cell);
    EXPECT_NEAR(far->bounds.extents.y, 0.5f, cell);
}

TEST(MeshSimplify, NoFarFormWhereItWouldNotPayOrCannotBeMade) {
    struct Case {
        const char* what;
        MeshPtr mesh;
        int cells;
    };
    auto broken = Meshes::Sphere(0.5f, 24, 16);
    broken->indices.back() = 100000;  // out of range
    const Case cases[] = {
        {"a box: each corner in a cell of its own", Meshes::Box(), 8},
        {"an empty mesh", std::make_shared<Mesh>(), 8},
        {"no cells", Meshes::Sphere(0.5f, 24, 16), 0},
        {"indices out of range", broken, 6},
    };
    for (const Case& c : cases) EXPECT_EQ(SimplifiedMesh(*c.mesh, c.cells), nullptr) << c.what;
}

}  // namespace
}  // namespace verdant
