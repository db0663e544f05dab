// The newcomer's script played by the built game in its own window, on a display of its own (a
// fresh Xvfb, so no other test's window takes the focus and lets go of the held walking keys), with
// a screenshot at the end that must show the game screen: many colours, sky above, ground below.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include "support/SkipOutsideCi.h"

namespace verdant::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool HaveXvfb() { return std::system("command -v xvfb-run > /dev/null 2>&1") == 0; }

TEST(NewcomerWindowTest, TheFirstMinutesPlayInTheWindowAndTheScreenShowsTheGame) {
    if (!HaveXvfb()) VERDANT_SKIP_OUTSIDE_CI() << "xvfb-run is not installed";
    const fs::path work = fs::temp_directory_path() / ("verdant-newcomer-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);

    // The desktop script; it waits on the game's state, never on guessed real-time spans, so a slow
    // machine or a software renderer only makes it take longer.
    const std::string here = __FILE__;
    std::string script = Read(here.substr(0, here.find_last_of('/')) + "/scripts/new_player.txt");
    // At a few frames a second (a software renderer on a loaded machine) a walk overshoots its point
    // and can leave the player out of the collect button's reach, so the window run picks the carrot
    // with a tap from where it planted it (the headless runs keep the collect button).
    const std::string collect = "walk-to -6 12\nwait-for ui GameScreenCanvas/SideControls/CollectButton 30\n"
                                "ui-click GameScreenCanvas/SideControls/CollectButton\n";
    const size_t at = script.find(collect);
    ASSERT_NE(at, std::string::npos) << "the newcomer's script no longer collects as this test expects";
    script.replace(at, collect.size(), "tap-world -6 0.15 12\n");
    const fs::path shot = work / "end.png";
    script += "screenshot " + shot.string() + "\n";
    std::ofstream(work / "script.txt") << script;

    // Under the sanitizer build the game is checked for leaks as well; the D-Bus library SDL's video
    // brings in keeps a buffer until its own shutdown, which is not the game's to free.
    std::ofstream(work / "lsan.supp") << "leak:libdbus-1.so\n";
    const std::string command = "LSAN_OPTIONS=suppressions='" + (work / "lsan.supp").string() +
                                "':print_suppressions=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                std::string(VERDANT_GAME_EXE) +
                                "' --no-audio --profile '" + (work / "profile").string() + "' --script '" +
                                (work / "script.txt").string() + "' > '" + (work / "out.txt").string() + "' 2> '" +
                                (work / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    const std::string printed = Read(work / "out.txt");
    ASSERT_EQ(status, 0) << printed << Read(work / "err.txt");

    // The coins went above the start balance, and the kill kept them.
    std::smatch m;
    std::vector<int> coins;
    const std::regex coinLine(R"(\{"coins":(\d+)\})");
    for (auto it = std::sregex_iterator(printed.begin(), printed.end(), coinLine); it != std::sregex_iterator(); ++it) {
        coins.push_back(std::stoi((*it)[1]));
    }
    ASSERT_GE(coins.size(), 4u) << printed;
    EXPECT_EQ(coins.front(), 100);
    EXPECT_GT(coins[2], 100) << printed;
    EXPECT_EQ(coins.back(), coins[2]);

    // The screenshot is the game screen, not a blank or single-colour frame.
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot at " << shot;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    std::set<unsigned> colours;
    double topBlue = 0.0, bottomBlue = 0.0;
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            const unsigned char* p = pixels + 3 * (y * w + x);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            const double blueness = static_cast<double>(p[2]) - 0.5 * (p[0] + p[1]);
            if (y < h / 5) topBlue += blueness;
            if (y > h / 2) bottomBlue += blueness;
        }
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 300u) << "a drawn scene has many colours";
    EXPECT_GT(topBlue, bottomBlue) << "sky above the ground";
    fs::remove_all(work);
}

}  // namespace
}  // namespace verdant::test
