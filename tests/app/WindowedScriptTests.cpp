// The script in the game's window (under Xvfb in CI): frames on real time drawn by the OpenGL
// renderer, a screenshot of what was shown, and a restart that reopens the window.
#include "AppFixture.h"

#include "app/WindowedScriptDriver.h"
#include "platform/runtime/QualitySetting.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include "support/SkipOutsideCi.h"

namespace verdant::test {
namespace {

// Empty when a real display is there; else why not. SDL's offscreen driver is no player's screen.
std::string MissingDisplay() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return std::string("No display to test on (run the tests under xvfb-run): ") + SDL_GetError();
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (name == "offscreen" || name == "dummy") return "No display to test on (run the tests under xvfb-run)";
    return "";
}

class WindowedScriptTest : public AppTest {
protected:
    void SetUp() override {
        if (std::string why = MissingDisplay(); !why.empty()) VERDANT_SKIP_OUTSIDE_CI() << why;
        launch->Start();
        windowed = std::make_unique<WindowedScriptDriver>(*launch, DesktopLoopOptions{});
        ASSERT_TRUE(windowed->Open());
        runner = std::make_unique<ScriptRunner>(*windowed, out);
    }
    void TearDown() override {
        runner.reset();
        if (launch->running()) launch->runtime().Quit();
        windowed.reset();
        launch->Quit();
    }

    std::unique_ptr<WindowedScriptDriver> windowed;
};

// Input is left to the headless tests: other programs' windows on a shared display (the test suite
// runs under one Xvfb) take the focus and the pointer, which releases what a script holds.
TEST_F(WindowedScriptTest, RunsOnRealTimeSavesAScreenshotAndRestartsInANewWindow) {
    const std::string shot = folder / "shot.png";
    int status = -1;
    std::vector<std::string> lines = Run(
        "frames 3\n"
        "wait 0.25\n"
        "screenshot " + shot + "\n"
        "store set-int Coins 90\n"
        "restart\n"
        "frames 2\n"
        "print coins\n"
        "print store test_quits\n",
        &status);
    EXPECT_EQ(status, kScriptOk) << (lines.empty() ? "" : lines.back());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"coins":90})");
    EXPECT_EQ(lines[1], R"({"key":"test_quits","value":1})");
    EXPECT_EQ(launch->starts(), 2);
    // Its own world: the frames of the window's focus, the restart's first frame and the two asked for.
    EXPECT_LE(runtime().world().clock().frameCount, static_cast<uint64_t>(WindowedScriptDriver::kFocusFrames) + 4u);

    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "the screenshot is a PNG file";
    EXPECT_GT(std::filesystem::file_size(shot), 100u);

    // Real time: the wait ran frames until a quarter of a second had passed.
    const double before = runtime().world().clock().unscaledTime;
    Run("wait 0.25\n");
    EXPECT_GE(runtime().world().clock().unscaledTime - before, 0.25);
}

}  // namespace
}  // namespace verdant::test

namespace verdant::test {
namespace {

// A number after "key": in an answer line; -1 when missing.
double NumberAfter(const std::string& line, const std::string& key) {
    size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return -1.0;
    return std::strtod(line.c_str() + at + key.size() + 3, nullptr);
}

// The frame statistics answer in the window, and the quality follows the stored choice at once.
TEST_F(WindowedScriptTest, StatsAnswerFromTheRendererAndQualityFollowsTheStore) {
    int status = -1;
    std::vector<std::string> lines = Run(
        "store set-string quality medium\n"
        "frames 3\n"
        "print stats\n"
        "store set-string quality low\n"
        "frames 2\n"
        "print stats\n"
        "store set-string quality nonsense\n"
        "frames 2\n"
        "print stats\n",
        &status);
    EXPECT_EQ(status, kScriptOk) << (lines.empty() ? "" : lines.back());
    ASSERT_EQ(lines.size(), 3u);
    const std::string& s = lines[0];
    EXPECT_EQ(s.rfind("{\"stats\":{\"fps\":", 0), 0u) << s;
    EXPECT_NE(s.find("\"quality\":\"medium\"}}"), std::string::npos) << s;
    EXPECT_NE(lines[1].find("\"quality\":\"low\""), std::string::npos) << lines[1];
    EXPECT_GT(NumberAfter(s, "fps"), 0.0);
    EXPECT_GT(NumberAfter(s, "frame_ms"), 0.0);
    EXPECT_GT(NumberAfter(s, "draws"), 0.0);
    EXPECT_GE(NumberAfter(s, "triangles"), 0.0);  // the test scene may show no mesh
    for (const char* pass : {"shadow", "opaque", "sky", "transparent", "effects", "post", "ui", "copy"}) {
        EXPECT_GE(NumberAfter(s, pass), 0.0) << pass;
    }
    // A value that names no level hands the choice back to the renderer: the device decides.
    EXPECT_TRUE(QualityIsAutomatic());
    EXPECT_NE(lines[2].find(std::string("\"quality\":\"") + std::string(QualityName(Quality())) + "\""),
              std::string::npos)
        << lines[2];
}

}  // namespace
}  // namespace verdant::test
