// The world's props against the real physics: what the player must not walk through is solid, what
// the player walks into or under is not, the ground and plots answer rays on their layers, the sea
// catches a falling body, and props of a kind share their meshes within a modest triangle budget.
#include "content/PropLibrary.h"
#include "content/WorldProps.h"

#include "platform/core/Engine.h"
#include "platform/navigation/NavMeshSources.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace verdant {
namespace {

using namespace WorldProps;

// The tests hand these numbers straight to the builders and masks; the fixture gives them their
// names.
constexpr int kGroundLayer = 8;
constexpr int kPlantableLayer = 9;
constexpr int kLockedLayer = 10;

// Gives each test a World of its own. The builders take no world argument, so the fixture makes
// its world current before a test builds anything.
class WorldPropsTest : public ::testing::Test {
protected:
    WorldPropsTest() {
        world.MakeCurrent();
        Layers::Define(kGroundLayer, "Ground");
        Layers::Define(kPlantableLayer, "PlanePlace");
        Layers::Define(kLockedLayer, "Locked");
    }
    // Layer names outlive the fixture, so they are put back for whichever test runs next in the
    // same process.
    ~WorldPropsTest() override { Layers::ResetToDefaults(); }

    // The first solid collider along a ray, or null; the object it belongs to in hitObject.
    static GameObject* Cast(Vec3 from, Vec3 direction, float distance = 50.0f, LayerMask mask = kDefaultRaycastLayers,
                            float* hitDistance = nullptr) {
        // Props built or moved since the last frame reach the physics only after a sync, and most
        // tests here never run a frame.
        Physics::SyncTransforms();
        RaycastHit hit;
        // A miss leaves hitDistance untouched, so callers start their distance at 0 and a miss
        // then fails the distance check too.
        if (!Physics::Raycast(from, direction, hit, distance, mask)) return nullptr;
        if (hitDistance) *hitDistance = hit.distance;
        return hit.gameObject();
    }
    // Accepts a collider on the prop's root or on any object beneath it, for props whose solid
    // parts are children. A miss (null) counts as false.
    static bool Below(const GameObject* hit, const GameObject& root) {
        return hit && (hit == &root || hit->transform().IsChildOf(root.transform()));
    }
    // Counts a shared mesh once for each renderer that uses it, so the sum is what gets drawn, not
    // what is stored. Far forms are not counted.
    static int Triangles(const GameObject& root) {
        int n = 0;
        for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) n += r->mesh ? r->mesh->triangleCount() : 0;
        return n;
    }

    World world;
};

TEST_F(WorldPropsTest, GroundAnswersRaysOnItsLayerAcrossTheIslandAndNotBeyond) {
    GameObject& ground = BuildGround({.layer = kGroundLayer});
    for (Vec3 at : {Vec3(0, 5, 0), Vec3(55, 5, -55), Vec3(-59, 5, 30)}) {
        float d = 0.0f;
        GameObject* hit = Cast(at, Vec3::down, 20.0f, LayerMask::Of(kGroundLayer), &d);
        EXPECT_EQ(hit, &ground) << at.x << ", " << at.z;
        EXPECT_NEAR(d, 5.0f, 1e-3f) << "the lawn's top is at y = 0";
    }
    // Uses the default mask, not the ground mask of the loop above, so a miss here means more than
    // the absence of ground.
    EXPECT_EQ(Cast(Vec3(62, 5, 0), Vec3::down, 20.0f), nullptr) << "past the edge there is only the sea";
    const NavMeshWalkable* walk = ground.GetComponent<NavMeshWalkable>();
    ASSERT_NE(walk, nullptr);
    // Centre plus half the height is the top of the walkable box; a box 1 m high, for instance,
    // needs its centre at y = -0.5.
    EXPECT_NEAR(walk->center.y + walk->size.y * 0.5f, 0.0f, 1e-4f) << "bots walk on the same top";
}

TEST_F(WorldPropsTest, PlotSoilIsItsOwnObjectOnTheGivenLayerAndIsWalkedInto) {
    struct Case {
        bool locked;
        int layer;
    };
    // The lawn lies under the plot on purpose: the rays below use the default mask, so they reach
    // the plot first only if its soil is above the grass.
    BuildGround({.layer = kGroundLayer});
    for (Case c : {Case{false, kPlantableLayer}, Case{true, kLockedLayer}}) {
        SCOPED_TRACE(c.locked ? "locked" : "unlocked");
        GameObject& plot = BuildPlot(Vec3(30, 0, 0), {.size = Vec2(10, 10), .layer = c.layer, .locked = c.locked,
                                                      .name = "Plot3"});
        EXPECT_EQ(plot.name(), "Plot3") << "the name its bought flag is stored under";
        // The bed covers x 25 to 35 and z -5 to 5. The first ray hits its middle, the second lands
        // half a metre in from a corner, so the soil has to fill the whole rectangle.
        for (Vec3 at : {Vec3(30, 5, 0), Vec3(34.5f, 5, 4.5f)}) {
            GameObject* hit = Cast(at, Vec3::down);
            EXPECT_EQ(hit, &plot) << "the plot's own object answers, above the lawn";
            EXPECT_TRUE(hit && hit->layer() == c.layer);
        }
        EXPECT_EQ(plot.GetComponent<MeshRenderer>()->sharedMaterial(),
                  c.locked ? LockedSoilMaterial() : UnlockedSoilMaterial());
        // Without this, the material check above would also pass if both states shared one
        // material.
        EXPECT_NE(LockedSoilMaterial(), UnlockedSoilMaterial());
        Transform* label = plot.transform().Find(kPriceLabel);
        EXPECT_EQ(plot.transform().Find(kLockedVisual) != nullptr, c.locked);
        // A missing label and a label without a TextMesh both count as no price, which is what an
        // unlocked plot must have.
        EXPECT_EQ(label && label->gameObject().GetComponent<TextMesh>(), c.locked);
        // The border, the sign and the rope are soft: the player walks into the bed over them.
        EXPECT_EQ(plot.GetComponentsInChildren<Collider>().size(), 1u) << "the soil is the plot's only collider";
        // The overlap query does not go through Cast, so it needs a sync of its own.
        Physics::SyncTransforms();
        // The sphere reaches from x = 34.7 to 35.5, across the bed's edge at 35, and its lowest
        // point is at y = 0.3. That keeps it clear of the lawn, so a solid border would be what it
        // finds.
        EXPECT_TRUE(Physics::OverlapSphere(Vec3(35.1f, 0.7f, 0), 0.4f).empty()) << "a body standing on the border";

        // Bought: moving the plot's own object is all it takes to make it plantable.
        plot.SetLayer(kPlantableLayer);
        // The mask admits only the plantable layer, so for the locked plot this hit proves that
        // the layer change on the root reached its collider.
        EXPECT_EQ(Cast(Vec3(30, 5, 0), Vec3::down, 20.0f, LayerMask::Of(kPlantableLayer)), &plot);
        // The next case builds its plot on the same spot, and this one would get in the way of its
        // rays.
        Destroy(&plot);
    }
}

TEST_F(WorldPropsTest, StallsAreSolidOnThreeSidesAndTheirCounterWithRoomToStandInFront) {
    for (StallKind kind : {StallKind::Seeds, StallKind::Sell, StallKind::Tools, StallKind::Decor}) {
        std::string sign(StallSignText(kind));
        SCOPED_TRACE(sign);
        // Turned so that its front faces +x: the customer comes from +x.
        GameObject& stall = BuildStall(kind, Vec3(10, 0, 10), 90.0f);
        Transform* stand = stall.transform().Find(kApproachPoint);
        ASSERT_NE(stand, nullptr);
        // The stall stands at x = 10 facing +x, so the approach point must lie more than 2.5 m out
        // along x, level with the stall's middle in z.
        Vec3 p = stand->position();
        EXPECT_GT(p.x, 12.5f) << "in front of the counter";
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
        EXPECT_NEAR(p.z, 10.0f, 1e-3f);
        float d = 0.0f;
        Vec3 eye = glm::vec3(p) + glm::vec3(0, 1.0f, 0);
        // The ray follows the stand's own forward, so this also checks that the approach point is
        // turned towards the counter and not only placed before it.
        GameObject* counter = Cast(eye, stand->forward(), 10.0f, kDefaultRaycastLayers, &d);
        EXPECT_TRUE(Below(counter, stall)) << "looking from the stand hits the counter";
        EXPECT_NEAR(d, 2.0f, 0.05f) << "two metres from the stand to the counter";
        // With the front at +x, the first ray comes from behind and the next two from either side.
        // The last repeats one side at 2.2 m, so a low wall would not pass.
        for (Vec3 from : {Vec3(-2, 1, 10), Vec3(10, 1, 20), Vec3(10, 1, 0), Vec3(10, 2.2f, 20)}) {
            // The target takes the height of the start, which keeps each ray level: from (10, 1,
            // 20) the direction is (0, 0, -10).
            EXPECT_TRUE(Below(Cast(from, Vec3(10, from.y, 10) - from), stall)) << "walls stop a walker from " << from.x
                                                                                << ", " << from.z;
        }
        Physics::SyncTransforms();
        // The sphere spans y 0.45 to 1.35 above the stand, about the body of a waiting player, and
        // stays off the ground.
        EXPECT_TRUE(Physics::OverlapSphere(glm::vec3(p) + glm::vec3(0, 0.9f, 0), 0.45f).empty()) << "the stand is free";
        Transform* label = stall.transform().Find(kSign);
        ASSERT_TRUE(label && label->gameObject().GetComponent<TextMesh>());
        EXPECT_EQ(label->gameObject().GetComponent<TextMesh>()->text, sign);
        // All four kinds are built at the same place, so each has to go before the next is tested.
        Destroy(&stall);
    }
}

TEST_F(WorldPropsTest, FencesStopWalkersExceptAtTheirGate) {
    GameObject& closed = BuildFence(Vec3(0, 0, 0), Vec3(10, 0, 0));
    // Runs parallel to the closed fence, 10 m further along z. The rays at each fence are 5 m long
    // and start 3 m before it, so they end before they could reach the other one.
    GameObject& gated = BuildFence(Vec3(0, 0, 10), Vec3(10, 0, 10), {.gate = true, .gateWidth = 2.4f});
    // The outer two values lie 0.3 m from the ends, so a collider that stops short of the end
    // posts is noticed.
    for (float x : {0.3f, 2.5f, 5.0f, 9.7f}) {
        EXPECT_TRUE(Below(Cast(Vec3(x, 0.6f, -3), Vec3::forward, 5.0f), closed)) << "closed run at x = " << x;
    }
    EXPECT_TRUE(Below(Cast(Vec3(2.5f, 0.6f, 7), Vec3::forward, 5.0f), gated));
    EXPECT_TRUE(Below(Cast(Vec3(8.0f, 0.6f, 7), Vec3::forward, 5.0f), gated));
    EXPECT_EQ(Cast(Vec3(5.0f, 0.6f, 7), Vec3::forward, 5.0f), nullptr) << "the gate is open";
    // A 2.4 m gate in the middle of a 10 m run is open from x = 3.8 to 6.2. At 5.9 the ray passes
    // near the edge of the opening, where a gate narrower than asked would block it.
    EXPECT_EQ(Cast(Vec3(5.9f, 0.6f, 7), Vec3::forward, 5.0f), nullptr) << "the whole gate width";
}

TEST_F(WorldPropsTest, TreeTrunksAndStonesAreSolidButCrownsAreNot) {
    for (TreeKind kind : {TreeKind::Oak, TreeKind::Pine, TreeKind::Blossom}) {
        GameObject& tree = BuildTree(kind, Vec3(0, 0, 0), 7);
        EXPECT_EQ(Cast(Vec3(-5, 1, 0), Vec3::right, 10.0f), &tree) << "the trunk, on the tree's own object";
        // Measured down from the top of the drawn bounds, so the ray goes through the upper crown
        // whatever height the kind and seed give the tree.
        float crown = tree.GetComponent<MeshRenderer>()->bounds().max().y - 0.6f;
        EXPECT_EQ(Cast(Vec3(-5, crown, 0.2f), Vec3::right, 10.0f), nullptr) << "through the leaves";
        // Later props in this test are also probed along z = 0, where a tree left standing would
        // stop the ray.
        Destroy(&tree);
    }
    for (StoneSize size : {StoneSize::Small, StoneSize::Big}) {
        GameObject& stone = BuildStone(size, Vec3(0, 0, 0), 3);
        // The ray runs only 0.15 m above the ground so that it meets the small stone as well as
        // the big one.
        EXPECT_EQ(Cast(Vec3(-5, 0.15f, 0), Vec3::right, 10.0f), &stone) << "the collider is on the stone's root";
        Destroy(&stone);
    }
    GameObject& bush = BuildBush(Vec3(0, 0, 0), 1);
    // Set 2 m aside from the bush, so each of the two rays below crosses only the prop it is meant
    // for.
    GameObject& flowers = BuildFlowerPatch(Vec3(0, 0, 2), 1);
    GameObject& dance = BuildDanceFloor(Vec3(0, 0, 8));
    EXPECT_EQ(Cast(Vec3(-5, 0.4f, 0), Vec3::right, 10.0f), nullptr) << "bushes are walked through";
    EXPECT_EQ(Cast(Vec3(-5, 0.3f, 2), Vec3::right, 10.0f), nullptr) << "flowers are walked through";
    EXPECT_TRUE(bush.GetComponentsInChildren<Collider>().empty());
    EXPECT_TRUE(flowers.GetComponentsInChildren<Collider>().empty());
    EXPECT_TRUE(dance.GetComponentsInChildren<Collider>().empty()) << "dancers stand on the lawn below";
}

TEST_F(WorldPropsTest, SeaCatchesABodyFallingOffTheIsland) {
    // Counts trigger entries rather than frames of contact. The tag comparison adds 1 for the
    // respawn tag and 0 for any other trigger.
    struct Catcher : Component {
        int respawns = 0;
        void OnTriggerEnter(Collider& other) override { respawns += other.CompareTag(kRespawnTag); }
    };
    BuildGround({.layer = kGroundLayer});
    GameObject& sea = BuildSea(-2.0f);
    EXPECT_TRUE(sea.CompareTag("Respawn"));
    ASSERT_NE(sea.GetComponent<BoxCollider>(), nullptr);
    EXPECT_TRUE(sea.GetComponent<BoxCollider>()->isTrigger());
    // The sea has a collider but is a trigger, and the ray must pass through it: a tap on the
    // water should not pick anything.
    EXPECT_EQ(Cast(Vec3(80, 10, 0), Vec3::down, 100.0f), nullptr) << "taps over the water hit nothing";

    // Lets a ball fall for 120 frames of 1/60 s, two seconds in all. Every call makes a new ball
    // with its own Catcher, so the one left on the lawn adds nothing to the next count.
    auto drop = [&](Vec3 at) {
        GameObject& ball = GameObject::Create("Player");
        ball.transform().SetPosition(at);
        ball.AddComponent<SphereCollider>().SetRadius(0.4f);
        ball.AddComponent<Rigidbody>();
        Catcher& c = ball.AddComponent<Catcher>();
        for (int i = 0; i < 120; ++i) world.RunFrame(1.0 / 60.0);
        return c.respawns;
    };
    EXPECT_EQ(drop(Vec3(0, 1, 0)), 0) << "standing on the lawn never touches the sea";
    // From y = 1 the underside of the ball is 2.6 m above the sea level of -2, a fall of roughly
    // 0.7 s at ordinary gravity, well within the two seconds. Exactly 1 means that the entry was
    // reported once.
    EXPECT_EQ(drop(Vec3(70, 1, 0)), 1) << "off the edge, into the sea";
}

TEST_F(WorldPropsTest, PropsOfAKindShareAFewMeshesAndOneMaterial) {
    std::set<const Mesh*> oaks;
    std::set<const Material*> materials;
    GameObject* first = nullptr;
    GameObject* twin = nullptr;
    // The trees stand 4 m apart and differ only in position and seed, so any variety in their
    // meshes comes from the seed.
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        GameObject& t = BuildTree(TreeKind::Oak, Vec3(static_cast<float>(seed) * 4.0f, 0, 0), seed);
        const MeshRenderer* r = t.GetComponent<MeshRenderer>();
        oaks.insert(r->mesh.get());
        materials.insert(r->sharedMaterial().get());
        // Keeps the oak of seed 1 and then the first later oak with the same mesh. A shared mesh
        // for that very oak is not certain from the counts alone, hence the assertion on twin
        // below.
        if (!first) first = &t;
        else if (!twin && r->mesh == first->GetComponent<MeshRenderer>()->mesh) twin = &t;
    }
    EXPECT_GE(oaks.size(), 2u) << "seeds give variety";
    EXPECT_LE(oaks.size(), 3u) << "but only a few meshes";
    EXPECT_EQ(materials.size(), 1u);
    ASSERT_NE(twin, nullptr) << "two oaks share one mesh";
    EXPECT_NE(twin->transform().localRotation(), first->transform().localRotation()) << "each turned its own way";
    EXPECT_NE(twin->name(), first->name()) << "and named apart: a removed tree's flag is kept by name";

    // The same seed builds the same tree; another kind has meshes of its own.
    GameObject& again = BuildTree(TreeKind::Oak, Vec3(0, 0, 20), 1);
    // Seed 1 was also the first oak's seed; only the position differs, so position must not affect
    // the choice of mesh or the scale.
    EXPECT_EQ(again.GetComponent<MeshRenderer>()->mesh, first->GetComponent<MeshRenderer>()->mesh);
    EXPECT_EQ(again.transform().localScale(), first->transform().localScale());
    // The pine is given seed 1 too, so a cache that looked meshes up by seed without the kind
    // would be caught.
    EXPECT_EQ(oaks.count(BuildTree(TreeKind::Pine, Vec3(0, 0, 30), 1).GetComponent<MeshRenderer>()->mesh.get()), 0u);

    // Fences of different lengths reuse section meshes.
    int before = PropLibrary::Get().meshCount();
    BuildFence(Vec3(0, 0, 40), Vec3(8, 0, 40));
    int afterOne = PropLibrary::Get().meshCount();
    BuildFence(Vec3(0, 0, 50), Vec3(0, 0, 58));
    BuildFence(Vec3(0, 0, 60), Vec3(4, 0, 60));
    // The second fence runs along another axis and the third is half as long, yet neither may add
    // a mesh, so direction and length must not be part of what a section is cached by.
    EXPECT_EQ(PropLibrary::Get().meshCount(), afterOne) << "8 m and 4 m runs use the same 2 m sections";
    EXPECT_GT(afterOne, before);
}

TEST_F(WorldPropsTest, FenceSectionsFarAwayAreCardsWithTheGapsBetweenThePicketsKept) {
    // Seen side on (along x), does a mesh cover the point (z, y)?
    auto covers = [](const Mesh& m, float z, float y) {
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            // The section's length runs along z in the mesh's own space, so the flattened point
            // holds z in its x and height in its y.
            Vec2 a(m.positions[m.indices[i]].z, m.positions[m.indices[i]].y);
            Vec2 b(m.positions[m.indices[i + 1]].z, m.positions[m.indices[i + 1]].y);
            Vec2 c(m.positions[m.indices[i + 2]].z, m.positions[m.indices[i + 2]].y);
            // The sign tells on which side of the edge p to q the point lies. For the corners
            // (0,0), (1,0), (0,1) the point (0.2, 0.2) gives 0.2, 0.6 and 0.2, all of one sign, so
            // it is inside; (1, 1) gives 1, -1 and 1, so it is outside.
            auto side = [&](Vec2 p, Vec2 q) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (z - p.x); };
            float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
            bool negative = d0 < 0 || d1 < 0 || d2 < 0, positive = d0 > 0 || d1 > 0 || d2 > 0;
            // Only mixed signs rule a triangle out, so either winding counts and faces turned away
            // still cover. A triangle seen edge-on covers just the points on its line.
            if (!(negative && positive)) return true;
        }
        return false;
    };
    GameObject& fence = BuildFence(Vec3::zero, Vec3(10, 0, 0));
    int sections = 0;
    for (const MeshRenderer* r : fence.GetComponentsInChildren<MeshRenderer>()) {
        // The fence holds other meshes as well; the far form is checked on the sections alone,
        // found by mesh name.
        if (r->mesh->name != "FenceSection") continue;
        ++sections;
        const Mesh& near = *r->mesh;
        ASSERT_NE(near.farForm, nullptr);
        const Mesh& far = *near.farForm;
        EXPECT_LE(far.triangleCount(), near.triangleCount() / 2);
        // Both corners of the box may move by 5 cm at most, so the fence keeps its outline when
        // the far form takes over.
        EXPECT_LE(glm::length(glm::vec3(far.bounds.min() - near.bounds.min())), 0.05f);
        EXPECT_LE(glm::length(glm::vec3(far.bounds.max() - near.bounds.max())), 0.05f);
        // Across the pickets between the rails, the far form is solid and open where the mesh is.
        int samples = 0, agree = 0, open = 0;
        // Walks the section in 1 cm steps, leaving 10 cm out at each end. A 2 m section gives
        // about 180 samples.
        for (float z = 0.1f; z < near.bounds.max().z - 0.1f; z += 0.01f, ++samples) {
            bool solid = covers(near, z, 0.6f);
            // The comparison is made first and its result added as 0 or 1, so agree counts matches
            // on pickets and on gaps alike.
            agree += solid == covers(far, z, 0.6f);
            open += !solid;
        }
        // Gives the next check its force: with over a quarter of the samples open, a card without
        // gaps would agree on less than three quarters of them and miss the nine tenths required.
        EXPECT_GT(open, samples / 4) << "the mesh itself has gaps to keep";
        EXPECT_GE(agree, samples * 9 / 10);
    }
    // A 10 m run of 2 m sections has about five. The check also keeps the loop from passing
    // without having looked at any section.
    EXPECT_GE(sections, 4);
}

TEST_F(WorldPropsTest, TrianglesStayWithinBudget) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        GameObject& (*build)();
        int budget;
    };
    const Case cases[] = {
        {"island", [] () -> GameObject& { return BuildGround({}); }, 3500},
        {"plot", [] () -> GameObject& { return BuildPlot(Vec3::zero, {.locked = true}); }, 1200},
        {"fence 10 m", [] () -> GameObject& { return BuildFence(Vec3::zero, Vec3(10, 0, 0)); }, 1500},
        {"oak", [] () -> GameObject& { return BuildTree(TreeKind::Oak, Vec3::zero, 1); }, 700},
        {"pine", [] () -> GameObject& { return BuildTree(TreeKind::Pine, Vec3::zero, 1); }, 300},
        {"blossom", [] () -> GameObject& { return BuildTree(TreeKind::Blossom, Vec3::zero, 1); }, 700},
        {"big stone", [] () -> GameObject& { return BuildStone(StoneSize::Big, Vec3::zero, 1); }, 300},
        {"bush", [] () -> GameObject& { return BuildBush(Vec3::zero, 1); }, 500},
        {"flowers", [] () -> GameObject& { return BuildFlowerPatch(Vec3::zero, 1); }, 500},
        {"grass", [] () -> GameObject& { return BuildGrassTuft(Vec3::zero, 1); }, 150},
        {"lamp", [] () -> GameObject& { return BuildLamp(Vec3::zero); }, 300},
        {"bench", [] () -> GameObject& { return BuildBench(Vec3::zero); }, 250},
        {"signpost", [] () -> GameObject& { return BuildSignpost(Vec3::zero, 0.0f, "Shops"); }, 250},
        {"dance floor", [] () -> GameObject& { return BuildDanceFloor(Vec3::zero); }, 100},
        {"stall", [] () -> GameObject& { return BuildStall(StallKind::Decor, Vec3::zero); }, 3000},
    };
    for (const Case& c : cases) {
        // The props pile up at the origin without being destroyed. That does no harm here, since
        // triangles are counted only under each prop's own root.
        GameObject& root = c.build();
        int n = Triangles(root);
        // An empty prop would pass any budget, so something has to be drawn.
        EXPECT_GT(n, 0) << c.name;
        EXPECT_LE(n, c.budget) << c.name;
    }
}

TEST_F(WorldPropsTest, SkyIsAClearDayLitByAShadowedSun) {
    Light& sun = BuildSkyAndSun();
    const RenderSettings& scene = RenderSettings::current();
    ASSERT_NE(scene.skybox, nullptr);
    EXPECT_EQ(scene.skybox->shader, "Skybox/Procedural");
    EXPECT_EQ(scene.sun.Get(), &sun);
    EXPECT_EQ(sun.type, LightType::Directional);
    EXPECT_TRUE(sun.castsShadows());
    // For a unit direction, y below -0.5 puts the sun more than 30 degrees above the horizon.
    EXPECT_LT(sun.direction().y, -0.5f) << "high in the sky, shining down";
}

}  // namespace
}  // namespace verdant
