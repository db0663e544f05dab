// The script in the game's window (under Xvfb in CI): frames on real time drawn by the OpenGL
// renderer, a screenshot of what was shown, and a restart that reopens the window.
#include "AppFixture.h"

#include "app/WindowedScriptDriver.h"

#include <SDL2/SDL.h>

#include <filesystem>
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
