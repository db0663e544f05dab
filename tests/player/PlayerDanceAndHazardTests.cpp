// The idle dances with chosen dice rolls, what stops them, and respawning on hazards, all on the
// real runtime with the builder's player and its animator.
#include "PlayerFixture.h"

#include "items/InventoryItem.h"

#include <algorithm>
#include <vector>

namespace verdant::test {
namespace {

// Measures when dances start, how often they repeat and what ends them, then checks that touching
// a hazard returns the player to the start. Watch steps the real runtime frame by frame and turns
// changes in the controller's dance counters into DanceStart records, which are compared with a
// timetable. Queued dice rolls must be in place before the draw that uses them, so they are queued
// before stepping. The hazard tests rebuild the runtime for a trigger and for a solid box, since
// both kinds of contact must give the same result.
struct DanceStart {
    int state;    // "DanceState" as the animator holds it
    int repeat;   // play number within the series
    float time;   // seconds since the player stood still
};

class DanceTest : public PlayerTest {
protected:
    Animator& Anim() const { return *controller->animator.Get(); }

    /// Runs seconds of frames and notes every dance start.
    std::vector<DanceStart> Watch(float seconds, float t0 = 0.0f) {
        std::vector<DanceStart> starts;
        int lastIndex = controller->currentDanceIndex, lastRepeat = controller->danceRepeatCount;
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 1; i <= frames; ++i) {
            Step();
            // The second play of a series asks for the same DanceState again, so the repeat count
            // has to be watched as well as the index.
            if (controller->currentDanceIndex != lastIndex || controller->danceRepeatCount != lastRepeat) {
                starts.push_back({Anim().GetInteger("DanceState"), controller->danceRepeatCount, t0 + i / 60.0f});
                lastIndex = controller->currentDanceIndex;
                lastRepeat = controller->danceRepeatCount;
            }
        }
        return starts;
    }
};

TEST_F(DanceTest, StandingStillPlaysSeriesOfTwoWithPausesAndNewVariants) {
    BuildScene();
    // Dance variant draws: 1 + floor(roll x 4). 0.3 gives 2; then 0.3 again (2, drawn again) and 0.8 gives 4.
    Random::QueueRolls({0.3f, 0.3f, 0.8f});
    // The timetable adds up from 3 s of standing: plus 2 s of Idle is 5, plus 4 s of Dance1 is 9,
    // plus the 2 s pause is 11, plus 2 s of Idle is 13, plus 6 s of Dance2 is 19, plus the pause
    // is 21.
    std::vector<DanceStart> starts = Watch(23.0f);
    // Each play lasts the clip that is playing when it starts: the first of a series follows Idle
    // (2 s), the second follows the dance itself (Dance1 4 s, Dance2 6 s); 2 s pauses between series.
    const DanceStart expected[] = {
        {-1, 1, 3.0f}, {-1, 2, 5.0f},  // before the first draw the controller is asked for -1
        {2, 1, 11.0f}, {2, 2, 13.0f},
        {4, 1, 21.0f},
    };
    ASSERT_EQ(starts.size(), std::size(expected));
    for (size_t i = 0; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i].state, expected[i].state) << i;
        EXPECT_EQ(starts[i].repeat, expected[i].repeat) << i;
        EXPECT_NEAR(starts[i].time, expected[i].time, 0.1f) << i;
    }
    // All three rolls are used: the first series draws nothing, the second takes 0.3, and the
    // third takes the rejected 0.3 and then 0.8.
    EXPECT_EQ(Random::QueuedRollCount(), 0);
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo(0).IsName("Dance4") ||
                Anim().GetNextAnimatorStateInfo(0).IsName("Dance4"));
}

TEST_F(DanceTest, ThePauseBetweenSeriesShowsNoDance) {
    BuildScene();
    // A roll of 0 gives 1 + floor(0 x 4) = 1, the variant expected after the pause.
    Random::QueueRolls({0.0f});
    Step(60 * 10);  // the first series ends at 9 s
    EXPECT_TRUE(controller->isWaitingBetweenDances);
    EXPECT_EQ(Anim().GetInteger("DanceState"), 0);
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    Step(60 * 2);
    EXPECT_TRUE(controller->isDancing);
    EXPECT_EQ(Anim().GetInteger("DanceState"), 1);
}

TEST_F(DanceTest, TheDanceStillComesAfterAFirstJump) {
    BuildScene();
    Step(30);
    controller->OnClickJump();
    Step(75);  // up and down again (1.03 s in the air)
    ASSERT_NEAR(Feet().y, 0.0f, 0.03f);
    EXPECT_FALSE(controller->jumping);
    // 190 frames are about 3.2 s, so the 3 s wait has passed even if it began again at landing.
    Step(60 * 3 + 10);
    EXPECT_TRUE(controller->isDancing);
}

TEST_F(DanceTest, InputOrAFullHandStopsTheDanceAndAFullHandNeverStartsOne) {
    const Template shovel("Shovel", [](GameObject& root) { root.AddChild("Blade"); });
    ItemDefinition def;
    def.id = "Shovel";
    def.category = ItemCategory::Tool;
    def.slotPrefab = &shovel;
    auto item = std::make_shared<InventoryItem>();
    item->definition = &def;
    item->quantity = 1;

    BuildScene();
    HeldItemDisplay& hand = *controller->heldItemDisplay.Get();
    Step(60 * 4);
    ASSERT_TRUE(controller->isDancing);
    hand.HandleItemSelected(item);  // picked up while dancing
    ASSERT_TRUE(hand.isHasItem);
    Step();
    EXPECT_FALSE(controller->isDancing);
    EXPECT_EQ(Anim().GetInteger("DanceState"), 0);
    Step(60 * 10);
    EXPECT_FALSE(controller->isDancing) << "never with something in the hand";
    EXPECT_FALSE(controller->isWaitingBetweenDances);

    hand.HandleItemSelected(nullptr);
    // Ten frames are far fewer than the 3 s wait, so this passes only if standing time kept
    // counting while the hand was full.
    Step(10);
    ASSERT_TRUE(controller->isDancing) << "the player stood still all along";
    input->PressKey(KeyCode::W);
    Step(2);
    EXPECT_FALSE(controller->isDancing);
    EXPECT_EQ(Anim().GetInteger("DanceState"), 0);
    Step(10);
    EXPECT_TRUE(Anim().GetCurrentAnimatorStateInfo(0).IsName("Run") || Anim().GetNextAnimatorStateInfo(0).IsName("Run"));
}

TEST_F(DanceTest, TheHeldModelSitsInTheRightHand) {
    const Template shovel("Shovel", [](GameObject&) {});
    ItemDefinition def;
    def.category = ItemCategory::Tool;
    def.slotPrefab = &shovel;
    auto item = std::make_shared<InventoryItem>();
    item->definition = &def;
    BuildScene();
    HeldItemDisplay& hand = *controller->heldItemDisplay.Get();
    hand.HandleItemSelected(item);
    ASSERT_NE(hand.currentVisual.Get(), nullptr);
    Transform* model = player->transform().Find("Model");
    ASSERT_NE(model, nullptr);
    Transform* grip = CharacterRig::FindHoldPoint(model->gameObject(), Hand::Right);
    // If both the hold point and the model's parent were null, the comparison below would pass
    // without proving anything.
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(hand.currentVisual->transform().parent(), grip);
    // Layer masks that leave out the player then leave out the held model too.
    EXPECT_EQ(hand.currentVisual->layer(), PlayerLayers::kPlayer);
}

// ---- hazards ----------------------------------------------------------------------------------

TEST_F(PlayerTest, TouchingARespawnHazardFiresItsEventAndPutsThePlayerBack) {
    for (bool solid : {false, true}) {
        // Dropping the old runtime first keeps two from being alive at once; a direct assignment
        // would construct the new one before destroying the old.
        runtime = nullptr;
        runtime = std::make_unique<Runtime>(RuntimeOptions{folder.Path()});
        input = std::make_unique<ScriptedInput>(runtime->world());
        BuildScene(Vec3(10, 3, 0));
        GameObject& hazard = Box("Spikes", Vec3(10, 0.5f, 0), Vec3(2, 1, 2));
        hazard.SetTag("Respawn");
        hazard.GetComponent<BoxCollider>()->SetTrigger(!solid);
        int fired = 0;
        hazard.AddComponent<EventInfo>().unityEvent.AddListener([&] { ++fired; });
        Step();
        gm->startPosition = Vec3(0, 5, 0);  // in the air, so the landing that follows comes later
        // Both jumps are taken away by hand so that the checks below can tell what gives them
        // back: the landing, not the hazard.
        controller->isCanJump = false;
        controller->isCanSecondJump = false;

        int frames = 0;
        while (Feet().x > 5.0f && frames++ < 120) Step();
        ASSERT_LT(Feet().x, 5.0f) << (solid ? "solid" : "trigger");
        EXPECT_EQ(fired, 1);
        EXPECT_NEAR(Distance(Feet(), Vec3(0, 5, 0)), 0.0f, 0.3f);
        EXPECT_GT(body->velocity().y, -0.5f) << "the fall onto the hazard does not carry on";
        // A sixth of a second drops the player only about 0.14 m from the 5 m start, so no landing
        // can have restored the jumps yet.
        Step(10);
        EXPECT_FALSE(controller->isCanJump) << "a hazard restores no jumps";
        EXPECT_FALSE(controller->isCanSecondJump);
        Step(90);  // lands at the start
        EXPECT_NEAR(Feet().y, 0.0f, 0.03f);
        EXPECT_TRUE(controller->isCanJump);
        EXPECT_TRUE(controller->isCanSecondJump);
        EXPECT_EQ(fired, 1);
    }
}

TEST_F(PlayerTest, WalkingIntoAHazardSendsThePlayerBackEvenWhileStillWalking) {
    for (bool solid : {false, true}) {
        runtime = nullptr;
        runtime = std::make_unique<Runtime>(RuntimeOptions{folder.Path()});
        input = std::make_unique<ScriptedInput>(runtime->world());
        BuildScene();
        GameObject& hazard = Box("Cactus", Vec3(4.5f, 1, 0), Vec3(1, 2, 4));
        hazard.SetTag("Respawn");
        hazard.GetComponent<BoxCollider>()->SetTrigger(!solid);
        int fired = 0;
        hazard.AddComponent<EventInfo>().unityEvent.AddListener([&] { ++fired; });
        orbit->rotationX = 90.0f;
        Step(5);
        input->PressKey(KeyCode::W);
        float furthest = 0.0f;
        int frames = 0;
        // Ends on the frame the event fires. The limit of 120 frames is 2 s, while walking about
        // 3.65 m to the hazard at 7 m/s takes near half a second.
        while (fired == 0 && frames++ < 120) {
            Step();
            furthest = std::max(furthest, Feet().x);
        }
        ASSERT_EQ(fired, 1) << (solid ? "solid" : "trigger");
        EXPECT_GT(furthest, 3.0f);
        Step();
        // W is still held, so the 0.5 m leaves room for a few physics steps of walking, 0.14 m
        // each.
        EXPECT_LT(Feet().x, 0.5f) << (solid ? "solid" : "trigger") << ": back at the start, not where the walk left off";
        input->ReleaseKey(KeyCode::W);
        Step();
    }
}

}  // namespace
}  // namespace verdant::test
