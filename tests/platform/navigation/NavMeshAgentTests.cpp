// Agents walking the surface: around obstacles, to a stop, up slopes, and when the goal is out of reach.
#include "NavFixture.h"

#include <algorithm>
#include <cctype>

namespace verdant::test {
namespace {

using AgentTest = NavTest;

// Each test lays out boxes in a fresh world, gives a walker a destination and steps frames,
// reading the result from the agent's path state and its transform. SetDestination answers at
// once, without a frame in between, so a path can be checked before the walk. The expected numbers
// follow from geometry and from agent values the tests leave unset: radius 0.4 m, speed 3.5 m/s,
// acceleration 8 m/s^2 and 120 degrees per second. The radius keeps an agent's centre away from
// edges and blocks, which is why 14.6 stands for the edge of a garden ending at 15.
const Vec3 kWallCenter(0.0f, 1.0f, 0.0f);
const Vec3 kWallSize(10.0f, 2.0f, 1.0f);

struct WalkCase {
    const char* name;
    float stoppingDistance;
    float tileSize;
};

class WalkAroundWall : public NavTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkAroundWall, GoesAroundTheWallAndStopsWithinItsStoppingDistance) {
    const WalkCase& c = GetParam();
    // Set before the ground and the wall are laid out, so it is in place when the surface is first
    // needed.
    Nav().settings.tileSize = c.tileSize;
    Garden();
    Block(kWallCenter, kWallSize);
    NavMeshAgent& agent = Walker(Vec3(0.0f, 0.0f, -6.0f));
    agent.stoppingDistance = c.stoppingDistance;
    const Vec3 goal(0.0f, 0.0f, 6.0f);

    ASSERT_TRUE(agent.SetDestination(goal));
    EXPECT_FALSE(agent.pathPending());
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    // Around a corner of the wall grown by the radius, (+-5.4, +-0.9): 2 * |(5.4, 5.1)| + 1.8.
    const float around = 2.0f * std::hypot(5.4f, 5.1f) + 1.8f;
    // From z = -6 to the corner at z = -0.9 is 5.1 m forward and 5.4 m sideways, 7.43 m; twice
    // that plus 1.8 m along the wall's end gives 16.66 m.
    EXPECT_NEAR(agent.remainingDistance(), around, 0.4f);
    // Both ways round are equally long, so only the distance from the middle is fixed, not the
    // side.
    EXPECT_NEAR(std::abs(agent.steeringTarget().x), 5.4f, 0.3f);

    float nearest = kInfinity, walked = 0.0f;
    Vec3 last = agent.transform().position();
    const double seconds = WalkUntilStopped(agent, 20.0, [&](Vec3 p) {
        EXPECT_FALSE(InsideBox(p, kWallCenter, kWallSize)) << p.x << " " << p.z;
        nearest = std::min(nearest, FootprintDistance(p, kWallCenter, kWallSize));
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
        walked += Flat(p, last);
        last = p;
    });
    EXPECT_GT(nearest, 0.35f);  // the body (radius 0.4) stays clear, give or take rounding
    EXPECT_LE(agent.remainingDistance(), c.stoppingDistance);
    EXPECT_TRUE(agent.hasPath());
    EXPECT_EQ(agent.velocity().SqrMagnitude(), 0.0f);
    const float left = Flat(agent.transform().position(), goal);
    EXPECT_LE(left, c.stoppingDistance + 0.02f);
    // The lower bound catches braking too late: with a stopping distance of 1.5 m the agent must
    // rest between 1.4 and 1.52 m from the goal.
    EXPECT_GE(left, c.stoppingDistance - 0.1f);
    EXPECT_NEAR(walked + left, around, 0.5f);
    const float path = around - c.stoppingDistance;
    // At constant top speed the full path would take 16.66 / 3.5 = 4.76 s, which the walk cannot
    // beat; the two extra seconds below leave room for speeding up, braking and the three still
    // frames WalkUntilStopped waits for.
    EXPECT_GT(seconds, path / agent.speed);
    EXPECT_LT(seconds, path / agent.speed + 2.0);
}

INSTANTIATE_TEST_SUITE_P(Agents, WalkAroundWall,
                         ::testing::Values(WalkCase{"to the goal on one piece", 0.0f, 0.0f},
                                           WalkCase{"stopping 1.5 m short", 1.5f, 16.0f},
                                           WalkCase{"on small tiles", 0.0f, 6.0f}),
                         [](const auto& info) {
                             // GoogleTest names may hold only letters, digits and underscores, so
                             // "stopping 1.5 m short" becomes stopping_1_5_m_short. The results
                             // must stay distinct from one another.
                             std::string n = info.param.name;
                             std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(ch); }, '_');
                             return n;
                         });

TEST_F(AgentTest, SpeedsUpAtItsAccelerationAndBrakesToAStop) {
    Garden();
    NavMeshAgent& agent = Walker(Vec3(-10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(10.0f, 0.0f, 0.0f)));

    Frames(15);  // 0.25 s at 8 m/s^2: 2 m/s, 0.25 m covered (0.5 a t^2 plus a frame's worth)
    EXPECT_NEAR(agent.velocity().x, 2.0f, 0.01f);
    EXPECT_NEAR(agent.transform().position().x, -10.0f + 0.5f * 8.0f * 0.25f * 0.25f, 0.05f);
    Frames(45);
    EXPECT_NEAR(agent.velocity().Magnitude(), 3.5f, 1e-3f);
    EXPECT_NEAR(agent.velocity().z, 0.0f, 1e-3f);

    // Braking starts about v^2 / 2a = 0.77 m before the end and never exceeds the acceleration.
    float previous = agent.velocity().Magnitude();
    bool braking = false;
    WalkUntilStopped(agent, 10.0, [&](Vec3 p) {
        const float v = agent.velocity().Magnitude();
        if (v < previous - 1e-4f) {
            // Only the first slower frame marks where braking began; later ones are nearer the
            // goal and would not fit 0.77 m.
            if (!braking) {
                EXPECT_NEAR(10.0f - p.x, 0.77f, 0.15f);
            }
            braking = true;
        }
        // The last step to rest is left out; in the frames before it the speed may fall by at most
        // 8 / 60 = 0.13 m/s.
        if (v > 0.0f) {
            EXPECT_LE(previous - v, 8.0f / 60.0f + 1e-3f);
        }
        previous = v;
    });
    EXPECT_TRUE(braking);
    EXPECT_NEAR(agent.transform().position().x, 10.0f, 0.01f);
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
}

TEST_F(AgentTest, TurnsTowardWhereItWalksAtItsAngularSpeed) {
    Garden();
    NavMeshAgent& turner = Walker(Vec3(0.0f, 0.0f, -5.0f));
    NavMeshAgent& fixed = Walker(Vec3(0.0f, 0.0f, 5.0f));
    fixed.updateRotation = false;
    ASSERT_TRUE(turner.SetDestination(Vec3(10.0f, 0.0f, -5.0f)));  // along +x: a quarter turn right
    ASSERT_TRUE(fixed.SetDestination(Vec3(10.0f, 0.0f, 5.0f)));

    Frames(15);  // 0.25 s at 120 deg/s
    EXPECT_NEAR(Yaw(turner.transform().rotation()), 30.0f, 1.0f);
    Frames(45);
    // One second would allow 120 degrees, so this also shows that the turn ends at 90 and does not
    // overshoot.
    EXPECT_NEAR(Yaw(turner.transform().rotation()), 90.0f, 0.5f);
    EXPECT_NEAR(Yaw(fixed.transform().rotation()), 0.0f, 1e-3f);
    EXPECT_GT(fixed.transform().position().x, 2.0f);  // it walks all the same
}

TEST_F(AgentTest, FollowsTheSurfaceUpASlope) {
    Garden();
    // A ramp 10 m long rising along +x at 15 degrees from the ground at x = 0.
    const float angle = 15.0f;
    // The centre lies half the ramp's length up the slope, at x = 4.83 and 1.29 m high, lowered by
    // half the thickness so that the top face, not the middle, meets the ground near x = 0.
    GameObject& ramp = Ground(Vec3(5.0f * std::cos(angle * kDeg2Rad), 5.0f * std::sin(angle * kDeg2Rad) - 0.1f, 0.0f),
                              Vec3(10.0f, 0.2f, 4.0f));
    ramp.transform().SetEulerAngles(Vec3(0.0f, 0.0f, angle));  // roll: +x end goes up
    // The plane of its top face, from the transform.
    const Vec3 onTop = ramp.transform().TransformPoint(Vec3(0.0f, 0.1f, 0.0f)), n = ramp.transform().up();
    // Solves the plane equation n . (p - onTop) = 0 for y; at x = 8 this gives about 2.15 m, close
    // to 8 * tan 15 degrees.
    auto rampTop = [&](float x, float z) { return onTop.y - ((x - onTop.x) * n.x + (z - onTop.z) * n.z) / n.y; };
    ASSERT_GT(rampTop(8.0f, 0.0f), 2.0f);

    NavMeshAgent& agent = Walker(Vec3(-5.0f, 0.0f, 0.0f));
    const Vec3 top(8.5f, rampTop(8.5f, 0.0f), 0.0f);
    ASSERT_TRUE(agent.SetDestination(top));
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathComplete);
    int onRamp = 0;
    WalkUntilStopped(agent, 10.0, [&](Vec3 p) {
        if (p.x > 1.0f && p.x < 8.0f) {
            ++onRamp;
            EXPECT_NEAR(p.y, rampTop(p.x, p.z), 0.01f) << p.x;
        }
    });
    // Guards against a height check that hardly ran: 7 m at 3.5 m/s is about 2 s, or 120 frames,
    // so 60 is a loose minimum.
    EXPECT_GT(onRamp, 60);
    EXPECT_LT(Distance(agent.transform().position(), top), 0.01f);
}

TEST_F(AgentTest, IsStoppedBrakesAndKeepsThePath) {
    Garden();
    NavMeshAgent& agent = Walker(Vec3(-10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(10.0f, 0.0f, 0.0f)));
    Frames(60);
    agent.isStopped = true;
    Frames(30);  // 3.5 m/s brakes to rest within 0.44 s
    EXPECT_EQ(agent.velocity().SqrMagnitude(), 0.0f);
    EXPECT_TRUE(agent.hasPath());
    const float left = agent.remainingDistance();
    EXPECT_GT(left, 5.0f);
    // No new SetDestination here: the kept path alone must get the agent moving again.
    agent.isStopped = false;
    Frames(30);
    EXPECT_LT(agent.remainingDistance(), left - 1.0f);
}

TEST_F(AgentTest, ReachesTheNearestPointOfAnUnreachableDestination) {
    Garden();
    // An island 4 m off the garden's +x edge, and a block standing on the garden.
    Ground(Vec3(21.0f, -0.1f, 0.0f), Vec3(4.0f, 0.2f, 4.0f));
    const Vec3 blockCenter(-6.0f, 1.0f, 0.0f), blockSize(2.0f, 2.0f, 2.0f);
    Block(blockCenter, blockSize);

    struct Case {
        const char* name;
        Vec3 goal;
        NavMeshPathStatus status;
        Vec3 expectedEnd;
        float tolerance;
    };
    const Case cases[] = {
        // Moved out of the block to its nearest side (1 m + radius from its centre).
        {"inside a block", Vec3(-6.0f, 0.0f, 0.3f), NavMeshPathStatus::PathComplete, Vec3(-6.0f, 0.0f, 1.4f), 0.25f},
        // Past the garden's edge: onto the edge.
        {"off the edge", Vec3(16.0f, 0.0f, -8.0f), NavMeshPathStatus::PathComplete, Vec3(14.6f, 0.0f, -8.0f), 0.25f},
        // On the island: a partial path to the garden's edge facing it.
        {"on an island", Vec3(21.0f, 0.0f, 0.0f), NavMeshPathStatus::PathPartial, Vec3(14.6f, 0.0f, 0.0f), 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavMeshAgent& agent = Walker(Vec3(0.0f, 0.0f, 0.0f));
        ASSERT_TRUE(agent.SetDestination(c.goal));
        // A goal off the surface is first moved onto it, so a path to the moved point counts as
        // complete. The island is surface in its own right but cannot be reached across the gap,
        // which makes that path partial.
        EXPECT_EQ(agent.pathStatus(), c.status);
        EXPECT_LT(Flat(agent.destination(), c.expectedEnd), c.tolerance);
        WalkUntilStopped(agent, 20.0, [&](Vec3 p) { EXPECT_FALSE(InsideBox(p, blockCenter, blockSize)); });
        EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
        EXPECT_LT(Flat(agent.transform().position(), c.expectedEnd), c.tolerance);
        world.Destroy(agent.gameObject());
    }
}

TEST_F(AgentTest, RefusesADestinationFarFromTheSurfaceAndKeepsItsPath) {
    Garden();
    NavMeshAgent& agent = Walker(Vec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(agent.SetDestination(Vec3(60.0f, 0.0f, 0.0f)));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.remainingDistance(), 0.0f);
    EXPECT_EQ(agent.pathStatus(), NavMeshPathStatus::PathInvalid);

    ASSERT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, 10.0f)));
    Frames(10);
    // Height counts too: this point is directly above the garden, but 40 m up. Neither it nor the
    // NaN goal may disturb the path under way.
    EXPECT_FALSE(agent.SetDestination(Vec3(0.0f, 40.0f, 0.0f)));
    EXPECT_FALSE(agent.SetDestination(Vec3(std::nanf(""), 0.0f, 0.0f)));
    EXPECT_TRUE(agent.hasPath());
    EXPECT_NEAR(agent.destination().z, 10.0f, 0.01f);
    WalkUntilStopped(agent, 10.0, [](Vec3) {});
    EXPECT_NEAR(agent.transform().position().z, 10.0f, 0.01f);
}

TEST_F(AgentTest, WarpPlacesOnTheSurfaceAndDropsThePath) {
    Garden();
    Block(Vec3(5.0f, 1.0f, 5.0f), Vec3(2.0f, 2.0f, 2.0f));
    NavMeshAgent& agent = Walker(Vec3(-5.0f, 0.0f, -5.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(-5.0f, 0.0f, 8.0f)));
    Frames(20);

    ASSERT_TRUE(agent.Warp(Vec3(8.0f, 2.0f, -3.0f)));  // above the ground: down onto it
    const Vec3 p = agent.transform().position();
    EXPECT_NEAR(p.x, 8.0f, 1e-3f);
    EXPECT_NEAR(p.y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.z, -3.0f, 1e-3f);
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.velocity().SqrMagnitude(), 0.0f);
    // Had the old path survived the warp, the agent would drift during these frames.
    Frames(5);
    EXPECT_EQ(agent.transform().position(), p);

    ASSERT_TRUE(agent.Warp(Vec3(5.0f, 0.0f, 5.0f)));  // into the block: beside it
    // The box test includes height, so landing on the block's top at y = 2 would fail as well: it
    // is within the 0.1 m margin.
    EXPECT_FALSE(InsideBox(agent.transform().position(), Vec3(5.0f, 1.0f, 5.0f), Vec3(2.0f, 2.0f, 2.0f), 0.1f));

    const Vec3 before = agent.transform().position();
    EXPECT_FALSE(agent.Warp(Vec3(80.0f, 0.0f, 0.0f)));
    EXPECT_EQ(agent.transform().position(), before);

    ASSERT_TRUE(agent.Warp(Vec3(10.0f, 0.0f, -10.0f)));
    ASSERT_TRUE(agent.SetDestination(Vec3(10.0f, 0.0f, -6.0f)));
    EXPECT_NEAR(agent.remainingDistance(), 4.0f, 0.05f);
}

TEST_F(AgentTest, RebuildAfterMovingTheWallTakesTheOtherWayRound) {
    Garden();
    // The wall reaches further to -x, so the short way round is past its +x end.
    GameObject& wall = Block(Vec3(-2.5f, 1.0f, 0.0f), Vec3(11.0f, 2.0f, 1.0f));
    NavMeshAgent& agent = Walker(Vec3(0.0f, 0.0f, -6.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, 6.0f)));
    // The wall spans x = -8 to 3, which the radius extends to 3.4.
    EXPECT_NEAR(agent.steeringTarget().x, 3.4f, 0.3f);
    const float before = agent.remainingDistance();
    Frames(5);

    // Mirrors the wall to x = -3 to 8, so the short way is now past -3.4.
    wall.transform().SetPosition(Vec3(2.5f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_GT(agent.steeringTarget().x, 0.0f);  // not noticed without a rebuild
    // Moving a block does not update the surface by itself; after this call the agent replans
    // within the next frame.
    ASSERT_TRUE(NavMesh::Build());
    Frames(1);
    EXPECT_NEAR(agent.steeringTarget().x, -3.4f, 0.3f);
    EXPECT_NEAR(agent.remainingDistance(), before, 0.5f);  // the mirror image, a few steps in
    const Vec3 center(2.5f, 1.0f, 0.0f), size(11.0f, 2.0f, 1.0f);
    WalkUntilStopped(agent, 20.0, [&](Vec3 p) { EXPECT_FALSE(InsideBox(p, center, size)); });
    EXPECT_LT(Flat(agent.transform().position(), Vec3(0.0f, 0.0f, 6.0f)), 0.01f);
}

TEST_F(AgentTest, RemovingTheWallStraightensThePathAtTheNextFrame) {
    Garden();
    GameObject& wall = Block(kWallCenter, kWallSize);
    NavMeshAgent& agent = Walker(Vec3(0.0f, 0.0f, -6.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(0.0f, 0.0f, 6.0f)));
    EXPECT_GT(agent.remainingDistance(), 15.0f);
    // Unlike a moved wall, a destroyed one needs no Build call: the surface and the path are both
    // current one frame later.
    world.Destroy(wall);
    Frames(1);
    EXPECT_NEAR(agent.remainingDistance(), 12.0f, 0.1f);
    EXPECT_EQ(agent.pathCorners().size(), 2u);
}

TEST_F(AgentTest, PlacementOnTheSurface) {
    Garden();
    NavMeshAgent& agent = Walker(Vec3(3.0f, 1.0f, 3.0f));  // dropped from above
    Frames(1);
    EXPECT_TRUE(agent.isOnNavMesh());
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 1e-4f);

    // Game code carries it elsewhere: it walks on from there.
    ASSERT_TRUE(agent.SetDestination(Vec3(3.0f, 0.0f, 10.0f)));
    // The transform is set directly, not through Warp, so the path is kept and replanned from the
    // new place: 3 - (-8) = 11 m.
    agent.transform().SetPosition(Vec3(-8.0f, 0.0f, 10.0f));
    Frames(1);
    EXPECT_NEAR(agent.remainingDistance(), 11.0f, 0.1f);

    // Far from any surface it stands still, says so once, and refuses destinations.
    NavMeshAgent& lost = Walker(Vec3(100.0f, 0.0f, 0.0f));
    // Several frames, because the warning must come once and not be repeated each frame.
    Frames(3);
    EXPECT_FALSE(lost.isOnNavMesh());
    EXPECT_FALSE(lost.SetDestination(Vec3::zero));
    EXPECT_EQ(lost.transform().position(), Vec3(100.0f, 0.0f, 0.0f));
    int warnings = 0;
    for (const auto& line : log.Lines()) {
        warnings += line.text.find("is not near the navigation surface") != std::string::npos;
    }
    EXPECT_EQ(warnings, 1);

    lost.SetEnabled(false);
    // Refused now for a different reason, being disabled, which has its own warning.
    EXPECT_FALSE(lost.SetDestination(Vec3::zero));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "not active and enabled"));
}

}  // namespace
}  // namespace verdant::test
