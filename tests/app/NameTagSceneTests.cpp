// The bots of the real game scene, played headless for a while: every bot carries a name tag with
// a dark edge that fog does not wash out, sized for its distance from the player's camera.
#include "app/GameLaunch.h"
#include "app/ScriptDriver.h"
#include "app/ScriptRunner.h"
#include "bots/NameTag.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"
#include "support/RealGame.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace verdant::test {
namespace {

TEST(NameTagSceneTest, EveryBotWearsAnOutlinedTagSizedForTheCamera) {
    Screen::SetSize(1280, 720);
    ::verdant::testing::TempFolder folder;
    SceneManager::ClearRegistry();
    const LaunchOptions o = TestLaunch(folder.Path(), {.seed = 11});
    {
        // The launch outlives the script run below, so the scene still stands when the tags are
        // inspected. The block ends its life before ForgetRealGame runs.
        GameLaunch launch(o);
        HeadlessScriptDriver driver(launch);
        std::ostringstream out;
        {
            ScriptRunner runner(driver, out);
            std::istringstream in("wait 15\n");
            ASSERT_EQ(runner.Run(in), kScriptOk) << out.str();
        }
        GameManager* gm = GameManager::Instance.Get();
        ASSERT_TRUE(gm && gm->playerCamera);
        const Camera& camera = *gm->playerCamera;
        EXPECT_EQ(Camera::main(), &camera) << "tags are sized for the player's camera";
        const std::vector<NameTag*> tags = FindObjectsOfType<NameTag>();
        ASSERT_GE(tags.size(), 8u);
        int grown = 0;
        for (const NameTag* tag : tags) {
            const TextMesh* text = tag->label.Get();
            ASSERT_NE(text, nullptr);
            SCOPED_TRACE(text->text);
            EXPECT_FALSE(text->text.empty());
            EXPECT_GT(text->outlineWidth, 0.0f);
            EXPECT_GE(text->outlineColor.a, 0.5f);
            // The three channels are summed: 0.1 each gives 0.3 and passes, 0.25 each gives 0.75
            // and fails.
            EXPECT_LT(text->outlineColor.r + text->outlineColor.g + text->outlineColor.b, 0.6f) << "a dark edge";
            EXPECT_GT(text->color.grayscale(), 0.8f) << "round light lettering";
            EXPECT_FALSE(text->fogged);
            const float distance = Distance(camera.transform().position(), text->transform().position());
            // The expected look comes from the tag's own sizing at the current distance and field
            // of view, so this checks that the look was applied, not which sizes the curve gives.
            const NameTagSizing::Look look = tag->sizing.At(distance, camera.fieldOfView);
            EXPECT_EQ(text->enabled(), look.alpha > 0.0f) << distance << " m";
            // A fully faded tag must be disabled; its scale is not checked and it cannot count as
            // grown.
            if (!text->enabled()) continue;
            // The tolerance is relative: a look scale of 2 allows 0.1 either way.
            EXPECT_NEAR(text->transform().lossyScale().x, look.scale, 0.05f * look.scale) << distance << " m";
            grown += look.scale > 1.0f;
        }
        // Without this the loop would also pass if every tag were hidden or none were scaled above
        // 1.
        EXPECT_GT(grown, 0) << "bots across the island have grown tags";
        launch.Quit();
    }
    ForgetRealGame();
}

}  // namespace
}  // namespace verdant::test
