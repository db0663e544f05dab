// A ripe strawberry bush in front of the garden gate, seen in the real window at the camera's
// default distance: its fruits must stand out as blobs a finger can hit, about 20 pixels across on
// a 720-line screen. The bush comes from a stored garden whose fruit slots are due; the fruits then
// grow in the running game, and the shot taken before they appear tells the bush's own reds (the
// lock signs, the bush) from the fruits'.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace verdant::test {
namespace {

namespace fs = std::filesystem;

struct Picture {
    int w = 0, h = 0;
    std::vector<unsigned char> rgb;
    bool Load(const fs::path& path) {
        int channels = 0;
        unsigned char* p = stbi_load(path.string().c_str(), &w, &h, &channels, 3);
        if (!p) return false;
        rgb.assign(p, p + static_cast<size_t>(w) * h * 3);
        stbi_image_free(p);
        return true;
    }
    bool Red(int x, int y) const {
        const unsigned char* p = &rgb[3 * (static_cast<size_t>(y) * w + x)];
        return p[0] > 160 && p[1] < 90 && p[2] < 90 && p[0] - p[1] > 100;
    }
};

/// The widest (or tallest) extent in pixels of the largest red blob that the first picture lacks.
int LargestNewRedBlob(const Picture& before, const Picture& after) {
    std::vector<char> mask(static_cast<size_t>(after.w) * after.h, 0);
    for (int y = 0; y < after.h; ++y) {
        for (int x = 0; x < after.w; ++x) mask[static_cast<size_t>(y) * after.w + x] = after.Red(x, y) && !before.Red(x, y);
    }
    int best = 0, bestArea = 0;
    std::vector<int> stack;
    for (int start = 0; start < after.w * after.h; ++start) {
        if (!mask[static_cast<size_t>(start)]) continue;
        int minX = after.w, maxX = 0, minY = after.h, maxY = 0, area = 0;
        stack.assign(1, start);
        mask[static_cast<size_t>(start)] = 0;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % after.w, y = i / after.w;
            ++area;
            minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            for (int n : {i - 1, i + 1, i - after.w, i + after.w}) {
                if (n < 0 || n >= after.w * after.h || !mask[static_cast<size_t>(n)]) continue;
                if (std::abs(n % after.w - x) > 1) continue;  // no wrapping round a row's end
                mask[static_cast<size_t>(n)] = 0;
                stack.push_back(n);
            }
        }
        if (area > bestArea) {
            bestArea = area;
            best = std::max(maxX - minX + 1, maxY - minY + 1);
        }
    }
    return best;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(RipePlantWindowTest, RipeFruitsAtTheDefaultViewAreBigEnoughToSeeAndTap) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path work = fs::temp_directory_path() / ("verdant-ripe-" + std::to_string(::getpid()));
    fs::remove_all(work);
    fs::create_directories(work);

    // A strawberry bush just inside the view from the gate, its six slots due for a fruit (the stored
    // time lies days back, so every slot has waited long enough).
    std::string slots;
    for (int i = 0; i < 6; ++i) {
        slots += std::string(i ? "," : "") + "{\"slotIndex\":" + std::to_string(i) +
                 ",\"timer\":100.0,\"hasFruit\":false,\"weight\":1.0,\"timerInFruit\":0.0}";
    }
    const std::string save = "{\"timestamp\":5251020000000000000,\"seeds\":[],\"fruits\":[],\"spawners\":[{\"spawnerID\":"
                             "\"ripe-strawberry\",\"slots\":[" + slots + "]}],\"fruitPlants\":[{\"itemId\":\"Strawberry\","
                             "\"position\":{\"x\":1.3,\"y\":0.03,\"z\":7.4},\"scaleFactor\":1.0}],\"decors\":[]}";
    // Strawberries weigh at most 1.5 kg and grow 20 s a kilogram; the script waits in game time until
    // all six are ripe, so a slow machine only takes longer. The game is ended with kill, not restart:
    // a quit would save the garden it has over the stored one. The shots are taken under the clear day
    // sky, past the first-run guide, at a fixed quality (the renderer's own choice would follow the
    // machine's load).
    std::ofstream(work / "script.txt") << "wait 1\nstore set-int first_open_tutor 1\nstore set-string quality medium\n"
                                        << "store set-string GAME_SAVE " << save
                                        << "\nframes 1\nkill\nsky set day\nwait 0.5\n"
                                        << "ui-click GameScreenCanvas/GardenButton\nwait 0.5\n"
                                        << "screenshot " << (work / "before.png").string()
                                        << "\nwait-for ripe >= 6 120\nframes 2\nprint garden\n"
                                        << "screenshot " << (work / "ripe.png").string() << "\n";
    std::ofstream(work / "lsan.supp") << "leak:libdbus-1.so\n";
    const std::string command = "LSAN_OPTIONS=suppressions='" + (work / "lsan.supp").string() +
                                "':print_suppressions=0 xvfb-run -a -s '-screen 0 1280x720x24' '" +
                                std::string(VERDANT_GAME_EXE) + "' --no-audio --profile '" + (work / "profile").string() +
                                "' --script '" + (work / "script.txt").string() + "' > '" + (work / "out.txt").string() +
                                "' 2> '" + (work / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    const std::string printed = Read(work / "out.txt");
    ASSERT_EQ(status, 0) << printed << Read(work / "err.txt");
    // Waited on the game's own state: every slot holds its fruit by the second shot.
    ASSERT_EQ(printed.find("\"hasFruit\":false"), std::string::npos) << printed;

    Picture before, ripe;
    ASSERT_TRUE(before.Load(work / "before.png"));
    ASSERT_TRUE(ripe.Load(work / "ripe.png"));
    ASSERT_EQ(ripe.h, 720);
    const int blob = LargestNewRedBlob(before, ripe);
    RecordProperty("largest_new_red_blob_px", blob);
    EXPECT_GE(blob, 18) << "the largest ripe strawberry is " << blob << " pixels across";
    fs::remove_all(work);
}

}  // namespace
}  // namespace verdant::test
