// The script in the game's window (under Xvfb in CI): frames on real time drawn by the OpenGL
// renderer, a screenshot of what was shown, and a restart that reopens the window.
#include "AppFixture.h"

#include "app/WindowedScriptDriver.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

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
        if (std::string why = MissingDisplay(); !why.empty()) GTEST_SKIP() << why;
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

TEST_F(WindowedScriptTest, RunsDrawsSavesAScreenshotAndRestartsInANewWindow) {
    const std::string shot = folder / "shot.png";
    int status = -1;
    std::vector<std::string> lines = Run(
        "frames 3\n"
        "wait 0.1\n"
        "screenshot " + shot + "\n"
        "ui-click Canvas/Buy\n"
        "print coins\n"
        "restart\n"
        "frames 2\n"
        "print coins\n"
        "print store test_quits\n",
        &status);
    EXPECT_EQ(status, kScriptOk) << (lines.empty() ? "" : lines.back());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], R"({"coins":90})");
    EXPECT_EQ(lines[1], R"({"coins":90})");
    EXPECT_EQ(lines[2], R"({"key":"test_quits","value":1})");
    EXPECT_GE(runtime().world().clock().frameCount, 2u);

    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << "the screenshot is a PNG file";
    EXPECT_GT(std::filesystem::file_size(shot), 100u);
}

}  // namespace
}  // namespace verdant::test
