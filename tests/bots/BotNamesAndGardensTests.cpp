// Generated names as a table of rolls (with the built-in lists and with lists a scene emptied), the
// name sign's delayed copy, the shared points of the manager, and the tiers of the bot gardens.
#include "bots/BotFixture.h"
#include "bots/BotGardenManager.h"
#include "bots/BotNameGenerator.h"
#include "platform/render/TextMesh.h"

#include <string>

namespace verdant::test {
namespace {

/// Marks a display object with its tier.
class TierMark : public Component {
public:
    // Uses the numbering of BotGardenManager::tiers(): 0 low, 1 middle, 2 high.
    int tier = 0;
};

/// The roll that picks index i of a list of n.
float Pick(int i, int n) { return (static_cast<float>(i) + 0.5f) / static_cast<float>(n); }

// The gender rolls 0.30 and 0.31 sit on either side of the split: the first still draws from the
// 61 female names, the second from the 60 male ones. A decoration roll of 0.9 takes one suffix out
// of 44, while 0.5, 0.2 and 0.1 take two characters out of 24, one for each side, and both may be
// the same.
TEST_F(BotTest, NamesCarryOneDecorationChosenByTheRolls) {
    struct Case {
        std::initializer_list<float> rolls;  // gender (of 100), first name, decoration kind, then one or two picks
        const char* name;
    };
    const Case cases[] = {
        {{0.0f, Pick(0, 61), 0.9f, Pick(2, 44)}, "Mary_Pro"},
        {{0.31f, Pick(0, 60), 0.9f, Pick(24, 44)}, "James4Life"},
        {{0.30f, Pick(3, 61), 0.5f, Pick(6, 24), Pick(8, 24)}, "~Linda#"},
        {{0.99f, Pick(21, 60), 0.2f, Pick(3, 24), Pick(3, 24)}, "xXKevinxX"},
        {{0.5f, Pick(59, 60), 0.1f, Pick(11, 24), Pick(19, 24)}, "@Walter|"},
    };
    BotNameGenerator& names = world.CreateObject("Label").AddComponent<BotNameGenerator>();
    for (const Case& c : cases) {
        // A roll left over from one case would shift every pick of the next.
        Random::ClearQueuedRolls();
        Random::QueueRolls(c.rolls);
        EXPECT_EQ(names.GenerateRandomBotName(), c.name);
    }
}

TEST_F(BotTest, EmptiedNameListsFallBackToTheBuiltInOnes) {
    BotNameGenerator& names = world.CreateObject("Label").AddComponent<BotNameGenerator>();
    // The picks below still count 60, 61, 44 and 24 entries, so the names come out right only if
    // the built-in lists step in.
    names.maleNames.clear();
    names.femaleNames.clear();
    names.nickNameSuffixes.clear();
    names.specialCharacters.clear();
    Random::QueueRolls({0.31f, Pick(0, 60), 0.9f, Pick(24, 44)});
    EXPECT_EQ(names.GenerateRandomBotName(), "James4Life");
    // Queued without clearing first: the name above has to use up exactly its four rolls, or this
    // one would start on a leftover.
    Random::QueueRolls({0.0f, Pick(0, 61), 0.1f, Pick(0, 24), Pick(1, 24)});
    EXPECT_EQ(names.GenerateRandomBotName(), "_Mary-");
}

TEST_F(BotTest, TheSignShowsTheNameHalfASecondAfterItStarts) {
    GameObject& label = world.CreateObject("Label");
    label.AddComponent<TextMesh>();
    world.BeginBuild();
    BotNameGenerator& names = label.AddComponent<BotNameGenerator>();
    world.EndBuild();
    EXPECT_EQ(label.GetComponent<TextMesh>()->text, names.nameBot);
    EXPECT_FALSE(names.nameBot.empty());
    GameObject& sign = world.CreateObject("Sign");
    TextMesh& board = sign.AddComponent<TextMesh>();
    sign.AddComponent<BotTableTextName>().botNameGenerator = &names;
    // Ten frames of 0.04 s reach 0.4 s and five more reach 0.6 s, which brackets the half second
    // without landing on it.
    Frames(10, 0.04);
    EXPECT_TRUE(board.text.empty()) << "not before 0.5 s";
    Frames(5, 0.04);
    EXPECT_EQ(board.text, names.nameBot);
}

TEST_F(BotTest, TheManagerListsItsWatchPointsAndStaysTheOnlyOne) {
    BotManager& first = Manager({Vec3(1, 0, 0), Vec3(2, 0, 0)}, {}, {});
    EXPECT_EQ(first.GetAllPoints().size(), 2u);
    world.BeginBuild();
    GameObject& second = world.CreateObject("Second");
    second.AddComponent<BotManager>();
    world.EndBuild();
    // The whole object of the later manager goes, not just its component.
    EXPECT_TRUE(second.IsDestroyed());
    EXPECT_EQ(BotManager::Instance.Get(), &first);
    // 0.9 of two points is 1.8, so index 1, the second point.
    Random::QueueRolls({0.9f});
    EXPECT_EQ(first.GetRandomWatchPoint(), Vec3(2, 0, 0));
    first.watchPoints.clear();
    EXPECT_EQ(first.GetRandomWatchPoint(), Vec3::zero);
}

TEST_F(BotTest, GardensAreFurnishedByTierOnTheirOwnSpots) {
    // Static because the manager holds the templates by address and the fixture's world outlives
    // the test body.
    static const Template low("Low", [](GameObject& g) { g.AddComponent<TierMark>().tier = 0; });
    static const Template medium("Medium", [](GameObject& g) { g.AddComponent<TierMark>().tier = 1; });
    static const Template high("High", [](GameObject& g) { g.AddComponent<TierMark>().tier = 2; });
    auto furnish = [&](int gardens, std::initializer_list<float> rolls) {
        world.BeginBuild();
        BotGardenManager& m = world.CreateObject("Gardens").AddComponent<BotGardenManager>();
        m.prefsLOW = {&low};
        m.prefsMED = {&medium};
        m.prefsHIGHT = {&high};
        for (int g = 0; g < gardens; ++g) {
            m.items.push_back({Children(Points({Vec3(10.0f * g, 0, 1), Vec3(10.0f * g, 0, 3)}))});
        }
        world.EndBuild();
        Random::ClearQueuedRolls();
        // Queued after the build and used up in the one frame that furnishes. In the call with
        // four gardens, the second roll picks garden 1 again and adds nothing, so the third brings
        // in garden 3. The four 0.5 rolls serve the two spots each of gardens 0 and 1, before
        // garden 2 draws its tier.
        Random::QueueRolls(rolls);
        Frames(1);
        return m.tiers();
    };
    EXPECT_EQ(furnish(2, {0.9f, 0.1f}), (std::vector<int>{2, 2})) << "two or fewer gardens are all high";
    // Four gardens: 1 and 3 high for certain; garden 0 draws middle, garden 2 low (each spot draws its template).
    EXPECT_EQ(furnish(4, {Pick(1, 4), Pick(1, 4), Pick(3, 4), Pick(1, 3), 0.5f, 0.5f, 0.5f, 0.5f, Pick(0, 3)}),
              (std::vector<int>{1, 2, 0, 2}));
    // Objects from both calls are still in the world and share coordinates. Only garden 0 of the
    // second call is middle tier, so counting that tier singles out its two spots.
    int onSpot = 0;
    for (TierMark* mark : world.FindObjectsOfType<TierMark>()) {
        const Vec3 p = mark->transform().position();
        if (mark->tier == 1) onSpot += p == Vec3(0, 0, 1) || p == Vec3(0, 0, 3);
    }
    EXPECT_EQ(onSpot, 2) << "each display object stands on its own spot, with no offset";
}

}  // namespace
}  // namespace verdant::test
