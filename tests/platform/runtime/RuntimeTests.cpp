/*
 * Runs small games through Runtime on a temporary profile and checks when settings reach the disk,
 * how pause, resume and quit arrive, and how frames are counted. Writes go through the global
 * settings object into the running Runtime's store; StoredInt then opens the same folder through a
 * second store, so it sees just what has been committed. Runtime makes its world the current one,
 * so the tests build it before they create objects.
 */
#include "platform/core/Engine.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <optional>

namespace verdant {
namespace {

/// What another process would find in the profile's database right now.
std::optional<int> StoredInt(const std::string& folder, const std::string& key) {
    // A fresh store per call, closed on return, so values pending in the running game cannot slip
    // into the answer. A folder that does not open and a missing key both give nullopt.
    SettingsStore reader;
    if (!reader.Open(folder) || !reader.HasKey(key)) return std::nullopt;
    return reader.GetInt(key);
}

/// Changes a setting from its Update, once, and writes its quit call into a setting too.
class CoinBank : public Component {
public:
    // Negative means nothing to bank; Update resets it to -1, so a value is stored in one frame
    // only.
    int pendingCoins = -1;
    void Update() override {
        if (pendingCoins >= 0) settings.SetInt("Coins", pendingCoins);
        pendingCoins = -1;
    }
    void OnApplicationQuit() override { settings.SetInt("quit_seen", 1); }
};

class RuntimeTest : public ::testing::Test {
protected:
    testing::TempFolder profile;
    RuntimeOptions Options() const {
        RuntimeOptions o;
        o.profileFolder = profile.Path();
        return o;
    }
};

TEST_F(RuntimeTest, ChangesReachTheDiskAtTheEndOfTheFrameThatMadeThem) {
    Runtime rt(Options());
    auto& bank = GameObject::Create("Bank").AddComponent<CoinBank>();
    rt.Step();
    settings.SetInt("Coins", 40);  // between frames: pending until the next frame ends
    EXPECT_EQ(StoredInt(profile.Path(), "Coins"), std::nullopt);
    rt.Step();
    EXPECT_EQ(StoredInt(profile.Path(), "Coins"), 40);
    bank.pendingCoins = 75;
    rt.Step();
    EXPECT_EQ(StoredInt(profile.Path(), "Coins"), 75) << "a change made inside a frame is written at its end";
}

TEST_F(RuntimeTest, TheLogIsFoldedInBesideTheFramesAndTheNextSaveStartsItOver) {
    Runtime rt(Options());
    // Six texts of 900 KiB send about 5.3 MiB through the log, one commit per frame. The letter
    // changes every round, so no write repeats the stored value.
    for (int i = 0; i < 6; ++i) {
        // A whole new garden text, as after every harvest.
        settings.SetString("GAME_SAVE", std::string(900 * 1024, static_cast<char>('a' + i)));
        rt.Step();
    }
    ASSERT_GE(rt.store().WalBytes(), SettingsStore::kBackgroundCheckpointBytes) << "no frame folded the log in";
    rt.store().WaitForCheckpoint();  // the store's own thread has folded it in meanwhile
    settings.SetInt("Coins", 5);
    rt.Step();
    // Storing Coins takes few pages; a log that had merely been appended to would still hold the
    // megabytes from above.
    EXPECT_LE(rt.store().WalPages(), 4) << "the next commit starts the log over";
    EXPECT_EQ(StoredInt(profile.Path(), "Coins"), 5);
}

TEST_F(RuntimeTest, PauseAndQuitWritePendingChanges) {
    Runtime rt(Options());
    GameObject::Create("Bank").AddComponent<CoinBank>();
    rt.Step();
    settings.SetInt("Coins", 12);
    rt.Pause(true);  // a phone sending the game to the background may kill it right after
    EXPECT_EQ(StoredInt(profile.Path(), "Coins"), 12);
    rt.Pause(false);
    rt.Quit();
    EXPECT_TRUE(rt.QuitRequested());
    EXPECT_EQ(StoredInt(profile.Path(), "quit_seen"), 1);
}

TEST_F(RuntimeTest, ValuesSurviveARestartAndSettingsFallBackToMemoryWithoutARuntime) {
    {
        // The inner scope destroys the first Runtime, and that alone must save: no Step, Pause or
        // Quit runs before the profile is opened again.
        Runtime rt(Options());
        settings.SetInt("first_open_inv", 1);
        settings.SetString("MY_GAME_INVENTORY", "{\"ids\":[]}");
    }
    EXPECT_FALSE(World::HasCurrent());
    {
        Runtime rt(Options());
        EXPECT_EQ(settings.GetInt("first_open_inv"), 1);
        EXPECT_EQ(settings.GetString("MY_GAME_INVENTORY"), "{\"ids\":[]}");
        EXPECT_EQ(&World::Current(), &rt.world());
    }
    settings.SetInt("scratch", 3);  // no runtime: served from memory, never written to the profile
    EXPECT_EQ(settings.GetInt("scratch"), 3);
    EXPECT_EQ(StoredInt(profile.Path(), "scratch"), std::nullopt);
}

TEST_F(RuntimeTest, ReturnFromTheBackgroundReportsTheTimeAway) {
    class Watcher : public Component {
    public:
        std::vector<double> returns;
        void OnApplicationPause(bool paused) override {
            if (!paused) returns.push_back(Application::lastSecondsAway());
        }
    };
    Runtime rt(Options());
    auto& w = GameObject::Create("w").AddComponent<Watcher>();
    rt.Pause(true);
    EXPECT_TRUE(Application::isPaused());
    rt.Resume(93.5);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(w.returns, (std::vector<double>{93.5}));
}

TEST_F(RuntimeTest, QuitAskedByTheGameHappensAtTheEndOfTheFrame) {
    class Quitter : public Component {
    public:
        void Update() override { Application::Quit(); }
    };
    Runtime rt(Options());
    GameObject::Create("q").AddComponent<Quitter>();
    // Five frames are asked for, but the quit request made in the first ends the run once that
    // frame is complete, hence a frame count of 1.
    rt.Step(5);
    EXPECT_TRUE(rt.QuitRequested());
    EXPECT_EQ(Time::frameCount(), 1u);
}

TEST_F(RuntimeTest, RunForCountsWholeFrames) {
    Runtime rt(Options());
    rt.RunFor(1.0);
    // One second divides into 60 frames of 1/60 s; their sum in floating point may be slightly
    // off, hence the tolerance on the time.
    EXPECT_EQ(Time::frameCount(), 60u);
    EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace verdant
