// Agents keeping clear of each other and of bodies (the player): passing on a lane, crossing, a
// crowd bound for one spot, and a body walked into a standing agent.
#include "NavFixture.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace verdant::test {
namespace {

using AvoidanceTest = NavTest;

// Overlap allowed for a frame's rounding: a hair, far below a body's width.
constexpr float kTolerance = 0.03f;

// One row of the TwoWalkers table. The name doubles as the test's suffix, so two rows must still
// differ once their punctuation has become underscores.
struct Crossing {
    const char* name;
    Vec3 groundCenter, groundSize;  // the walkable box (its top at y = 0)
    Vec3 startA, goalA, startB, goalB;
    float speedA, speedB;
};

class TwoWalkers : public NavTest, public ::testing::WithParamInterface<Crossing> {};

// Runs both agents in one world until each has arrived or 20 simulated seconds are over, gathering
// the smallest gap and A's sidestep on the way, and judges them only after the loop.
TEST_P(TwoWalkers, NeverComeCloserThanTheirRadiiAndBothArrive) {
    const Crossing& c = GetParam();
    Ground(c.groundCenter, c.groundSize);
    NavMeshAgent& a = Walker(c.startA);
    NavMeshAgent& b = Walker(c.startB);
    a.speed = c.speedA;
    b.speed = c.speedB;
    ASSERT_TRUE(a.SetDestination(c.goalA));
    ASSERT_TRUE(b.SetDestination(c.goalB));

    float nearest = kInfinity;
    bool swerved = false;
    double t = 0.0;
    for (; t < 20.0; t += 1.0 / 60.0) {
        world.RunFrame(1.0 / 60.0);
        const Vec3 pa = a.transform().position(), pb = b.transform().position();
        nearest = std::min(nearest, Flat(pa, pb));
        // Each leaves the straight line between its start and goal to let the other by.
        const Vec3 line = Vec3(c.goalA - c.startA).Normalized();
        // Taking away the part of A's offset that runs along its line leaves the sideways part. In
        // the right-angle case the line is (1, 0, 0) from x = -8: at (-3, 0, 0.3) the offset is
        // (5, 0, 0.3), the dot product 5 and the rest 0.3 m, which counts as a swerve. Once set,
        // the flag stays set.
        const Vec3 off = Vec3(pa - c.startA);
        swerved = swerved || Vec3(off - line * Dot(off, line)).Magnitude() > 0.2f;
        // Both must be there in the same frame. Without this exit t runs on to 20 and fails the 12
        // second limit below.
        if (a.remainingDistance() <= 0.01f && b.remainingDistance() <= 0.01f) break;
    }
    EXPECT_GE(nearest, a.radius + b.radius - kTolerance) << "they pass without touching";
    EXPECT_TRUE(swerved) << "A steps aside rather than waiting for a push";
    EXPECT_LT(t, 12.0) << "neither is held up for long";
    EXPECT_LE(Flat(a.transform().position(), c.goalA), 0.05f);
    EXPECT_LE(Flat(b.transform().position(), c.goalB), 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Avoidance, TwoWalkers,
    ::testing::Values(
        // A lane 3 m wide: 2.2 m of it is open to an agent's centre.
        Crossing{"head on along a lane", Vec3(0, -0.1f, 0), Vec3(24, 0.2f, 3), Vec3(-10, 0, 0), Vec3(10, 0, 0),
                 Vec3(10, 0, 0), Vec3(-10, 0, 0), 3.5f, 3.5f},
        Crossing{"head on, one faster", Vec3(0, -0.1f, 0), Vec3(24, 0.2f, 3), Vec3(-10, 0, 0.3f), Vec3(10, 0, 0.3f),
                 Vec3(10, 0, 0), Vec3(-10, 0, 0), 4.5f, 2.5f},
        Crossing{"crossing at right angles", Vec3(0, -0.1f, 0), Vec3(30, 0.2f, 30), Vec3(-8, 0, 0), Vec3(8, 0, 0),
                 Vec3(0, 0, -8), Vec3(0, 0, 8), 3.5f, 3.5f}),
    [](const auto& info) {
        std::string n = info.param.name;
        // GoogleTest takes only letters, digits and underscores here: "head on, one faster"
        // becomes "head_on__one_faster", the comma and the space giving one underscore each.
        std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(ch); }, '_');
        return n;
    });

TEST_F(AvoidanceTest, AnAgentWithAvoidanceOffWalksStraightAndTheOtherGoesRoundIt) {
    Ground(Vec3(0, -0.1f, 0), Vec3(24, 0.2f, 3));
    NavMeshAgent& straight = Walker(Vec3(-10, 0, 0));
    NavMeshAgent& polite = Walker(Vec3(10, 0, 0));
    straight.obstacleAvoidance = false;
    ASSERT_TRUE(straight.SetDestination(Vec3(10, 0, 0)));
    ASSERT_TRUE(polite.SetDestination(Vec3(-10, 0, 0)));
    float nearest = kInfinity, straightOff = 0.0f;
    // 720 frames, 12 s, with no early exit, so the gap is still measured after an agent has
    // arrived.
    for (int i = 0; i < 60 * 12; ++i) {
        world.RunFrame(1.0 / 60.0);
        nearest = std::min(nearest, Flat(straight.transform().position(), polite.transform().position()));
        // The line runs along z = 0, so |z| is the distance from it.
        straightOff = std::max(straightOff, std::abs(straight.transform().position().z));
    }
    EXPECT_LT(straightOff, 1e-3f) << "it keeps to its line";
    EXPECT_GE(nearest, straight.radius + polite.radius - kTolerance) << "the other makes all the room";
    EXPECT_LE(Flat(polite.transform().position(), Vec3(-10, 0, 0)), 0.05f);
}

TEST_F(AvoidanceTest, ACrowdBoundForOneSpotStandsAroundItWithoutOverlapping) {
    Garden();
    std::vector<NavMeshAgent*> crowd;
    for (int i = 0; i < 5; ++i) {
        // 1.2566 rad is a fifth of a full turn (72 degrees), which spaces the five starts evenly
        // on a circle of 8 m radius.
        const float angle = static_cast<float>(i) * 1.2566f;
        crowd.push_back(&Walker(Vec3(8.0f * std::cos(angle), 0.0f, 8.0f * std::sin(angle))));
        crowd.back()->stoppingDistance = 0.5f;
        ASSERT_TRUE(crowd.back()->SetDestination(Vec3::zero));
    }
    Frames(60 * 10);
    for (size_t i = 0; i < crowd.size(); ++i) {
        const Vec3 p = crowd[i]->transform().position();
        // Looser than the 0.5 m stopping distance, since five bodies can't all stand that close to
        // the same point.
        EXPECT_LT(Flat(p, Vec3::zero), 2.0f) << "agent " << i << " gathered round the spot";
        EXPECT_LT(crowd[i]->velocity().Magnitude(), 0.3f) << "agent " << i << " has settled";
        // Starting at i + 1 checks each pair once, ten in all, and never an agent against itself.
        for (size_t j = i + 1; j < crowd.size(); ++j) {
            EXPECT_GE(Flat(p, crowd[j]->transform().position()), crowd[i]->radius + crowd[j]->radius - kTolerance)
                << i << " and " << j;
        }
    }
}

TEST_F(AvoidanceTest, AnAgentWalksRoundAStandingBodyAndIsPushedAsideByAWalkingOne) {
    Ground(Vec3(0, -0.1f, 0), Vec3(24, 0.2f, 4));
    GameObject& player = world.CreateObject("Player");
    // Halfway along the agent's straight path, so walking on without a detour would bring the gap
    // down to about 0.
    player.transform().SetPosition(Vec3(0.0f, 0.0f, 0.0f));
    NavMeshBody& body = player.AddComponent<NavMeshBody>();
    NavMeshAgent& agent = Walker(Vec3(-9.0f, 0.0f, 0.0f));
    ASSERT_TRUE(agent.SetDestination(Vec3(9.0f, 0.0f, 0.0f)));
    const float reach = agent.radius + body.radius;
    float nearest = kInfinity;
    for (int i = 0; i < 60 * 10 && agent.remainingDistance() > 0.0f; ++i) {
        world.RunFrame(1.0 / 60.0);
        nearest = std::min(nearest, Flat(agent.transform().position(), player.transform().position()));
    }
    EXPECT_GE(nearest, reach - kTolerance) << "it goes round the body, not through it";
    EXPECT_LE(Flat(agent.transform().position(), Vec3(9.0f, 0.0f, 0.0f)), 0.05f);

    // The body now walks straight through where the agent stands: the agent yields every frame.
    nearest = kInfinity;
    // The body goes from x = 6 to x = 12 and is level with the agent's goal, x = 9, at i = 60,
    // passing 0.05 m beside it. The minimum was reset so that the first walk can't decide this
    // result.
    for (int i = 0; i <= 120; ++i) {
        player.transform().SetPosition(Vec3(6.0f + 6.0f * static_cast<float>(i) / 120.0f, 0.0f, 0.05f));
        world.RunFrame(1.0 / 60.0);
        nearest = std::min(nearest, Flat(agent.transform().position(), player.transform().position()));
    }
    EXPECT_GE(nearest, reach - 0.1f) << "a walking body moves the agent out of its way";
    // 6 m in 120 steps is 0.05 m a frame, and at 60 frames a second that makes 3 m/s. The jump
    // from x = 0 to x = 6 in the loop's first frame is long past when this is read.
    EXPECT_NEAR(body.velocity().x, 3.0f, 0.01f) << "the body's speed is seen from its moves";
}

}  // namespace
}  // namespace verdant::test
