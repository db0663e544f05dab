// The wardrobe opened in the built game's own window (a fresh Xvfb): the screenshot shows the grid of
// cards with their drawn icons on the left and the outfit on its stand in the middle of the right.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace verdant::test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(WardrobeWindowTest, TheOpenWardrobeShowsTheCardsAndThePreviewInTheMiddle) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path work = fs::temp_directory_path() / ("verdant-wardrobe-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    const fs::path shot = work / "wardrobe.png";
    // Frames, not seconds: the icons are drawn between the first frames, however slow the machine.
    std::ofstream(work / "script.txt") << "frames 3\n"
                                          "ui-click GameScreenCanvas/WardrobeButton\n"
                                          "frames 12\n"
                                          "screenshot " + shot.string() + "\n";
    std::ofstream(work / "lsan.supp") << "leak:libdbus-1.so\n";
    const std::string command = "LSAN_OPTIONS=suppressions='" + (work / "lsan.supp").string() +
                                "':print_suppressions=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                std::string(VERDANT_GAME_EXE) + "' --no-audio --profile '" +
                                (work / "profile").string() + "' --script '" + (work / "script.txt").string() +
                                "' > '" + (work / "out.txt").string() + "' 2> '" + (work / "err.txt").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << Read(work / "out.txt") << Read(work / "err.txt");

    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << "no screenshot at " << shot;
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720);
    // The cards: many colours from the outfits' own icons.
    std::set<unsigned> cardColours;
    for (int y = 80; y < h - 20; y += 2) {
        for (int x = 30; x < 610; x += 2) {
            const unsigned char* p = pixels + 3 * (y * w + x);
            cardColours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    }
    // The preview: in the middle of the right-hand part the outfit covers the sky, at its sides
    // (between the arrows and the edge of the screen) the sky shows.
    auto notSky = [&](int x0, int x1, int y0, int y1) {
        int covered = 0, all = 0;
        for (int y = y0; y < y1; y += 2) {
            for (int x = x0; x < x1; x += 2) {
                const unsigned char* p = pixels + 3 * (y * w + x);
                const bool sky = p[2] > p[0] + 25 && p[2] > p[1] && p[2] > 150;
                covered += sky ? 0 : 1;
                ++all;
            }
        }
        return static_cast<double>(covered) / all;
    };
    const double middle = notSky(910, 1000, 220, 460);
    const double side = notSky(1250, 1276, 140, 290);
    stbi_image_free(pixels);
    EXPECT_GT(cardColours.size(), 250u) << "the cards show their drawn icons";
    EXPECT_GT(middle, 0.6) << "the outfit stands in the middle of the free part";
    EXPECT_LT(side, 0.2) << "sky round the preview";
    fs::remove_all(work);
}

}  // namespace
}  // namespace verdant::test
