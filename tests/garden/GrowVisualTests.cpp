// The growth display in its three modes, under parents of different world scales.
#include "garden/GrowVisual.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace verdant {
namespace {

// Checks how growth progress becomes what is seen: one shown stage, a number of shown segments, or
// a size in the world. The helper builds a parent and a display in the fixture's own world and
// fills in the mode and parts before the build ends, so the display is enabled fully configured.
// The tests then feed progress and read the result back from the parts' active flags and from the
// local and world scale. The last test feeds a thousand small steps and counts how often a
// transform is really touched.
class GrowVisualTest : public ::testing::Test {
protected:
    // Create takes no world argument, so this world has to be the current one before a test makes
    // its first object.
    GrowVisualTest() { world.MakeCurrent(); }

    /// A display under a parent of the given scale, with n stage or segment children, awake.
    GrowVisual& Make(GrowMode mode, int n, Vec3 parentScale = Vec3::one) {
        // The mode and the part lists are set after AddComponent, yet the display must already
        // have them when it is enabled. Holding the build open until EndBuild gives that order.
        world.BeginBuild();
        GameObject& plant = GameObject::Create("Plant");
        plant.transform().SetLocalScale(parentScale);
        GameObject& shown = plant.AddChild("Visual");
        GrowVisual& visual = shown.AddComponent<GrowVisual>();
        visual.mode = mode;
        for (int i = 0; i < n; ++i) {
            // Modes other than RevealSegments fill stageObjects; the scaling and unknown-mode
            // tests pass n = 0 and leave both lists empty.
            GameObject& part = shown.AddChild("Part" + std::to_string(i));
            (mode == GrowMode::RevealSegments ? visual.segments : visual.stageObjects).push_back(&part);
        }
        world.EndBuild();
        return visual;
    }
    static std::vector<bool> Active(const std::vector<Ref<GameObject>>& parts) {
        std::vector<bool> out;
        for (const Ref<GameObject>& p : parts) out.push_back(p->activeSelf());
        return out;
    }

    World world;
};

TEST_F(GrowVisualTest, SwitchStagesShowsOneStageAndNeverOnePastTheLast) {
    GrowVisual& visual = Make(GrowMode::SwitchStages, 4);
    EXPECT_EQ(Active(visual.stageObjects), (std::vector<bool>{false, false, false, false})) << "all hidden when enabled";
    struct Case {
        float progress;
        int stage;
    };
    // The stage is progress x 4 rounded down and capped at 3: 0.2499 gives 0.9996, so stage 0,
    // while 1.0 gives 4, capped to 3. NaN needs a rule of its own, since converting it to int is
    // undefined; it counts as no growth.
    const Case cases[] = {{0.0f, 0}, {0.2499f, 0}, {0.25f, 1}, {0.5f, 2}, {0.99f, 3}, {1.0f, 3},
                          {7.0f, 3}, {-2.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        visual.SetProgress(c.progress);
        std::vector<bool> expected(4, false);
        expected[c.stage] = true;
        EXPECT_EQ(Active(visual.stageObjects), expected) << c.progress;
    }
}

TEST_F(GrowVisualTest, RevealSegmentsShowsTheCompletedQuarters) {
    GrowVisual& visual = Make(GrowMode::RevealSegments, 4);
    struct Case {
        float progress;
        int count;
    };
    // A segment appears once its quarter is complete: 0.49 x 4 = 1.96 shows one. The final 0.3
    // comes after 1.0 to prove that segments are hidden again when progress falls.
    const Case cases[] = {{0.0f, 0}, {0.24f, 0}, {0.49f, 1}, {0.5f, 2}, {0.75f, 3}, {1.0f, 4}, {0.3f, 1}};
    for (const Case& c : cases) {
        visual.SetProgress(c.progress);
        std::vector<bool> expected(4, false);
        for (int i = 0; i < c.count; ++i) expected[i] = true;
        EXPECT_EQ(Active(visual.segments), expected) << c.progress;
    }
}

TEST_F(GrowVisualTest, StageAndSegmentModesKeepTheEndScaleAsTheirLocalScale) {
    for (GrowMode mode : {GrowMode::SwitchStages, GrowMode::RevealSegments}) {
        // The parent's scale of 2 tells the modes apart: sized in world space, the x of 1.5 would
        // become 0.75 locally.
        GrowVisual& visual = Make(mode, 3, Vec3(2.0f, 2.0f, 2.0f));
        visual.ApplyScaleFromDefinition(Vec3(0.2f, 0.2f, 0.2f), Vec3(1.5f, 1.0f, 0.5f));
        visual.SetProgress(0.4f);
        Vec3 local = visual.transform().localScale();
        EXPECT_FLOAT_EQ(local.x, 1.5f);
        EXPECT_FLOAT_EQ(local.y, 1.0f);
        EXPECT_FLOAT_EQ(local.z, 0.5f);
    }
}

TEST_F(GrowVisualTest, ScaleModeSizesTheObjectInWorldSpaceWhateverTheParentsScale) {
    GrowVisual& visual = Make(GrowMode::Scale, 0, Vec3(2.0f, 2.0f, 2.0f));
    // Enabled: startScale in the world, so half of it locally.
    EXPECT_NEAR(visual.transform().localScale().x, 0.05f, 1e-6f);
    visual.SetProgress(0.5f);
    // (0.1 + 0.9 x 0.5) / 2 = 0.275
    Vec3 local = visual.transform().localScale();
    EXPECT_NEAR(local.x, 0.275f, 1e-6f);
    EXPECT_NEAR(local.y, 0.275f, 1e-6f);
    EXPECT_NEAR(local.z, 0.275f, 1e-6f);
    EXPECT_NEAR(visual.transform().lossyScale().y, 0.55f, 1e-6f);
    visual.SetProgress(3.0f);
    EXPECT_NEAR(visual.transform().lossyScale().x, 1.0f, 1e-6f) << "clamped at the end size";
}

TEST_F(GrowVisualTest, AParentFlatOnOneAxisDoesNotMakeTheDisplayInfinite) {
    // Sizing in world space divides by the parent's scale, which is 0 on y here.
    GrowVisual& visual = Make(GrowMode::Scale, 0, Vec3(2.0f, 0.0f, 4.0f));
    Vec3 enabled = visual.transform().localScale();
    EXPECT_TRUE(std::isfinite(enabled.y));
    // The divisor is held at 0.0001 or more, so the start size 0.1 becomes 1000 locally. The
    // tolerance is wider than elsewhere because floats of this magnitude cannot resolve 1e-6.
    EXPECT_NEAR(enabled.y, 0.1f / 0.0001f, 1e-2f);
    visual.SetProgress(1.0f);
    Vec3 local = visual.transform().localScale();
    EXPECT_NEAR(local.x, 0.5f, 1e-6f);
    EXPECT_NEAR(local.y, 10000.0f, 1e-2f);
    EXPECT_NEAR(local.z, 0.25f, 1e-6f);
}

TEST_F(GrowVisualTest, ARootDisplayTakesItsSizesAsTheyAre) {
    world.BeginBuild();
    // Without a parent there is nothing to divide by, so local and world size are the same.
    GrowVisual& visual = GameObject::Create("Fruit").AddComponent<GrowVisual>();
    visual.mode = GrowMode::Scale;
    visual.startScale = Vec3(0.3f, 0.3f, 0.3f);
    world.EndBuild();
    EXPECT_NEAR(visual.transform().localScale().x, 0.3f, 1e-6f);
    visual.SetProgress(0.0f);
    EXPECT_NEAR(visual.transform().localScale().z, 0.3f, 1e-6f);
}

TEST_F(GrowVisualTest, AnUnknownModeShowsNothingAndAnEmptyListIsHarmless) {
    // The value 7 matches none of the three modes; progress must then leave the transform as it
    // was.
    GrowVisual& unknown = Make(static_cast<GrowMode>(7), 0);
    Vec3 before = unknown.transform().localScale();
    unknown.SetProgress(0.5f);
    EXPECT_EQ(unknown.transform().localScale(), before);
    GrowVisual& empty = Make(GrowMode::SwitchStages, 0);
    // Full growth picks the last stage, and an empty list has no last index to pick.
    empty.SetProgress(1.0f);
    EXPECT_EQ(empty.transform().localScale(), Vec3::one);
}

// Fed every frame, a display moves its objects only when what is seen changes: a scaling one in steps
// of 1/64 of the growth (never further behind than that, exact at the end), a staged one only when the
// stage changes. A big garden then moves few transforms, and so few colliders, per frame.
TEST_F(GrowVisualTest, ProgressFedEveryFrameMovesTheObjectsOnlyWhenTheSightChanges) {
    GrowVisual& scaling = Make(GrowMode::Scale, 0, Vec3(2.0f, 2.0f, 2.0f));
    GrowVisual& staged = Make(GrowMode::SwitchStages, 4);
    const float step = 1.0f / static_cast<float>(GrowVisual::kScaleSteps);
    int scaleMoves = 0, stageMoves = 0;
    const int frames = 1000;
    for (int frame = 0; frame <= frames; ++frame) {
        const float p = static_cast<float>(frame) / static_cast<float>(frames);
        // The flag stays set once raised, so it is cleared before each feed; otherwise one move
        // would be counted again in later frames.
        scaling.transform().hasChanged = false;
        staged.transform().hasChanged = false;
        const std::vector<bool> stagesBefore = Active(staged.stageObjects);
        scaling.ShowProgress(p);
        staged.ShowProgress(p);
        scaleMoves += scaling.transform().hasChanged ? 1 : 0;
        const bool stageChanged = Active(staged.stageObjects) != stagesBefore;
        stageMoves += staged.transform().hasChanged ? 1 : 0;
        // The world size shown lags the true one by less than a step.
        const float shown = scaling.transform().lossyScale().x;
        const float exact = 0.1f + 0.9f * p;
        ASSERT_LE(shown, exact + 1e-5f) << p;
        // One step is 1/64 of the growth, and the size grows by 0.9 in all, so the lag may reach
        // about 0.014.
        ASSERT_GE(shown, exact - 0.9f * step - 1e-5f) << p;
        std::vector<bool> expected(4, false);
        expected[std::min(static_cast<int>(p * 4.0f), 3)] = true;
        ASSERT_EQ(Active(staged.stageObjects), expected) << p;
        if (frame > 0 && !stageChanged) {
            ASSERT_FALSE(staged.transform().hasChanged) << p;
        }
    }
    EXPECT_NEAR(scaling.transform().lossyScale().x, 1.0f, 1e-6f) << "exact once grown";
    // The first feed at progress 0 counts as one move and the 64 steps follow, 65 in all. With
    // about 15 frames to a step, none is skipped.
    EXPECT_EQ(scaleMoves, GrowVisual::kScaleSteps + 1);
    // Stage 0 appears on the first feed, then one change follows at each of 0.25, 0.5 and 0.75.
    EXPECT_EQ(stageMoves, 4);
    // Enabled again, it shows the start size; the next progress fed is shown at once.
    scaling.gameObject().SetActive(false);
    // The last progress fed was also 1.0. If the remembered step outlived being disabled, the next
    // feed would look unchanged and the display would stay at its start size.
    scaling.gameObject().SetActive(true);
    scaling.ShowProgress(1.0f);
    EXPECT_NEAR(scaling.transform().lossyScale().x, 1.0f, 1e-6f);
}

}  // namespace
}  // namespace verdant
