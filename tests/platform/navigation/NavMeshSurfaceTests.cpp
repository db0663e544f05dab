// The walkable surface: what it is built from, where it is, and when it is rebuilt.
#include "NavFixture.h"

#include <cstdio>

namespace verdant::test {
namespace {

using SurfaceTest = NavTest;

TEST_F(SurfaceTest, SamplesTheNearestPointWithinTheGivenDistance) {
    Garden(20.0f);  // ground top at y = 0, edges at x, z = +-10

    // The surface edge lies the agent radius inside the ground's edge; found from far outside.
    NavMeshHit edge;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(30.0f, 0.0f, 2.0f), edge, 50.0f));
    EXPECT_NEAR(edge.position.x, 10.0f - 0.4f, 0.21f);
    EXPECT_NEAR(edge.position.z, 2.0f, 0.05f);

    struct Case {
        const char* name;
        Vec3 source;
        Vec3 expected;
    };
    const Case cases[] = {
        {"1.5 m above the ground", Vec3(3.0f, 1.5f, 2.0f), Vec3(3.0f, 0.0f, 2.0f)},
        {"1.5 m below the ground", Vec3(-4.0f, -1.5f, 1.0f), Vec3(-4.0f, 0.0f, 1.0f)},
        {"1.5 m past the surface edge", edge.position + Vec3(1.5f, 0.0f, 0.0f), edge.position},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(c.source, hit, 2.0f));
        EXPECT_TRUE(hit.hit);
        EXPECT_NEAR(hit.position.x, c.expected.x, 0.05f);
        EXPECT_NEAR(hit.position.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 0.05f);
        EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
        EXPECT_NEAR(hit.distance, Distance(hit.position, c.source), 1e-4f);

        EXPECT_FALSE(NavMesh::SamplePosition(c.source, hit, 1.0f));
        EXPECT_FALSE(hit.hit);
        EXPECT_EQ(hit.distance, kInfinity);
    }

    NavMeshHit on;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(1.0f, 0.0f, 1.0f), on, 0.5f));
    EXPECT_LT(on.distance, 1e-4f);
}

TEST_F(SurfaceTest, BuildsLazilyAndLogsOneLineWithTimeAndPolygons) {
    Garden();
    Block(Vec3(0.0f, 1.0f, 0.0f), Vec3(4.0f, 2.0f, 4.0f));
    EXPECT_FALSE(Nav().HasSurface());  // nothing asked for it yet

    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(5.0f, 0.0f, 5.0f), hit, 1.0f));
    EXPECT_TRUE(Nav().HasSurface());
    EXPECT_GT(Nav().polygonCount(), 4);  // a square ring around the block needs more than one piece
    int buildLines = 0;
    for (const auto& line : log.Lines()) {
        if (line.level == LogLevel::Debug && line.text.find("[NavigationWorld] built the surface in ") == 0) {
            ++buildLines;
            EXPECT_NE(line.text.find(" ms: " + std::to_string(Nav().polygonCount()) + " polygons"), std::string::npos)
                << line.text;
        }
    }
    EXPECT_EQ(buildLines, 1);

    // Queries on an unchanged scene reuse the surface.
    const uint64_t version = Nav().surfaceVersion();
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(-5.0f, 0.0f, 5.0f), hit, 1.0f));
    Frames(3);
    EXPECT_EQ(Nav().surfaceVersion(), version);
}

TEST_F(SurfaceTest, ObstaclesCarveTheirFootprintAndTheAgentRadius) {
    Garden();
    struct Case {
        const char* name;
        Vec3 size;
    };
    // A tall block, and one low enough to step onto: agents walk over neither.
    const Case cases[] = {{"tall", Vec3(4.0f, 2.0f, 2.0f)}, {"low", Vec3(4.0f, 0.3f, 2.0f)}};
    float x = -6.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 center(x, c.size.y / 2, 0.0f);
        Block(center, c.size);
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(center + Vec3(0.0f, c.size.y / 2, 0.0f), hit, 5.0f));
        // Nearest is beside the long side: half the depth plus the radius away, on the ground.
        EXPECT_NEAR(std::abs(hit.position.z), 1.0f + 0.4f, 0.21f);
        EXPECT_NEAR(hit.position.y, 0.0f, 1e-4f);
        EXPECT_FALSE(InsideBox(hit.position, center, c.size, 0.2f));
        x += 12.0f;
    }
}

TEST_F(SurfaceTest, ReadsTheWholeWorldPoseOfTheMarkers) {
    // Ground and block both hang under turned and scaled parents.
    GameObject& base = world.CreateObject("Base");
    base.transform().SetPosition(Vec3(100.0f, 5.0f, 0.0f));
    base.transform().SetLocalScale(Vec3(2.0f, 1.0f, 2.0f));
    Ground(Vec3(0.0f, -0.1f, 0.0f), Vec3(10.0f, 0.2f, 10.0f), &base.transform());  // 20 x 20 m, top at y = 5

    GameObject& pivot = world.CreateObject("Pivot");
    pivot.transform().SetPosition(Vec3(100.0f, 5.0f, 0.0f));
    pivot.transform().SetEulerAngles(Vec3(0.0f, 45.0f, 0.0f));
    Block(Vec3(0.0f, 1.0f, 0.0f), Vec3(8.0f, 2.0f, 1.0f), &pivot.transform());  // a wall turned 45 degrees

    NavMeshHit hit;
    // Along the turned wall's length: blocked.
    const Vec3 along = Vec3(1.0f, 0.0f, -1.0f).Normalized();  // local +x after a 45 degree turn to the right
    for (float d : {-3.0f, 0.0f, 2.5f}) {
        const Vec3 p = Vec3(100.0f, 5.0f, 0.0f) + along * d;
        ASSERT_TRUE(NavMesh::SamplePosition(p, hit, 3.0f));
        EXPECT_GT(hit.distance, 0.7f) << d;
    }
    // Inside the wall's axis-aligned bounds but off the wall itself: open ground.
    const Vec3 across = Vec3(1.0f, 0.0f, 1.0f).Normalized();
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(100.0f, 5.0f, 0.0f) + along * 2.0f + across * 1.5f, hit, 0.5f));
    EXPECT_NEAR(hit.position.y, 5.0f, 1e-4f);
    // The ground reaches 10 m out after the parent's scale.
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(109.0f, 5.0f, 9.0f), hit, 0.2f));
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(111.0f, 5.0f, 0.0f), hit, 1.0f));
}

TEST_F(SurfaceTest, RebuildsAtItsNextUseWhenMarkersComeAndGo) {
    Garden();
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 0.2f));
    const uint64_t first = Nav().surfaceVersion();

    GameObject& block = Block(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f));
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 0.2f));
    EXPECT_EQ(Nav().surfaceVersion(), first + 1);

    block.SetActive(false);
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 0.2f));
    block.SetActive(true);
    world.Destroy(block);
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 0.2f));

    // A move alone is not noticed; Build() picks it up.
    GameObject& moved = Block(Vec3(5.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f));
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 0.2f));
    moved.transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 0.2f));
    EXPECT_TRUE(NavMesh::Build());
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, 0.2f));
    EXPECT_TRUE(NavMesh::SamplePosition(Vec3(5.0f, 0.0f, 0.0f), hit, 0.2f));
}

TEST_F(SurfaceTest, ARebuildRedoesOnlyTheTilesNearAChangeAndMatchesAFullBuild) {
    Garden(64.0f);  // 4 x 4 tiles of 16 m
    Block(Vec3(-20.0f, 1.0f, -20.0f), Vec3(3.0f, 2.0f, 3.0f));
    GameObject& moved = Block(Vec3(20.0f, 1.0f, 20.0f), Vec3(3.0f, 2.0f, 3.0f));
    NavigationWorld& nav = Nav();
    ASSERT_TRUE(nav.Build());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Debug, "16 tiles (16 made again)"));

    moved.transform().SetPosition(Vec3(24.0f, 1.0f, 8.0f));  // within the +x +z corner tiles
    ASSERT_TRUE(nav.Build());
    int again = -1;
    const std::string& last = log.Lines().back().text;
    ASSERT_EQ(std::sscanf(last.c_str() + last.find('(') + 1, "%d", &again), 1) << last;
    EXPECT_GT(again, 0);
    EXPECT_LE(again, 4);

    std::vector<Vec3> probes;
    for (float x = -30.0f; x <= 30.0f; x += 2.5f) {
        for (float z = -30.0f; z <= 30.0f; z += 2.5f) probes.push_back(Vec3(x, 0.5f, z));
    }
    std::vector<NavMeshHit> partial(probes.size());
    for (size_t i = 0; i < probes.size(); ++i) NavMesh::SamplePosition(probes[i], partial[i], 3.0f);
    NavMeshHit there;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(24.0f, 0.0f, 8.0f), there, 1.0f));
    nav.Clear();
    ASSERT_TRUE(nav.Build());
    for (size_t i = 0; i < probes.size(); ++i) {
        NavMeshHit full;
        ASSERT_EQ(NavMesh::SamplePosition(probes[i], full, 3.0f), partial[i].hit) << i;
        EXPECT_EQ(full.position, partial[i].position) << i;
    }
}

TEST_F(SurfaceTest, TilesGiveTheSameSurface) {
    Garden(20.0f);
    Block(Vec3(1.0f, 1.0f, -2.0f), Vec3(3.0f, 2.0f, 5.0f));
    NavigationWorld& nav = Nav();
    const Vec3 probes[] = {Vec3(1.0f, 0.0f, -2.0f), Vec3(9.0f, 1.0f, 9.0f), Vec3(-3.0f, 0.0f, 4.0f),
                           Vec3(12.0f, 0.0f, 0.0f), Vec3(2.2f, 0.0f, -1.0f)};
    std::vector<NavMeshHit> whole;
    nav.settings.tileSize = 0.0f;
    ASSERT_TRUE(nav.Build());
    for (const Vec3& p : probes) {
        NavMeshHit hit;
        NavMesh::SamplePosition(p, hit, 3.0f);
        whole.push_back(hit);
    }
    nav.settings.tileSize = 4.0f;  // 5 x 5 tiles
    ASSERT_TRUE(nav.Build());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Debug, "25 tiles"));
    for (size_t i = 0; i < std::size(probes); ++i) {
        SCOPED_TRACE(i);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(probes[i], hit, 3.0f), whole[i].hit);
        EXPECT_NEAR(Distance(hit.position, whole[i].position), 0.0f, 0.21f);  // a cell at most
    }
}

TEST_F(SurfaceTest, NoWalkablesMeansNoSurfaceAndAWarning) {
    Block(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 2.0f, 2.0f));
    EXPECT_FALSE(NavMesh::Build());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[NavigationWorld] no walkable surface"));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3::zero, hit, 100.0f));
    EXPECT_EQ(Nav().polygonCount(), 0);

    // Bad settings fall back to workable ones instead of breaking the build.
    Garden();
    Nav().settings.cellSize = -1.0f;
    EXPECT_TRUE(NavMesh::Build());
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "cellSize"));
    EXPECT_FALSE(NavMesh::SamplePosition(Vec3(0.0f, 0.0f, 0.0f), hit, std::nanf("")));
}

}  // namespace
}  // namespace verdant::test
