// The player's renderer quality in the settings store: what is stored, what is read back, and what a
// damaged value does.
#include "platform/core/World.h"
#include "platform/runtime/QualitySetting.h"
#include "platform/runtime/Settings.h"

#include <gtest/gtest.h>

namespace verdant {
namespace {

class QualitySettingTest : public ::testing::Test {
protected:
    QualitySettingTest() {
        world.MakeCurrent();
        settings.DeleteKey(kQualityKey);
    }
    ~QualitySettingTest() override { settings.DeleteKey(kQualityKey); }
    World world;
};

TEST_F(QualitySettingTest, ChoiceIsStoredByNameAndReadBack) {
    EXPECT_TRUE(QualityIsAutomatic());
    EXPECT_EQ(Quality(), QualityLevel::High);  // headless, nothing chosen
    SetQuality(QualityLevel::Low);
    EXPECT_EQ(settings.GetString("quality"), "low");
    EXPECT_EQ(StoredQuality(), QualityLevel::Low);
    EXPECT_EQ(Quality(), QualityLevel::Low);
    EXPECT_FALSE(QualityIsAutomatic());
    SetAutomaticQuality();
    EXPECT_FALSE(settings.HasKey("quality"));
    EXPECT_TRUE(QualityIsAutomatic());
}

TEST_F(QualitySettingTest, RendererReportWinsOverTheStore) {
    SetQuality(QualityLevel::High);
    world.GetOrAddService<RenderQuality>().Report(QualityLevel::Medium, false);  // switching this frame
    EXPECT_EQ(Quality(), QualityLevel::Medium);
    world.GetOrAddService<RenderQuality>().Report(QualityLevel::Low, true);
    EXPECT_TRUE(QualityIsAutomatic());
}

TEST_F(QualitySettingTest, DamagedValueFallsBackToAutomatic) {
    settings.SetString("quality", "ultra");
    EXPECT_EQ(StoredQuality(), std::nullopt);
    EXPECT_EQ(StoredQuality(), std::nullopt);
    EXPECT_TRUE(QualityIsAutomatic());
    EXPECT_EQ(Quality(), QualityLevel::High);
    EXPECT_EQ(settings.GetString("quality"), "ultra");  // the stored text is left for the player to change
    settings.SetInt("quality", 2);  // a number where a name belongs
    EXPECT_EQ(StoredQuality(), std::nullopt);
}

}  // namespace
}  // namespace verdant
