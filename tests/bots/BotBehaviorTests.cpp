// The decision loop of a bot on a real navigation surface: which activity each roll picks, that the
// chosen activity runs once (the mended restart), that a bot with nothing to walk to never decides
// more than once a frame, the dance parameter, shop budgets, and keeping clear of the player.
#include "bots/BotFixture.h"

namespace verdant::test {
namespace {

TEST_F(BotTest, TheDecisionRollPicksTheActivity) {
    struct Case {
        float roll;
        BotState state;
    };
    for (const Case c : {Case{0.0f, BotState::Garden}, Case{0.39f, BotState::Garden}, Case{0.4f, BotState::Watch},
                         Case{0.89f, BotState::Watch}, Case{0.9f, BotState::Shop}, Case{1.0f, BotState::Shop}}) {
        Random::ClearQueuedRolls();
        Manager({Vec3(5, 0, 5)}, {Vec3(-5, 0, -5)}, {Vec3(5, 0, -5)});
        BotBehavior& bot = Bot(Vec3(0, 0, 0), &Points({Vec3(0, 0, 0), Vec3(3, 0, 0)}));
        StartRolls(c.roll);
        Frames(1);
        EXPECT_EQ(bot.currentState, c.state) << "roll " << c.roll;
        Destroy(bot.gameObject());
        Destroy(BotManager::Instance->gameObject());
        BotManager::Instance = nullptr;
    }
}

TEST_F(BotTest, AChosenShopVisitRunsOnceAndTeleportsOnce) {
    Manager({Vec3(5, 0, 5)}, {Vec3(-8, 0, -8)}, {Vec3(8, 0, -8)});
    BotBehavior& bot = Bot(Vec3(0, 0, 0), &Points({Vec3(0, 0, 0)}));
    // Shop; budget 15; sell counter first; teleport; then every later roll would teleport again.
    StartRolls(0.95f, {0.0f, 0.1f, 0.1f});
    Random::QueueRolls({0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
    Frames(10);
    EXPECT_EQ(bot.currentState, BotState::Shop);
    EXPECT_EQ(bot.teleportCount, 1) << "the per-frame check must not start the chosen visit a second time";
    EXPECT_LT(Flat(bot.transform().position(), Vec3(-8, 0, -8)), 3.2f) << "at the sell counter";
}

TEST_F(BotTest, ABotWithNothingToWalkToDecidesAtMostOnceAFrame) {
    Manager({}, {}, {});
    BotBehavior& bot = Bot(Vec3(0, 0, 0), &Points({}));
    Frames(30);
    EXPECT_GT(bot.decisionCount, 0);
    EXPECT_LE(bot.decisionCount, 30);
    EXPECT_LT(Flat(bot.transform().position(), Vec3::zero), 0.01f) << "it stays where it was placed";
}

TEST_F(BotTest, WithoutAGardenParentTheBotWarnsAndStands) {
    Manager({Vec3(5, 0, 5)}, {}, {});
    BotBehavior& bot = Bot(Vec3(1, 0, 1), nullptr);
    Frames(60);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "gardenPointsParent не задан!"));
    EXPECT_EQ(bot.currentState, BotState::None);
    EXPECT_EQ(bot.watchPoints.size(), 1u) << "the shared lists are still copied";
}

TEST_F(BotTest, ADanceSetsDanceStateAndAForcedStateClearsIt) {
    Manager({Vec3(0, 0, 0)}, {}, {});
    BotBehavior& bot = Bot(Vec3(0, 0, 0), &Points({Vec3(0, 0, 0)}));
    // Watch; dance (roll below 0.5); the only watch point; dance 3 of 4.
    StartRolls(0.5f, {0.1f, 0.0f, 0.6f, 0.0f});
    Frames(3);
    ASSERT_EQ(bot.currentState, BotState::Watch);
    Animator& animator = *bot.animator;
    EXPECT_EQ(animator.GetInteger(BotBehavior::kDanceState), 3);
    bot.ForceState(BotState::Garden);
    EXPECT_EQ(animator.GetInteger(BotBehavior::kDanceState), 0) << "a dance cut short leaves no dance behind";
    EXPECT_EQ(bot.currentState, BotState::Garden);
}

TEST_F(BotTest, ADancerTakesTheNearestFreeSpotWhenItsRolledSpotIsTaken) {
    Manager({Vec3(3, 0, 0), Vec3(-6, 0, 0), Vec3(3, 0, 2)}, {}, {});
    GameObject& other = world.CreateObject("Other");
    other.transform().SetPosition(Vec3(8, 0, 0));
    NavMeshAgent& otherAgent = other.AddComponent<NavMeshAgent>();
    Frames(1);
    ASSERT_TRUE(otherAgent.SetDestination(Vec3(3, 0, 0)));
    BotBehavior& bot = Bot(Vec3(0, 0, 0), &Points({Vec3(0, 0, 0)}));
    // Watch; dance; the first watch point, which the other is walking to.
    StartRolls(0.5f, {0.1f, 0.0f, 0.6f});
    Frames(2);
    ASSERT_EQ(bot.currentState, BotState::Watch);
    EXPECT_LT(Flat(bot.agent->destination(), Vec3(3, 0, 2)), 0.1f) << "the free spot of the same floor";

    // With the spot free again the roll is kept as it is.
    otherAgent.ResetPath();
    otherAgent.Warp(Vec3(-12, 0, -12));
    bot.ForceState(BotState::None);
    Random::QueueRolls({0.5f, 0.1f, 0.0f});
    Frames(1);
    EXPECT_LT(Flat(bot.agent->destination(), Vec3(3, 0, 0)), 0.1f);
}

TEST_F(BotTest, AfterADanceTheCooldownTurnsWatchingIntoAShortPause) {
    Manager({Vec3(0, 0, 0)}, {}, {});
    BotBehavior& bot = Bot(Vec3(0, 0, 0), &Points({Vec3(0, 0, 0)}));
    bot.danceTimeRange = Vec2(2.0f, 2.0f);
    bot.danceCooldownMin = bot.danceCooldownMax = 20.0f;
    StartRolls(0.5f, {0.1f, 0.0f, 0.0f});
    Frames(2);
    Seconds(2.5);
    EXPECT_FALSE(bot.danceAvailable);
    EXPECT_EQ(bot.animator->GetInteger(BotBehavior::kDanceState), 0);
    Seconds(20.0);
    EXPECT_TRUE(bot.danceAvailable) << "the cooldown ends";
}

TEST_F(BotTest, AStayNeverExceedsWhatIsLeftOfTheShopBudget) {
    Manager({}, {Vec3(0, 0, 0)}, {Vec3(0, 0, 0)});
    BotBehavior& bot = Bot(Vec3(0, 0, 0), &Points({Vec3(0, 0, 0)}));
    bot.sellStayRange = Vec2(12.0f, 12.0f);
    bot.buyStayRange = Vec2(10.0f, 10.0f);
    bot.minTimeLeftForSecondShop = 2.0f;
    // Shop; budget 15; sell first; walk (no teleport); sell point; stay 12; second shop; walk there.
    StartRolls(0.95f, {0.0f, 0.1f, 0.9f, 0.0f, 0.5f, 0.0f, 0.0f, 0.0f});
    Seconds(13.0);
    EXPECT_FLOAT_EQ(bot.elapsedTimeInShop, 12.0f);
    Seconds(3.5);
    EXPECT_FLOAT_EQ(bot.elapsedTimeInShop, 15.0f) << "the second stay lasts the 3 s left";
    EXPECT_EQ(bot.teleportCount, 0);
}

TEST_F(BotTest, ExactlyTheSecondShopMarginLeftMeansNoSecondShop) {
    Manager({}, {Vec3(0, 0, 0)}, {Vec3(0, 0, 0)});
    BotBehavior& bot = Bot(Vec3(0, 0, 0), &Points({Vec3(0, 0, 0)}));
    bot.sellStayRange = Vec2(11.0f, 11.0f);
    // Budget 15, first stay 11: 4 s left is not more than 4, so the bot walks home.
    StartRolls(0.95f, {0.0f, 0.1f, 0.9f, 0.0f, 0.5f});
    Seconds(11.5);
    EXPECT_FLOAT_EQ(bot.elapsedTimeInShop, 11.0f);
    EXPECT_EQ(bot.currentState, BotState::Garden);
}

TEST_F(BotTest, GardenWalksGoAroundABlockAndArrive) {
    GameObject& block = world.CreateObject("Wall");
    block.transform().SetPosition(Vec3(0, 1, 0));
    block.AddComponent<NavMeshObstacle>().size = Vec3(1.0f, 2.0f, 8.0f);
    Manager({}, {}, {});
    BotBehavior& bot = Bot(Vec3(-5, 0, 0), &Points({Vec3(-5, 0, 0), Vec3(5, 0, 0)}));
    // Garden for 40 s; the first walk goes to the far point.
    StartRolls(0.1f, {0.0f, 0.9f, 1.0f});
    bool inside = false;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        const Vec3 p = bot.transform().position();
        inside |= std::abs(p.x) < 0.5f && std::abs(p.z) < 4.0f;
    }
    EXPECT_FALSE(inside) << "never through the block";
    EXPECT_LT(Flat(bot.transform().position(), Vec3(5, 0, 0)), 0.6f);
}

TEST_F(BotTest, ABotStopsShortOfThePlayerAndStepsAroundThem) {
    Manager({}, {}, {});
    GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition(Vec3(0, 0, 0));
    BotBehavior& bot = Bot(Vec3(-6, 0, 0), &Points({Vec3(-6, 0, 0), Vec3(6, 0, 0)}));
    bot.blocker = &player.transform();
    // Garden; the far point; then a long pause wherever the walk ends.
    StartRolls(0.1f, {0.0f, 0.9f, 1.0f});
    float closest = 100.0f;
    bool stood = false;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        closest = std::min(closest, Flat(bot.transform().position(), Vec3::zero));
        stood |= bot.agent->isStopped;
    }
    EXPECT_TRUE(stood) << "it stops in front of the player";
    EXPECT_GT(closest, 0.8f) << "never through the player";
    EXPECT_GT(bot.transform().position().x, -1.0f) << "it got past the player instead of standing for ever";
    EXPECT_FALSE(bot.agent->isStopped);
}

}  // namespace
}  // namespace verdant::test
