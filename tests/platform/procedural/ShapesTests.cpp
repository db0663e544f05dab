/*
 * Checks the procedural mesh generators against geometry worked out separately: closed-form
 * volumes, surface equations, exact vertex counts and bounds. A parameterised suite first sends a
 * range of shapes through the fixture's WellFormed and the mesh's own Validate, and the tests
 * after it pin down what is particular to one shape. Volume means something only for a closed
 * mesh, so the two-sided leaves stay out of the volume table. Tests of bad arguments capture the
 * log and expect both a warning and a mesh that is still well formed.
 */
#include "ProceduralFixture.h"

#include <functional>
#include <set>
#include <tuple>

namespace verdant::test {
namespace {

// Double, because the expected volumes are computed in double and compared at relative tolerances
// as tight as 1e-5.
constexpr double kPiD = 3.14159265358979323846;

// A pot: outer wall up, over the rim, inner wall down, floor in to the axis.
const std::vector<Vec2> kPot = {{0.0f, 0.0f}, {0.12f, 0.0f}, {0.16f, 0.2f}, {0.16f, 0.22f},
                                {0.14f, 0.22f}, {0.11f, 0.03f}, {0.0f, 0.03f}};

// Half-circle profile for a lathe, bottom pole to top pole in steps + 1 points. Circle(0.3f, 8)
// turns 22.5 degrees a step and reaches its widest point, (0.3, 0), at i = 4.
std::vector<Vec2> Circle(float r, int steps) {
    std::vector<Vec2> p;
    for (int i = 0; i <= steps; ++i) {
        float a = -0.5f * kPi + kPi * static_cast<float>(i) / static_cast<float>(steps);
        // The poles get a radius of exactly 0: in float, cos of half pi comes out near -4e-8,
        // which would put the point just across the axis.
        p.emplace_back(i == 0 || i == steps ? 0.0f : r * std::cos(a), r * std::sin(a));
    }
    return p;
}

// Holds a builder rather than a mesh, so the shape is made inside the running test and not while
// the suite is being registered. The label also becomes the test's name, so it must be unique and
// use only letters, digits and underscores.
struct ShapeCase {
    const char* label;
    std::function<MeshPtr()> make;
};

// gtest finds this through the argument's namespace and prints the label for a failing case
// instead of the struct's raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.label; }

class EveryShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(EveryShape, IsWellFormedWithOutwardFronts) {
    MeshPtr m = GetParam().make();
    // Stops here on a null mesh, since the next two checks dereference it.
    ASSERT_TRUE(m);
    EXPECT_TRUE(WellFormed(*m));
    EXPECT_TRUE(m->Validate());
}

// Several cases sit at the edge of their arguments. The plate's and the sphere's radius is half
// the smallest side, so a flat strip could collapse into triangles without area; TorusFat's tube
// nearly closes its hole; LatheDownward lists its profile from the top down, and its fronts must
// still face out.
INSTANTIATE_TEST_SUITE_P(
    Shapes, EveryShape,
    ::testing::Values(
        ShapeCase{"RoundedBox", [] { return Shapes::RoundedBox(Vec3(1.0f, 0.6f, 0.4f), 0.1f, 3); }},
        ShapeCase{"RoundedBoxPlate", [] { return Shapes::RoundedBox(Vec3(1.0f, 0.1f, 1.0f), 0.05f, 2); }},
        ShapeCase{"RoundedBoxSphere", [] { return Shapes::RoundedBox(Vec3::one, 0.5f, 4); }},
        ShapeCase{"Ellipsoid", [] { return Shapes::Ellipsoid(Vec3(0.3f, 0.5f, 0.2f)); }},
        ShapeCase{"Torus", [] { return Shapes::Torus(0.5f, 0.1f); }},
        ShapeCase{"TorusFat", [] { return Shapes::Torus(0.3f, 0.29f, 5, 3); }},
        ShapeCase{"Leaf", [] { return Shapes::Leaf(); }},
        ShapeCase{"LeafCurled",
                  [] { return Shapes::Leaf(LeafOptions{0.4f, 0.2f, 0.3f, 0.5f, 70.0f, 5}); }},
        ShapeCase{"Blade", [] { return Shapes::Blade(0.5f, 0.06f, 30.0f); }},
        ShapeCase{"Blob", [] { return Shapes::Blob(0.5f, 7, 0.3f, 2); }},
        ShapeCase{"BlobSmooth", [] { return Shapes::Blob(0.5f, 7, 0.3f, 2, false); }},
        ShapeCase{"LathePot", [] { return Shapes::Lathe(kPot, 12); }},
        ShapeCase{"LatheFruit", [] { return Shapes::Lathe(Circle(0.3f, 8), 10); }},
        ShapeCase{"LatheTrunk", [] { return Shapes::Lathe({{0.2f, 0.0f}, {0.12f, 1.0f}, {0.1f, 1.5f}}, 7); }},
        ShapeCase{"LatheDownward", [] { return Shapes::Lathe({{0.1f, 1.0f}, {0.2f, 0.0f}}, 6); }},
        ShapeCase{"FlatLathe", [] { return Meshes::Flat(*Shapes::Lathe(kPot, 12)); }}),
    [](const ::testing::TestParamInfo<ShapeCase>& info) { return std::string(info.param.label); });

// Closed shapes enclose the volume their formula gives; a hole or a turned-over face would not.
TEST(ShapeVolume, ClosedShapesEncloseTheirVolume) {
    struct Case {
        const char* label;
        MeshPtr mesh;
        double expected;
        double tolerance;  // relative: facets cut a little off a curved surface
    };
    // Only the expected volume reads these two, so they must stay equal to the literals passed to
    // Shapes::Torus in the table.
    const double torusR = 0.5, torusr = 0.12;
    // Tolerances follow the facets. The 12-sided cylinder is compared with its own polygon, 6 *
    // 0.25 * 0.5 = 0.75 rather than the round 0.785, so 1e-5 is enough. At 64 sides a polygon
    // loses about 0.16 percent of its circle, well inside 0.01. The pot is its outer cone frustum
    // plus the rim's cylinder, minus the hollow. Cylinder and trunk profiles end away from the
    // axis, so their volumes also require closed ends.
    std::vector<Case> cases = {
        {"square-edged box", Shapes::RoundedBox(Vec3(1.0f, 0.5f, 0.25f), 0.0f), 0.125, 1e-5},
        {"box of spheres", Shapes::RoundedBox(Vec3::one, 0.5f, 8), 4.0 / 3.0 * kPiD * 0.125, 0.02},
        // A rounded box is its inner box grown by the radius: box + slabs + quarter cylinders + sphere.
        {"rounded box", Shapes::RoundedBox(Vec3(1.0f, 0.6f, 0.4f), 0.1f, 8),
         0.8 * 0.4 * 0.2 + 2 * 0.1 * (0.8 * 0.4 + 0.8 * 0.2 + 0.4 * 0.2) + kPiD * 0.01 * (0.8 + 0.4 + 0.2) +
             4.0 / 3.0 * kPiD * 0.001,
         0.01},
        {"torus", Shapes::Torus(0.5f, 0.12f, 64, 32), 2 * kPiD * kPiD * torusR * torusr * torusr, 0.02},
        {"ellipsoid", Shapes::Ellipsoid(Vec3(0.3f, 0.5f, 0.2f), 48, 32), 4.0 / 3.0 * kPiD * 0.3 * 0.5 * 0.2, 0.02},
        // A polygonal lathe of n sides: the polygon's area is n/2 r^2 sin(2 pi / n).
        {"lathe cylinder", Shapes::Lathe({{0.5f, -0.5f}, {0.5f, 0.5f}}, 12), 6.0 * 0.25 * std::sin(2 * kPiD / 12), 1e-5},
        {"lathe pot", Shapes::Lathe(kPot, 64),
         kPiD * (0.2 / 3 * (0.12 * 0.12 + 0.12 * 0.16 + 0.16 * 0.16) + 0.02 * 0.16 * 0.16 -
                 0.19 / 3 * (0.11 * 0.11 + 0.11 * 0.14 + 0.14 * 0.14)),
         0.01},
        {"lathe capped trunk", Shapes::Lathe({{0.2f, 0.0f}, {0.1f, 1.0f}}, 64),
         kPiD / 3 * (0.04 + 0.02 + 0.01), 0.01},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(WellFormed(*c.mesh));
        // The volume is signed, so a mesh turned inside out gives a negative number and fails
        // instead of matching in size.
        EXPECT_NEAR(Volume(*c.mesh), c.expected, c.expected * c.tolerance);
    }
}

TEST(RoundedBox, KeepsItsSizeAndFlatFacesAndRoundsEdges) {
    const Vec3 size(1.0f, 0.6f, 0.4f);
    const float r = 0.1f;
    const int s = 3;
    MeshPtr m = Shapes::RoundedBox(size, r, s);
    EXPECT_NEAR(m->bounds.size().x, 1.0f, 1e-5f);
    EXPECT_NEAR(m->bounds.size().y, 0.6f, 1e-5f);
    EXPECT_NEAR(m->bounds.size().z, 0.4f, 1e-5f);
    // Per face, 2s+2 rows each way: s steps round each edge and one flat step between.
    EXPECT_EQ(m->vertexCount(), 6 * (2 * s + 2) * (2 * s + 2));
    // With s = 3 each face has 8 by 8 vertices and 7 by 7 quads: 384 vertices and 588 triangles in
    // all.
    EXPECT_EQ(m->triangleCount(), 6 * 2 * (2 * s + 1) * (2 * s + 1));
    int onTop = 0;
    for (size_t v = 0; v < m->positions.size(); ++v) {
        glm::vec3 p = m->positions[v], n = m->normals[v];
        // Every point lies radius away from the inner box, along its normal.
        glm::vec3 inner(0.4f, 0.2f, 0.1f);
        // Clamping gives the nearest point of the inner box, whose half size is size / 2 - r. For
        // p = (0.5, 0.2, 0.1) that is (0.4, 0.2, 0.1), leaving an offset of 0.1 along +x, which is
        // also the expected normal.
        glm::vec3 c = glm::clamp(p, -inner, inner);
        EXPECT_NEAR(glm::length(p - c), r, 1e-5f);
        // Normalising a zero offset would give NaN, so a point on the inner box is reported by the
        // distance check alone.
        if (glm::length(p - c) > 1e-6f) {
            EXPECT_LT(glm::length(glm::normalize(p - c) - n), 1e-4f);
        }
        if (n.y > 0.99999f) {
            EXPECT_NEAR(p.y, 0.3f, 1e-5f);
            ++onTop;
        }
    }
    EXPECT_EQ(onTop, 4);  // the corners of the flat top; the next rows already lean toward the edges
}

TEST(RoundedBox, FullRadiusIsASphereAndZeroRadiusIsABox) {
    // A radius of half the side shrinks the inner box to a point, so every vertex must lie 0.4
    // from the centre.
    MeshPtr ball = Shapes::RoundedBox(Vec3(0.8f, 0.8f, 0.8f), 0.4f, 3);
    EXPECT_EQ(ball->vertexCount(), 6 * 7 * 7);  // no flat strip: 2s+1 rows
    for (const Vec3& p : ball->positions) EXPECT_NEAR(glm::length(glm::vec3(p)), 0.4f, 1e-5f);

    MeshPtr box = Shapes::RoundedBox(Vec3(1, 2, 3), 0.0f);
    EXPECT_EQ(box->vertexCount(), 24);
    EXPECT_EQ(box->triangleCount(), 12);

    LogCapture log(true);
    // The largest radius that fits a thickness of 0.2 is 0.1. The radius has to give way, not the
    // box, so the height is checked to be unchanged.
    MeshPtr clamped = Shapes::RoundedBox(Vec3(1.0f, 0.2f, 1.0f), 0.5f, 2);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Shapes] RoundedBox radius"));
    EXPECT_NEAR(clamped->bounds.size().y, 0.2f, 1e-5f);
    EXPECT_TRUE(WellFormed(*clamped));
}

TEST(Ellipsoid, VerticesLieOnTheSurfaceWithItsNormals) {
    const glm::vec3 r(0.3f, 0.5f, 0.2f);
    MeshPtr m = Shapes::Ellipsoid(Vec3(r), 12, 8);
    // Extents that equal the radii this closely need a vertex at both ends of each axis. The
    // counts 12 and 8, multiples of four, allow that; other counts may need a looser tolerance.
    EXPECT_LT(glm::length(glm::vec3(m->bounds.extents) - r), 1e-5f);
    EXPECT_LT(glm::length(glm::vec3(m->bounds.center)), 1e-5f);
    for (size_t v = 0; v < m->positions.size(); ++v) {
        // Dividing by the radii maps the ellipsoid onto the unit sphere, so the squared length
        // must be 1.
        glm::vec3 q = glm::vec3(m->positions[v]) / r;
        EXPECT_NEAR(glm::dot(q, q), 1.0f, 1e-4f);
        // The surface's normal is the gradient of (x/a)^2 + (y/b)^2 + (z/c)^2.
        glm::vec3 g = glm::normalize(glm::vec3(m->positions[v]) / (r * r));
        EXPECT_LT(glm::length(g - glm::vec3(m->normals[v])), 1e-3f) << v;
    }
}

TEST(Torus, BoundsAndVerticesMatchItsRadii) {
    const float R = 0.6f, r = 0.15f;
    const int seg = 20, sides = 12;  // multiples of 4: rows land on the outermost and top points
    MeshPtr m = Shapes::Torus(R, r, seg, sides);
    EXPECT_NEAR(m->bounds.extents.x, R + r, 1e-5f);
    EXPECT_NEAR(m->bounds.extents.y, r, 1e-5f);
    EXPECT_NEAR(m->bounds.extents.z, R + r, 1e-5f);
    EXPECT_LT(glm::length(glm::vec3(m->bounds.center)), 1e-5f);
    // The row and the column where the surface closes on itself are stored twice, hence the + 1:
    // 21 * 13 = 273 vertices for 480 triangles.
    EXPECT_EQ(m->vertexCount(), (seg + 1) * (sides + 1));
    EXPECT_EQ(m->triangleCount(), 2 * seg * sides);
    for (size_t v = 0; v < m->positions.size(); ++v) {
        glm::vec3 p = m->positions[v];
        // Distance from the y axis. In the plane of ring and y the tube is a circle of radius r
        // around (R, 0). With R greater than r, ring stays at 0.45 or more, so the division by it
        // below is sound.
        float ring = std::sqrt(p.x * p.x + p.z * p.z);
        EXPECT_NEAR((ring - R) * (ring - R) + p.y * p.y, r * r, 1e-5f);
        // The normal points away from the tube's centre line.
        glm::vec3 centre(p.x * R / ring, 0.0f, p.z * R / ring);
        EXPECT_LT(glm::length(glm::normalize(p - centre) - glm::vec3(m->normals[v])), 1e-4f);
    }
}

TEST(Torus, BadRadiiAndSegmentsAreLoggedAndReplaced) {
    LogCapture log(true);
    MeshPtr m = Shapes::Torus(-1.0f, NAN, 2, 1);
    // One warning for each of the four bad arguments: a negative radius, a NAN one, and two counts
    // below 3. The 18 triangles checked below show that both counts were raised to 3.
    EXPECT_EQ(log.Count(LogLevel::Warning), 4);
    EXPECT_TRUE(WellFormed(*m));
    EXPECT_EQ(m->triangleCount(), 2 * 3 * 3);
}

/// True when each triangle's three corners carry its own face normal.
::testing::AssertionResult Faceted(const Mesh& m) {
    for (size_t t = 0; t < m.indices.size() / 3; ++t) {
        glm::vec3 face = glm::normalize(FaceCross(m, t));
        for (int k = 0; k < 3; ++k) {
            // A vertex shared between facets can hold only one normal, so a smooth mesh fails here
            // wherever neighbouring triangles are not coplanar.
            if (glm::length(glm::vec3(m.normals[m.indices[3 * t + k]]) - face) > 1e-4f) {
                return ::testing::AssertionFailure() << "triangle " << t << " corner " << k << " is not flat";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Compares exactly and in order, without a tolerance, because the same seed must reproduce the
// same floats. The sizes are compared first since the loop indexes both meshes.
bool SamePositions(const Mesh& a, const Mesh& b) {
    if (a.positions.size() != b.positions.size()) return false;
    for (size_t v = 0; v < a.positions.size(); ++v) {
        if (glm::vec3(a.positions[v]) != glm::vec3(b.positions[v])) return false;
    }
    return true;
}

TEST(Blob, IsFacetedLumpyAndTheSameForTheSameSeed) {
    const float radius = 0.5f, lumps = 0.3f;
    MeshPtr a = Shapes::Blob(radius, 42, lumps, 2);
    MeshPtr again = Shapes::Blob(radius, 42, lumps, 2);
    MeshPtr other = Shapes::Blob(radius, 43, lumps, 2);
    // An icosahedron has 20 faces and each of the 2 subdivisions splits a face in four: 320
    // triangles, so 960 unshared vertices.
    EXPECT_EQ(a->triangleCount(), 20 * 16);
    EXPECT_EQ(a->vertexCount(), 3 * a->triangleCount());  // no corner shared between facets
    EXPECT_TRUE(Faceted(*a));
    EXPECT_TRUE(SamePositions(*a, *again));
    EXPECT_FALSE(SamePositions(*a, *other));
    float nearest = 1e9f, farthest = 0.0f;
    for (const Vec3& p : a->positions) {
        float d = glm::length(glm::vec3(p));
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
    }
    // Lumps of 0.3 may move a vertex by at most 30 percent of the radius either way, between 0.35
    // and 0.65 here.
    EXPECT_GE(nearest, radius * (1 - lumps) - 1e-5f);
    EXPECT_LE(farthest, radius * (1 + lumps) + 1e-5f);
    EXPECT_GT(farthest - nearest, 0.1f * radius);  // lumpy, not a ball

    // Without lumps it is the icosphere itself.
    MeshPtr ball = Shapes::Blob(radius, 5, 0.0f, 1, false);
    for (const Vec3& p : ball->positions) EXPECT_NEAR(glm::length(glm::vec3(p)), radius, 1e-5f);
}

TEST(FlatShading, GivesEveryFaceItsOwnNormal) {
    MeshPtr smooth = Shapes::Lathe(Circle(0.3f, 6), 8);
    MeshPtr flat = Meshes::Flat(*smooth);
    // The smooth mesh has to fail first; otherwise the flat one passing would prove nothing. The
    // volumes agree because flattening changes normals and not positions.
    EXPECT_FALSE(Faceted(*smooth));
    EXPECT_TRUE(Faceted(*flat));
    EXPECT_EQ(flat->triangleCount(), smooth->triangleCount());
    EXPECT_NEAR(Volume(*flat), Volume(*smooth), 1e-6);
}

TEST(Leaf, SpansItsLengthAndWidthWithTwoFacingSides) {
    LeafOptions o;
    o.length = 0.8f;
    o.width = 0.3f;
    o.fold = 0.0f;
    // An even count puts a row at half the length, where the full width is reached. Six segments
    // give five inner rows of three vertices and one vertex at each tip: 17 a side, 34 in all.
    o.segments = 6;
    MeshPtr m = Shapes::Leaf(o);
    EXPECT_NEAR(m->bounds.min().y, 0.0f, 1e-6f);
    EXPECT_NEAR(m->bounds.max().y, 0.8f, 1e-5f);
    EXPECT_NEAR(m->bounds.size().x, 0.3f, 1e-5f);  // widest at the middle row
    EXPECT_NEAR(m->bounds.size().z, 0.0f, 1e-6f);
    // Flat: the front half faces -z, the back half +z, the same number of triangles each.
    int front = 0, back = 0;
    for (size_t t = 0; t < m->indices.size() / 3; ++t) {
        glm::vec3 n = glm::normalize(FaceCross(*m, t));
        if (n.z < -0.999f) ++front;
        if (n.z > 0.999f) ++back;
    }
    EXPECT_EQ(front, back);
    // A tilted triangle would be counted on neither side, so this sum also proves that the leaf is
    // flat throughout.
    EXPECT_EQ(front + back, m->triangleCount());
    // Pointed at both ends: 4 rows of three in the middle, one vertex each end, on each side.
    EXPECT_EQ(m->vertexCount(), 2 * (5 * 3 + 2));
}

TEST(Leaf, CurlBendsTheTipBackAlongAnArc) {
    LeafOptions o;
    o.length = 1.0f;
    o.curlDegrees = 90.0f;
    o.segments = 8;
    o.fold = 0.0f;
    MeshPtr m = Shapes::Leaf(o);
    // A quarter circle of length 1 has radius 2 / pi: the tip ends at (0, R, R).
    const float R = 2.0f / kPi;
    glm::vec3 tip(0.0f, -1.0f, 0.0f);
    for (const Vec3& p : m->positions) {
        // Along a quarter circle z keeps growing toward the tip, so the greatest z finds it. If
        // nothing bends toward +z the starting value remains, and its y of -1 fails the checks
        // below.
        if (p.z > tip.z) tip = p;
    }
    EXPECT_NEAR(tip.y, R, 0.01f);
    EXPECT_NEAR(tip.z, R, 0.01f);
    EXPECT_NEAR(tip.x, 0.0f, 1e-5f);
}

TEST(Leaf, BladeIsWidestAtItsBase) {
    MeshPtr m = Shapes::Blade(0.5f, 0.06f);
    float baseWidth = 0.0f;
    for (const Vec3& p : m->positions) {
        // Takes the half width at y = 0 and doubles it, which relies on the blade being symmetric
        // about x = 0. The bounds check below then shows that no other row is wider.
        if (std::abs(p.y) < 1e-6f) baseWidth = std::max(baseWidth, 2.0f * std::abs(p.x));
    }
    EXPECT_NEAR(baseWidth, 0.06f, 1e-5f);
    EXPECT_NEAR(m->bounds.size().x, 0.06f, 1e-5f);
    EXPECT_NEAR(m->bounds.max().y, 0.5f, 1e-3f);
}

TEST(Lathe, RevolvesItsProfileAroundTheAxis) {
    const int seg = 10;
    MeshPtr m = Shapes::Lathe(kPot, seg);
    // Every vertex lies on a revolved profile point.
    for (const Vec3& p : m->positions) {
        float r = std::sqrt(p.x * p.x + p.z * p.z);
        bool onProfile = false;
        for (size_t k = 0; k + 1 < kPot.size(); ++k) {
            glm::vec2 a = kPot[k], b = kPot[k + 1], q(r, p.y);
            glm::vec2 ab = b - a;
            // Projects the vertex onto one profile segment in the plane of radius and height,
            // clamped to the segment's ends. Neighbouring profile points must differ, or this
            // divides by zero.
            float t = Clamp01(glm::dot(q - a, ab) / glm::dot(ab, ab));
            onProfile = onProfile || glm::length(a + ab * t - q) < 1e-5f;
        }
        EXPECT_TRUE(onProfile) << "r " << r << " y " << p.y;
    }
    // Twice the widest radius, 0.16. It is reached exactly because an even segment count places
    // vertices opposite each other on x.
    EXPECT_NEAR(m->bounds.size().x, 0.32f, 1e-5f);
    EXPECT_NEAR(m->bounds.min().y, 0.0f, 1e-6f);
    EXPECT_NEAR(m->bounds.max().y, 0.22f, 1e-6f);
}

TEST(Lathe, SharpTurnsGetHardEdgesAndGentleOnesStaySmooth) {
    // The rim corner of a cylinder turns 90 degrees: its ring is split, one normal per side.
    const int seg = 8;
    MeshPtr can = Shapes::Lathe({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}}, seg);
    EXPECT_EQ(can->vertexCount(), 6 * (seg + 1));  // two poles and two split rims
    std::set<std::tuple<int, int, int>> rimNormals;
    for (size_t v = 0; v < can->positions.size(); ++v) {
        glm::vec3 p = can->positions[v];
        if (std::abs(p.y - 1.0f) < 1e-6f && std::abs(p.x - 0.5f) < 1e-6f && std::abs(p.z) < 1e-6f) {
            // Rounding turns nearly exact axis normals into integers the set can compare, and the
            // set merges the copies stored at the seam.
            glm::ivec3 n = glm::round(glm::vec3(can->normals[v]));
            rimNormals.insert({n.x, n.y, n.z});
        }
    }
    EXPECT_EQ(rimNormals, (std::set<std::tuple<int, int, int>>{{0, 1, 0}, {1, 0, 0}}));
    // A half circle in 8 steps turns 22.5 degrees a step: one ring per point, normals from the centre.
    MeshPtr fruit = Shapes::Lathe(Circle(0.3f, 8), seg, true, 40.0f);
    EXPECT_EQ(fruit->vertexCount(), 9 * (seg + 1));
    for (size_t v = 0; v < fruit->positions.size(); ++v) {
        glm::vec3 out = glm::normalize(glm::vec3(fruit->positions[v]));
        // 0.97 allows about 14 degrees, a little more than the 11.25 by which a facet's normal
        // leans from the direction of its end points.
        EXPECT_GT(glm::dot(out, glm::vec3(fruit->normals[v])), 0.97f);
    }
}

TEST(Lathe, BadProfilesAreLoggedAndReplaced) {
    LogCapture log(true);
    // The repeated point and the NAN one do not count, which leaves a single usable point.
    MeshPtr m = Shapes::Lathe({{0.3f, 0.0f}, {0.3f, 0.0f}, {NAN, 1.0f}}, 8);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Shapes] Lathe needs at least two"));
    EXPECT_TRUE(WellFormed(*m));
    EXPECT_NEAR(m->bounds.size().y, 1.0f, 1e-5f);

    // Emptied so that the next search can match only messages from the second call.
    log.Clear();
    MeshPtr crossing = Shapes::Lathe({{-0.2f, 0.0f}, {0.3f, 0.5f}, {0.0f, 1.0f}}, 8);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "moved onto it"));
    EXPECT_TRUE(WellFormed(*crossing));
    EXPECT_GT(Volume(*crossing), 0.0);
}

TEST(VaryColors, ShadesEachFacetWithinTheAmountTheSameWayEveryTime) {
    const Color base(0.5f, 0.6f, 0.4f);
    // The blob's seed is fixed, so the meshes differ only through the seed given to VaryColors.
    auto shaded = [&](uint32_t seed) {
        MeshPtr m = Shapes::Blob(0.5f, 3, 0.2f, 1);
        Meshes::Paint(*m, base);
        Shapes::VaryColors(*m, 0.1f, seed);
        return m;
    };
    MeshPtr a = shaded(9), b = shaded(9), c = shaded(10);
    std::set<float> shades;
    for (size_t t = 0; t < a->indices.size() / 3; ++t) {
        Color first = a->colors[a->indices[3 * t]];
        for (int k = 1; k < 3; ++k) EXPECT_EQ(a->colors[a->indices[3 * t + k]], first);
        // Recovers the brightness factor from red; green must have been scaled by the same one.
        // Even 0.6 * 1.1 = 0.66 stays below 1, so no channel reaches white and distorts the ratio.
        float f = first.r / base.r;
        EXPECT_NEAR(first.g / base.g, f, 1e-5f);  // brightness changes, the hue stays
        EXPECT_GE(f, 0.9f - 1e-5f);
        EXPECT_LE(f, 1.1f + 1e-5f);
        EXPECT_EQ(first.a, 1.0f);
        shades.insert(f);
    }
    EXPECT_GT(shades.size(), 10u);
    EXPECT_EQ(a->colors, b->colors);
    EXPECT_NE(a->colors, c->colors);

    MeshPtr plain = Meshes::Box();
    // Without colours to scale, VaryColors must fill in white for each of the box's 24 vertices;
    // an amount of 0 then leaves it unchanged.
    plain->colors.clear();
    Shapes::VaryColors(*plain, 0.0f, 1);
    EXPECT_EQ(plain->colors, std::vector<Color>(24, Color::white));
}

}  // namespace
}  // namespace verdant::test
