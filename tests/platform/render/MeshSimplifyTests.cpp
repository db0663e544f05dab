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

TEST(MeshSimplify, TheCoarsestFormOfAFruitIsAnOctahedronKeepingItsBoxAndColours) {
    // A round fruit, red below and green on top (its leaves), shifted off the origin.
    MeshPtr fruit = Meshes::Sphere(0.5f, 24, 16);
    for (Vec3& p : fruit->positions) p = Vec3(p.x + 2.0f, p.y * 1.4f, p.z);
    fruit->RecalculateBounds();
    fruit->colors.clear();
    for (const Vec3& p : fruit->positions) fruit->colors.push_back(p.y > 0.6f ? Color::green : Color::red);
    MeshPtr tiny = SimplifiedMesh(*fruit, 2);
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->triangleCount(), 8);
    ASSERT_EQ(tiny->colors.size(), tiny->positions.size());
    LogCapture quiet;
    EXPECT_TRUE(tiny->Validate());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(tiny->bounds.center[axis], fruit->bounds.center[axis], 1e-4f);
        EXPECT_NEAR(tiny->bounds.extents[axis], fruit->bounds.extents[axis], 1e-4f);
    }
    int green = 0;
    for (size_t t = 0; t + 2 < tiny->indices.size(); t += 3) {
        glm::vec3 a = tiny->positions[tiny->indices[t]], b = tiny->positions[tiny->indices[t + 1]];
        glm::vec3 c = tiny->positions[tiny->indices[t + 2]], n = tiny->normals[tiny->indices[t]];
        EXPECT_NEAR(glm::dot(n, glm::normalize(glm::cross(b - a, c - a))), 1.0f, 1e-4f) << "normal matches the turn";
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - glm::vec3(fruit->bounds.center)), 0.0f) << "faces outward";
    }
    for (size_t i = 0; i < tiny->positions.size(); ++i) {
        bool top = tiny->positions[i].y > fruit->bounds.center.y + 0.5f;
        EXPECT_EQ(tiny->colors[i], top ? Color::green : Color::red) << "the top tip wears the leaves' green";
        green += top ? 1 : 0;
    }
    EXPECT_EQ(green, 4);
    // The finer far form stays clustered.
    MeshPtr far = SimplifiedMesh(*fruit, 6);
    ASSERT_NE(far, nullptr);
    EXPECT_GT(far->triangleCount(), 8);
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
