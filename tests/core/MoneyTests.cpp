// The coin balance in the real settings store, and the texts of coin amounts and countdowns.
#include "core/Money.h"
#include "core/StringManager.h"
#include "platform/core/Engine.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <vector>

namespace verdant {
namespace {

/// What another process would find in the profile's database right now.
std::optional<int> StoredCoins(const std::string& folder) {
    // A second store opened on the same folder sees what has been committed, not what the running
    // game still holds in memory. An empty result means no stored value, which differs from a
    // stored 0.
    SettingsStore reader;
    if (!reader.Open(folder) || !reader.HasKey("Coins")) return std::nullopt;
    return reader.GetInt("Coins");
}

class MoneyTest : public ::testing::Test {
protected:
    MoneyTest() : rt(Options(profile)) {}
    static RuntimeOptions Options(const testing::TempFolder& folder) {
        RuntimeOptions o;
        o.profileFolder = folder.Path();
        return o;
    }
    // Must stay above rt, which is constructed from this folder's path.
    testing::TempFolder profile;
    Runtime rt;
};

struct MoneyCase {
    // Wide enough for any amount. The time test reuses the struct for seconds and narrows the
    // number to int.
    int64_t number;
    const char* text;
};

// The minus sign must not count as a digit, or -999 would gain a comma. INT_MIN is included
// because its positive counterpart does not fit an int.
TEST(StringManagerTest, FormatsCoinAmountsWithGroupedDigitsAndTheCentSign) {
    const MoneyCase cases[] = {
        {0, "0\u00A2"},
        {999, "999\u00A2"},
        {1000, "1,000\u00A2"},
        {100000, "100,000\u00A2"},
        {6842549, "6,842,549\u00A2"},
        {-5000, "-5,000\u00A2"},
        {-999, "-999\u00A2"},
        {INT_MAX, "2,147,483,647\u00A2"},
        {INT_MIN, "-2,147,483,648\u00A2"},
    };
    for (const MoneyCase& c : cases) EXPECT_EQ(StringManager::FormatMoney(c.number), c.text) << c.number;
    EXPECT_EQ(StringManager::FormatMoney(1000), "1,000\xC2\xA2") << "the cent sign is U+00A2 in UTF-8";
}

// 3725 seconds are 62 x 60 + 5, shown as 62:05. For -65, division gives -1 and the remainder is
// -5, and each part is padded to two digits without counting its sign.
TEST(StringManagerTest, TurnsSecondsIntoMinutesAndSecondsWithoutHours) {
    const MoneyCase cases[] = {
        {0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {125, "02:05"}, {3725, "62:05"}, {6000, "100:00"},
        {-5, "00:-05"}, {-65, "-01:-05"},  // truncation toward zero gives negative parts
    };
    for (const MoneyCase& c : cases) {
        EXPECT_EQ(StringManager::ConvertNumberToTime(static_cast<int>(c.number)), c.text) << c.number;
    }
}

TEST_F(MoneyTest, AFreshInstallationStartsWithOneHundredCoins) {
    EXPECT_EQ(Money::Coins(), 100);
    EXPECT_FALSE(settings.HasKey("Coins")) << "reading must not invent a stored value";
}

// A change can be read back at once but reaches the disk with the next frame, together with other
// settings written in that frame. A crash in between cannot keep the item and lose the payment, or
// the reverse.
TEST_F(MoneyTest, EveryChangeIsOnDiskWithItsFramesCommitAndAnnouncedAsStored) {
    std::vector<int> announced;
    GameListenerId id = Money::OnCoinsChanged.AddListener([&](int coins) { announced.push_back(coins); });
    Money::SetCoins(250);
    settings.SetString("MY_GAME_INVENTORY", "bought");
    EXPECT_EQ(Money::Coins(), 250);
    EXPECT_EQ(StoredCoins(profile.Path()), std::nullopt) << "not on its own: with the rest of the frame";
    rt.Step();
    EXPECT_EQ(StoredCoins(profile.Path()), 250);
    Money::SetCoins(-2000);
    EXPECT_EQ(Money::Coins(), 0);
    rt.Step();
    EXPECT_EQ(StoredCoins(profile.Path()), 0);
    Money::Reset();
    // Listeners get the stored value: setting -2000 announces 0, and Reset announces another 0
    // even though the balance did not change.
    EXPECT_EQ(announced, (std::vector<int>{250, 0, 0}));
    // The event is global and the listener writes to a local vector, so it must be removed before
    // the test returns.
    Money::OnCoinsChanged.RemoveListener(id);
}

// Spending the whole balance is allowed, one coin more is not. Negative amounts must be refused,
// or spending would add coins. INT_MIN is the extreme case, where subtracting it from 100 would
// overflow.
TEST_F(MoneyTest, TrySpendTakesOnlyPositiveAffordableAmounts) {
    struct Case {
        int amount;
        bool spent;
        int left;
    };
    const Case cases[] = {{0, false, 100}, {-5, false, 100}, {101, false, 100}, {30, true, 70}, {100, true, 0},
                          {INT_MIN, false, 100}};
    for (const Case& c : cases) {
        Money::SetCoins(100);
        EXPECT_EQ(Money::TrySpend(c.amount), c.spent) << c.amount;
        EXPECT_EQ(Money::Coins(), c.left) << c.amount;
    }
}

TEST_F(MoneyTest, AGainPastTheLargestBalanceStopsThereInsteadOfLosingEveryCoin) {
    Money::SetCoins(INT_MAX - 10);
    Money::Add(100);
    EXPECT_EQ(Money::Coins(), INT_MAX);
    Money::Add(INT_MAX);
    EXPECT_EQ(Money::Coins(), INT_MAX);
    rt.Step();
    EXPECT_EQ(StoredCoins(profile.Path()), INT_MAX);
    // INT_MAX plus INT_MIN is -1, so even the fullest balance ends at 0.
    Money::Add(INT_MIN);
    EXPECT_EQ(Money::Coins(), 0) << "a loss larger than the balance empties it";
    Money::Add(-1);
    EXPECT_EQ(Money::Coins(), 0);
}

TEST_F(MoneyTest, ABalanceLeftNegativeByAnOutsideEditReadsAsZero) {
    // Written straight to the store, past the clamping in SetCoins. The first read has to replace
    // the value with 0, which is why the second read logs nothing and the next commit stores 0.
    settings.SetInt("Coins", -40);
    LogCapture log(true);
    EXPECT_EQ(Money::Coins(), 0);
    EXPECT_EQ(Money::Coins(), 0);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "repaired once, not warned about every frame";
    rt.Step();
    EXPECT_EQ(StoredCoins(profile.Path()), 0);
}

// Registers itself as the owner of its listener and has no OnDisable to remove it, so the cleanup
// depends entirely on that tie.
class CoinWatcher : public Component {
public:
    std::vector<int> seen;
    void Awake() override {
        Money::OnCoinsChanged.AddListener(*this, [this](int coins) { seen.push_back(coins); });
    }
};

TEST_F(MoneyTest, ListenersTiedToAComponentStopWhenItGoesEvenWithoutOnDisable) {
    auto& watcher = GameObject::Create("Watcher").AddComponent<CoinWatcher>();
    Money::SetCoins(5);
    EXPECT_EQ(watcher.seen, std::vector<int>{5});
    Destroy(watcher.gameObject());
    // No frame runs after Destroy, yet the listener must already be gone by the time the count is
    // read.
    Money::SetCoins(6);
    EXPECT_EQ(Money::OnCoinsChanged.listenerCount(), 0);
    {
        // A world that shuts down frees its objects without OnDisable calls.
        World other;
        // Objects are created in the current world, so this watcher belongs to the short-lived one
        // and is freed at the end of the block.
        other.MakeCurrent();
        GameObject::Create("Watcher").AddComponent<CoinWatcher>();
        EXPECT_EQ(Money::OnCoinsChanged.listenerCount(), 1);
    }
    // The block's world is gone, so the runtime's own world has to be made current again before
    // coins are used.
    rt.world().MakeCurrent();
    Money::SetCoins(7);  // must not call into the freed component (the sanitizer build checks)
    EXPECT_EQ(Money::OnCoinsChanged.listenerCount(), 0);
}

}  // namespace
}  // namespace verdant
