// The harvest sound climbing in pitch, heard through the audio module's recording back-end.
#include "core/SoundPitchController.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

// Runs on a bare World instead of a full Runtime. The world is made current before the first
// object is created, and frames pass only where a test calls RunFrame.
class SoundPitchControllerTest : public ::testing::Test {
protected:
    SoundPitchControllerTest() {
        world.MakeCurrent();
        GameObject& go = GameObject::Create("HarvestSound");
        source = &go.AddComponent<AudioSource>();
        source->playOnAwake = false;
        controller = &go.AddComponent<SoundPitchController>();
        controller->audioSource = source;
        // 441 samples at 44100 a second make a clip of 0.01 s, much shorter than the 0.1 s frames
        // below.
        controller->soundClip = AudioClip::Create("harvest", std::vector<float>(441, 0.0f), 1, 44100);
    }
    const std::vector<PlayRecord>& plays() { return world.GetOrAddService<AudioSystem>().nullBackend()->plays(); }

    World world;
    AudioSource* source = nullptr;
    SoundPitchController* controller = nullptr;
};

TEST_F(SoundPitchControllerTest, RisesBy005UpToTwoThenThe22ndHarvestStartsOverAtOne) {
    EXPECT_EQ(SoundPitchController::Instance.Get(), controller);
    // Going from 1.0 to 2.0 in steps of 0.05 takes 20 steps, so 21 plays. The 22nd shows the
    // restart and the 23rd that the climb resumes.
    for (int i = 0; i < 23; ++i) {
        controller->PlaySoundWithIncreasingPitch();
        world.RunFrame(0.1);
    }
    ASSERT_EQ(plays().size(), 23u);
    for (int i = 0; i < 21; ++i) {
        EXPECT_NEAR(plays()[i].pitch, 1.0f + 0.05f * static_cast<float>(i), 1e-5f) << "harvest " << i + 1;
        EXPECT_EQ(plays()[i].clip, "harvest");
        EXPECT_TRUE(plays()[i].oneShot);
    }
    EXPECT_NEAR(plays()[20].pitch, 2.0f, 1e-5f) << "the 21st harvest reaches the top";
    // Compared exactly, because the restart sets the pitch afresh, while the values on the way up
    // may carry rounding errors.
    EXPECT_EQ(plays()[21].pitch, 1.0f) << "the 22nd harvest starts the scale over";
    EXPECT_NEAR(plays()[22].pitch, 1.05f, 1e-5f);
}

// No frame runs between the two plays, so the pitch has to be fixed at each play: raising it for
// the second must not change the first.
TEST_F(SoundPitchControllerTest, OverlappingHarvestsInOneFrameEachGetTheirOwnPitch) {
    controller->PlaySoundWithIncreasingPitch();
    controller->PlaySoundWithIncreasingPitch();
    ASSERT_EQ(plays().size(), 2u);
    EXPECT_EQ(plays()[0].pitch, 1.0f);
    EXPECT_NEAR(plays()[1].pitch, 1.05f, 1e-5f);
}

}  // namespace
}  // namespace verdant
