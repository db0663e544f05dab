#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/device/Device.h"
#include "support/TempFolder.h"
#include "platform/log/Log.h"

namespace verdant {
namespace {

// Records what OpenUrl would start instead of starting a browser.
class OpenUrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetUrlOpener([this](const std::vector<std::string>& argv) {
            started.push_back(argv);
            return openerSucceeds;
        });
    }
    void TearDown() override { Device::SetUrlOpener(nullptr); }

    std::vector<std::vector<std::string>> started;
    bool openerSucceeds = true;
};

TEST_F(OpenUrlTest, WebAddressesGoToTheBrowserAsOneArgument) {
    const std::string accepted[] = {
        "http://example.com",
        "https://example.com/garden?seed=carrot&count=3#top",
        "HTTPS://Example.COM/",
        "hTtP://shop.example.org:8080/path",
        "https://user:secret@example.com/",
        "https://[2001:db8::1]:443/",
        "https://a.b/$(touch${IFS}/tmp/x)",
        "https://a.b/`id`;'\"|&<>",
        "https://bücher.example/",
    };
    for (const std::string& url : accepted) {
        started.clear();
        LogCapture log(true);
        EXPECT_TRUE(Device::OpenUrl(url)) << url;
        ASSERT_EQ(started.size(), 1u) << url;
        EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", url})) << url;
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << url;
    }
}

TEST_F(OpenUrlTest, AnythingElseIsRefusedWithAWarning) {
    const std::string refused[] = {
        "",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "ftp://example.com/",
        "example.com",
        "-https://example.com",
        "https://x; rm -rf /",
        "https://a.b/$(touch /tmp/x)",  // refused for its space alone; the form without one passes above
        "https://",
        "https:///path",
        "http://:8080/",
        "https://user@/",
        "https://example.com:80a/",
        "https://[::1/",
        "https://exa mple.com/",
        "https://example.com/a\nb",
        "https://example.com/\tb",
        "https://example.com/\x7f",
        std::string("https://example.com/\0rm", 23),
        "https://ex\\ample.com/",
    };
    for (const std::string& url : refused) {
        LogCapture log(true);
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Device] Did not open")) << url;
    }
    EXPECT_TRUE(started.empty());
}

TEST_F(OpenUrlTest, RefusalLogLineShowsControlCharactersEscaped) {
    LogCapture log(true);
    EXPECT_FALSE(Device::OpenUrl("https://example.com/a\nb"));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].text.find("a\\x0ab"), std::string::npos) << log.Lines()[0].text;
    EXPECT_EQ(log.Lines()[0].text.find('\n'), std::string::npos);
}

TEST_F(OpenUrlTest, FailureToStartTheBrowserIsReported) {
    openerSucceeds = false;
    LogCapture log(true);
    EXPECT_FALSE(Device::OpenUrl("https://example.com/"));
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Device] Could not start the browser"));
}

// Reads the file once it is complete; the started program runs on its own, so this waits for it.
std::optional<std::string> WaitForFile(const std::string& path) {
    for (int attempt = 0; attempt < 2000; ++attempt) {
        std::ifstream in(path, std::ios::binary);
        if (in) {
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::nullopt;
}

TEST(SpawnDetachedTest, PassesEachArgumentVerbatimWithoutAShell) {
    testing::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const std::string marker = folder / "ran";
    const std::string url = "https://a.b/$(touch " + marker + ");touch${IFS}" + marker + "`touch " + marker + "`";
    const std::string out = folder / "argument";
    // The shell here is the started program itself; the address reaches it only as "$1", which a
    // shell never evaluates. The file appears whole (written aside, then renamed).
    const std::vector<std::string> argv{"sh", "-c", "printf '%s' \"$1\" > \"$2.part\" && mv \"$2.part\" \"$2\"",
                                        "sh", url, out};
    ASSERT_TRUE(Device::SpawnDetached(argv));
    // The program is not the game's child (init adopts it), and the intermediate is already reaped.
    errno = 0;
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    const std::optional<std::string> written = WaitForFile(out);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(*written, url);
    EXPECT_NE(access(marker.c_str(), F_OK), 0) << "text of the address ran as a command";
}

TEST(SpawnDetachedTest, MissingProgramIsReportedAsNotStarted) {
    LogCapture log(true);
    EXPECT_FALSE(Device::SpawnDetached({"verdant-no-such-program-7f3a"}));
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[Device] Could not start verdant-no-such-program-7f3a"));
    EXPECT_FALSE(Device::SpawnDetached({}));
    EXPECT_FALSE(Device::SpawnDetached({""}));
}

}  // namespace
}  // namespace verdant
