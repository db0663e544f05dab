// The window, its GL context and the desktop loop on a real display (Xvfb in CI). Each test skips
// with a message when no display can be opened, so the suite also runs where there is none.
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Runtime.h"
#include "platform/runtime/Settings.h"
#include "platform/sdl/DesktopLoop.h"
#include "platform/sdl/DesktopWindow.h"
#include "support/TempFolder.h"

#include "SdlTestDisplay.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>
#include "support/SkipOutsideCi.h"

namespace verdant {
namespace {

constexpr const char* kNoWindow = "This display cannot give the game a window with OpenGL 3.3: ";

/// What another process would find in the profile's database right now.
std::optional<int> StoredInt(const std::string& folder, const std::string& key) {
    // Opens a second store on the folder, so a value the runtime still holds only in memory comes
    // back as nullopt or as its old number.
    SettingsStore reader;
    if (!reader.Open(folder) || !reader.HasKey(key)) return std::nullopt;
    return reader.GetInt(key);
}

/// Notes the application calls it gets; saves a setting from its quit call, as the garden does.
class AppWatcher : public Component {
public:
    int quits = 0;
    int pauses = 0;
    int resumes = 0;
    std::vector<bool> focusCalls;
    void OnApplicationQuit() override {
        ++quits;
        // Written during the quit call itself: finding it on disk later shows that the store is
        // saved after the quit calls, not before.
        settings.SetInt("saved_at_quit", 1);
    }
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
    void OnApplicationFocus(bool focused) override { focusCalls.push_back(focused); }
};

// The zeroed event has windowID 0, which is how KeepOnlyPushedFocusEvents tells a pushed focus
// change from one of a real window.
SDL_Event WindowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}

SDL_Event KeyDown(SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
// number on error, so a filtered event fails here too. The assertion leaves this helper but not
// the calling test.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// Test programs running side by side share one display and take the keyboard focus from each
// other's windows; the tests drive the focus themselves with events they push (window id 0).
int SDLCALL KeepOnlyPushedFocusEvents(void*, SDL_Event* e) {
    // An SDL event filter keeps an event by returning 1 and drops it by returning 0.
    if (e->type != SDL_WINDOWEVENT || e->window.windowID == 0) return 1;
    Uint8 w = e->window.event;
    return w == SDL_WINDOWEVENT_FOCUS_GAINED || w == SDL_WINDOWEVENT_FOCUS_LOST || w == SDL_WINDOWEVENT_TAKE_FOCUS
               ? 0
               : 1;
}

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = testing::MissingDisplay(); !why.empty()) VERDANT_SKIP_OUTSIDE_CI() << why;
        ASSERT_FALSE(profile.Path().empty());
        SDL_SetEventFilter(&KeepOnlyPushedFocusEvents, nullptr);
        // SDL holds controller events back from an app without the focus, which another test's
        // window may have taken.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        StartRuntime();
    }
    // The window was built on a reference to the runtime, so it goes first. This also runs after a
    // skipped SetUp, when both pointers are still null and the resets do nothing.
    void TearDown() override {
        window.reset();
        runtime.reset();
        SDL_SetEventFilter(nullptr, nullptr);
    }

    // Acts out a restart of the game on the same profile. Both resets come before make_unique,
    // because assigning alone would build the new Runtime while the old one still had the profile
    // open. References into the old world, such as an AppWatcher, are dead after this call.
    void StartRuntime() {
        window.reset();
        runtime.reset();
        RuntimeOptions o;
        o.profileFolder = profile.Path();
        runtime = std::make_unique<Runtime>(o);
    }

    /// Opens a window on the runtime; false when this display cannot give one (the test then skips).
    bool OpenWindow(DesktopWindowOptions o = {}) {
        window.reset();
        window = std::make_unique<DesktopWindow>(*runtime, o);
        return window->Open();
    }

    /// Polls until done() holds, for at most two seconds (X11 applies some changes asynchronously).
    template <class F>
    bool PollUntil(F done) {
        // 200 rounds of 10 ms make the two seconds. Events are polled before done() is asked, so a
        // condition that one poll satisfies returns without sleeping.
        for (int i = 0; i < 200; ++i) {
            window->PollEvents();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // The object lands in the current world, so call this after StartRuntime, and again after a
    // later one.
    AppWatcher& MakeWatcher() { return GameObject::Create("Watcher").AddComponent<AppWatcher>(); }

    testing::TempFolder profile;
    std::unique_ptr<Runtime> runtime;
    std::unique_ptr<DesktopWindow> window;
};

// A macro, not a function, since a skip returns from the function it stands in and has to leave
// the test body itself. The do/while makes it a single statement.
#define OPEN_OR_SKIP(...)                                                             \
    do {                                                                              \
        if (!OpenWindow(__VA_ARGS__)) VERDANT_SKIP_OUTSIDE_CI() << kNoWindow << SDL_GetError();    \
    } while (0)

TEST_F(DesktopWindowTest, OpensAt1280x720AndDrawsAFrame) {
    // A wrong size on purpose, so the matches below show that opening the window updated Screen.
    Screen::SetSize(1, 1);
    OPEN_OR_SKIP();
    EXPECT_EQ(window->windowWidth(), 1280);
    EXPECT_EQ(window->windowHeight(), 720);
    EXPECT_EQ(Screen::width(), window->drawableWidth());
    EXPECT_EQ(Screen::height(), window->drawableHeight());
    // Adding 0.5 before the cast rounds to nearest: a display scale of 1.5 gives 1920.5, cut to
    // 1920 pixels, and 96 * 1.5 = 144 dpi.
    EXPECT_EQ(window->drawableWidth(), static_cast<int>(1280 * window->displayScale() + 0.5f));
    EXPECT_FLOAT_EQ(Screen::dpi(), 96.0f * window->displayScale());
    EXPECT_TRUE(window->ShouldDraw());

    // The clear colour reaches the drawable (read back before the swap hands the buffer over).
    window->Clear(1.0f, 0.5f, 0.0f);
    using ReadPixels = void (*)(int, int, int, int, unsigned int, unsigned int, void*);
    // The GL entry point is fetched at run time, so the test needs neither a GL header nor linking
    // to GL; that is also why the two enum values below are spelled as numbers.
    auto readPixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    ASSERT_NE(readPixels, nullptr);
    unsigned char rgba[4] = {};
    readPixels(640, 360, 1, 1, 0x1908 /* GL_RGBA */, 0x1401 /* GL_UNSIGNED_BYTE */, rgba);
    EXPECT_EQ(rgba[0], 255);
    // 0.5 * 255 is 127.5, which may be stored as 127 or 128.
    EXPECT_NEAR(rgba[1], 128, 1);
    EXPECT_EQ(rgba[2], 0);
    window->Swap();
}

TEST_F(DesktopWindowTest, ResizeReachesScreenAndTheNextRunOpensAtThatSize) {
    OPEN_OR_SKIP();
    window->SetSize(800, 600);
    ASSERT_TRUE(PollUntil([] { return Screen::width() == 800 && Screen::height() == 600; }))
        << "Screen reads " << Screen::width() << "x" << Screen::height();
    EXPECT_EQ(window->windowWidth(), 800);
    runtime->Step();  // the frame's end writes the store
    EXPECT_EQ(StoredInt(profile.Path(), DesktopWindow::kWidthKey), 800);
    EXPECT_EQ(StoredInt(profile.Path(), DesktopWindow::kHeightKey), 600);

    window->Close();
    runtime->Quit();
    StartRuntime();  // the next run of the game on the same profile
    OPEN_OR_SKIP();
    EXPECT_EQ(window->windowWidth(), 800);
    EXPECT_EQ(window->windowHeight(), 600);
    EXPECT_EQ(Screen::width(), window->drawableWidth());
}

TEST_F(DesktopWindowTest, ARememberedSizeOutOfRangeFallsBackToTheDefault) {
    runtime->store().SetInt(DesktopWindow::kWidthKey, -5);
    runtime->store().SetInt(DesktopWindow::kHeightKey, 100000);
    runtime->store().SetInt(DesktopWindow::kXKey, -100000);  // a monitor no longer plugged in
    runtime->store().SetInt(DesktopWindow::kYKey, -100000);
    // Must exist before the window opens, since the warning is raised while the remembered size is
    // read.
    LogCapture log(true);
    OPEN_OR_SKIP();
    EXPECT_EQ(window->windowWidth(), 1280);
    EXPECT_EQ(window->windowHeight(), 720);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[DesktopWindow] Remembered window size"));
}

TEST_F(DesktopWindowTest, OpensWhereThePlayerLeftItUnlessNoDisplayShowsThatPlace) {
    SDL_Rect screen;
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0) << SDL_GetError();
    struct Case {
        const char* name;
        int x, y;
        int expectedX, expectedY;
    };
    // Expected positions are relative to the first display's bounds. A rejected place centres the
    // default 1280 x 720 window: on a 1920 x 1080 display at (0, 0) that is (320, 180).
    const Case cases[] = {
        {"on screen", screen.x + 100, screen.y + 60, screen.x + 100, screen.y + 60},
        {"on a monitor since unplugged", screen.x - 5000, screen.y + 60, screen.x + (screen.w - 1280) / 2,
         screen.y + (screen.h - 720) / 2},
        {"title bar above the top edge", screen.x + 100, screen.y - 400, screen.x + (screen.w - 1280) / 2,
         screen.y + (screen.h - 720) / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime->store().SetInt(DesktopWindow::kXKey, c.x);
        runtime->store().SetInt(DesktopWindow::kYKey, c.y);
        OPEN_OR_SKIP();
        int x = 0, y = 0;
        SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &x, &y);
        EXPECT_EQ(x, c.expectedX);
        EXPECT_EQ(y, c.expectedY);
        // Closed before the next round writes its position, so anything that closing saves is
        // overwritten by the next case instead of replacing it.
        window.reset();
    }
}

TEST_F(DesktopWindowTest, F11AndAltEnterToggleFullscreenWhichIsRemembered) {
    OPEN_OR_SKIP();
    Push(KeyDown(SDL_SCANCODE_F11, SDLK_F11));
    window->PollEvents();
    EXPECT_TRUE(window->fullscreen());
    // This one frame does two jobs: its end writes the fullscreen flag to disk, and it hands the
    // polled input to the game, so GetKeyDown below would see F11 had it been passed on.
    runtime->Step();
    EXPECT_EQ(StoredInt(profile.Path(), DesktopWindow::kFullscreenKey), 1);
    EXPECT_FALSE(runtime->world().GetOrAddService<InputSystem>().GetKeyDown(KeyCode::F11))
        << "a window command is not also a game key";

    window->Close();  // the windowed size stays the remembered one, not the screen's
    EXPECT_EQ(runtime->store().GetInt(DesktopWindow::kWidthKey), 1280);
    EXPECT_EQ(runtime->store().GetInt(DesktopWindow::kHeightKey), 720);
    OPEN_OR_SKIP();
    EXPECT_TRUE(window->fullscreen()) << "the next window opens fullscreen";

    Push(KeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT));
    window->PollEvents();
    EXPECT_FALSE(window->fullscreen());
    runtime->Step();
    EXPECT_FALSE(runtime->world().GetOrAddService<InputSystem>().GetKeyDown(KeyCode::Return))
        << "Alt+Enter must not also press a focused button";
    EXPECT_EQ(StoredInt(profile.Path(), DesktopWindow::kFullscreenKey), 0);
}

TEST_F(DesktopWindowTest, LosingFocusKeepsTheGameRunningSlowerAndReleasesKeys) {
    AppWatcher& watcher = MakeWatcher();
    OPEN_OR_SKIP();
    // Measured while focused, since the rate is not fixed here. The unfocused rate is the lower of
    // it and 20, so 60 drops to 20 while 15 would stay 15.
    int focusedRate = window->TargetFrameRate();
    Push(KeyDown(SDL_SCANCODE_W, SDLK_w));
    window->PollEvents();
    runtime->Step();
    InputSystem& input = runtime->world().GetOrAddService<InputSystem>();
    ASSERT_TRUE(input.GetKey(KeyCode::W));

    runtime->store().SetInt("coins", 5);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window->PollEvents();
    EXPECT_FALSE(window->focused());
    EXPECT_FALSE(Application::isFocused());
    EXPECT_EQ(watcher.focusCalls, std::vector<bool>{false});
    // No Step has run since the coins were set, so the end of a frame cannot have written them.
    EXPECT_EQ(StoredInt(profile.Path(), "coins"), 5) << "losing the focus saves";
    EXPECT_EQ(window->TargetFrameRate(), std::min(focusedRate, 20));
    EXPECT_TRUE(window->ShouldDraw()) << "still visible behind other windows";
    runtime->Step();
    EXPECT_FALSE(input.GetKey(KeyCode::W)) << "a key held when the focus went must not stay stuck";

    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window->PollEvents();
    EXPECT_TRUE(window->focused());
    EXPECT_TRUE(Application::isFocused());
    EXPECT_EQ(watcher.focusCalls, (std::vector<bool>{false, true}));
    EXPECT_EQ(window->TargetFrameRate(), focusedRate);
}

TEST_F(DesktopWindowTest, MusicIsSilencedOutOfFocusOnlyWhenThePlayerAskedForIt) {
    AudioSystem& audio = runtime->world().GetOrAddService<AudioSystem>();
    // 0.7 differs from the full volume of 1, so the last check can tell a restored volume from a
    // reset one.
    audio.SetGroupVolume(AudioGroup::Music, 0.7f);
    OPEN_OR_SKIP();

    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window->PollEvents();
    EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), 0.7f) << "off by default";
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window->PollEvents();

    // The option is changed with the window already open, so it has to be read when the focus is
    // lost, not just at opening.
    settings.SetInt(DesktopWindow::kMuteOnFocusLossKey, 1);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    window->PollEvents();
    EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), 0.0f);
    EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Sound), 1.0f) << "only the music";
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    window->PollEvents();
    EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Music), 0.7f);
}

TEST_F(DesktopWindowTest, BackgroundSavesInsideTheAnnouncementAndReturnReportsTheTimeAway) {
    AppWatcher& watcher = MakeWatcher();
    OPEN_OR_SKIP();
    runtime->Step();
    runtime->store().SetInt("coins", 9);

    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    // SDL_PushEvent calls event watches before it returns, so the pause and the save can happen
    // inside this call, without a poll.
    Push(e);
    // Before any poll: on a phone the app may be killed before the event is ever polled.
    EXPECT_EQ(watcher.pauses, 1);
    EXPECT_TRUE(Application::isPaused());
    EXPECT_EQ(StoredInt(profile.Path(), "coins"), 9);

    window->PollEvents();  // the same event, polled: already handled
    EXPECT_EQ(watcher.pauses, 1);
    EXPECT_TRUE(window->inBackground());
    EXPECT_FALSE(window->ShouldDraw());
    EXPECT_EQ(window->TargetFrameRate(), 5);

    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    window->PollEvents();
    EXPECT_EQ(watcher.resumes, 1);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_GE(Application::lastSecondsAway(), 0.0);
    EXPECT_LT(Application::lastSecondsAway(), 60.0);
    EXPECT_TRUE(window->TakeResumed());
    EXPECT_FALSE(window->TakeResumed()) << "reported once";
    EXPECT_TRUE(window->ShouldDraw());
}

TEST_F(DesktopWindowTest, HiddenWindowKeepsSimulatingWithoutDrawing) {
    OPEN_OR_SKIP();
    // Hidden through SDL itself, as a window manager's minimise would be.
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    SDL_HideWindow(sdlWindow);
    ASSERT_TRUE(PollUntil([&] { return !window->visible(); }));
    EXPECT_FALSE(window->ShouldDraw());
    EXPECT_EQ(window->TargetFrameRate(), 5);

    DesktopLoopOptions o;
    o.maxFrames = 2;
    double before = runtime->world().clock().unscaledTime;
    // With the window hidden the loop still steps the runtime: two frames are counted, none is
    // drawn, and the clock moves on.
    DesktopLoopResult r = RunDesktopLoop(*runtime, *window, nullptr, o);
    EXPECT_EQ(r.frames, 2);
    EXPECT_EQ(r.drawnFrames, 0);
    EXPECT_GT(runtime->world().clock().unscaledTime, before) << "the garden keeps growing";
}

TEST_F(DesktopWindowTest, LoopQuitsOnAPushedQuitEventAndRunsTheQuitCalls) {
    AppWatcher& watcher = MakeWatcher();
    OPEN_OR_SKIP();
    DesktopLoopOptions o;
    o.maxFrames = 3;
    DesktopLoopResult first = RunDesktopLoop(*runtime, *window, nullptr, o);
    EXPECT_EQ(first.frames, 3);
    EXPECT_EQ(first.drawnFrames, 3);
    EXPECT_EQ(watcher.quits, 1) << "running out of frames quits like closing the window";
    EXPECT_EQ(StoredInt(profile.Path(), "saved_at_quit"), 1);

    // The first runtime has already quit, so the second half needs a fresh one, with a new watcher
    // in its world.
    StartRuntime();
    AppWatcher& second = MakeWatcher();
    OPEN_OR_SKIP();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Queued before the loop starts; zero frames shows that events are polled and the quit is
    // honoured before the first frame.
    Push(quit);
    DesktopLoopResult r = RunDesktopLoop(*runtime, *window, nullptr, {});
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(second.quits, 1);
    EXPECT_TRUE(runtime->QuitRequested());
}

TEST_F(DesktopWindowTest, CtrlQAndAStopSignalEndTheLoop) {
    AppWatcher& watcher = MakeWatcher();
    OPEN_OR_SKIP();
    Push(KeyDown(SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL));
    DesktopLoopResult r = RunDesktopLoop(*runtime, *window, nullptr, {});
    EXPECT_EQ(r.frames, 0);
    EXPECT_EQ(watcher.quits, 1);

    StartRuntime();
    AppWatcher& second = MakeWatcher();
    OPEN_OR_SKIP();
    // volatile sig_atomic_t is the type a signal handler may write. Set to 1 up front, it shows
    // that the loop checks the flag before it steps a frame.
    volatile std::sig_atomic_t stop = 1;
    DesktopLoopOptions o;
    o.stopFlag = &stop;
    EXPECT_EQ(RunDesktopLoop(*runtime, *window, nullptr, o).frames, 0);
    EXPECT_EQ(second.quits, 1);
}

TEST_F(DesktopWindowTest, GameQuittingFromItsOwnCodeEndsTheLoop) {
    class QuitsOnThirdFrame : public Component {
    public:
        int updates = 0;
        void Update() override {
            // Asking to quit does not cut the frame short: the third frame still counts, and no
            // fourth begins.
            if (++updates == 3) Application::Quit();
        }
    };
    auto& quitter = GameObject::Create("Quitter").AddComponent<QuitsOnThirdFrame>();
    AppWatcher& watcher = MakeWatcher();
    OPEN_OR_SKIP();
    DesktopLoopResult r = RunDesktopLoop(*runtime, *window, nullptr, {});
    EXPECT_EQ(r.frames, 3);
    EXPECT_EQ(quitter.updates, 3);
    EXPECT_EQ(watcher.quits, 1);
}

TEST_F(DesktopWindowTest, F12SavesAScreenshotThroughTheRenderersWriter) {
    OPEN_OR_SKIP();
    std::vector<std::string> written;
    DesktopLoopOptions o;
    o.maxFrames = 1;
    o.screenshotFolder = profile / "screenshots";
    // Takes the place of the renderer's writer and records the path without making a file, so the
    // folder found at the end was made by the loop.
    o.saveScreenshot = [&](const std::string& path) {
        written.push_back(path);
        return true;
    };
    Push(KeyDown(SDL_SCANCODE_F12, SDLK_F12));
    DesktopLoopResult r = RunDesktopLoop(*runtime, *window, nullptr, o);
    EXPECT_EQ(r.screenshots, 1);
    ASSERT_EQ(written.size(), 1u);
    // rfind with start 0 can match only at the beginning, which makes this a prefix test; the rest
    // of the name is left open.
    EXPECT_EQ(written[0].rfind(profile / "screenshots/verdant-", 0), 0u) << written[0];
    EXPECT_TRUE(std::filesystem::is_directory(profile / "screenshots"));
}

TEST_F(DesktopWindowTest, TouchModeTurnsTheMouseIntoAFinger) {
    DesktopWindowOptions o;
    o.touchMode = true;
    OPEN_OR_SKIP(o);
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.x = 100;
    press.button.y = 100;
    Push(press);
    window->PollEvents();
    runtime->Step();
    InputSystem& input = runtime->world().GetOrAddService<InputSystem>();
    ASSERT_EQ(input.touches().size(), 1u);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    // The press is turned into a finger rather than copied: the mouse button stays up, so the game
    // does not see one press twice.
    EXPECT_FALSE(input.deviceMouse().buttons[0].held);
}

TEST_F(DesktopWindowTest, ControllerPluggedInDrivesMovementAndJump) {
    OPEN_OR_SKIP();
    // A virtual controller goes through SDL's normal device events, so no hardware is needed. A
    // refusal skips the test, since SDL can be built without this support.
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    if (device < 0) GTEST_SKIP() << "No virtual controller here: " << SDL_GetError();
    ASSERT_TRUE(PollUntil([] { return SDL_NumJoysticks() > 0; }));
    window->PollEvents();  // the device-added event opens it
    // SDL finds a joystick by instance id just while it is open, so a non-null result proves that
    // the window opened it. The test borrows the pointer and does not close it.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr) << "the window opened the controller as it was plugged in";

    // SDL's vertical stick axis runs downward, from -32768 at the top to 32767, while the game's
    // Vertical axis is positive upward, hence the expected 1.0.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    InputSystem& input = runtime->world().GetOrAddService<InputSystem>();
    // Waits for both the axis and the button event, as stepping after the first could miss the
    // other.
    ASSERT_TRUE(PollUntil([&] { return input.PendingEventCount() >= 2; }));
    runtime->Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 1.0f);
    EXPECT_TRUE(input.GetButtonDown("Jump"));

    // Detached with the stick still up and A still held, so the releases have to come from the
    // unplugging itself.
    SDL_JoystickDetachVirtual(device);
    ASSERT_TRUE(PollUntil([&] { return input.PendingEventCount() > 0; }));
    runtime->Step();
    EXPECT_FLOAT_EQ(input.GetAxisRaw("Vertical"), 0.0f) << "an unplugged controller lets go";
    EXPECT_FALSE(input.GetButton("Jump"));
}

}  // namespace
}  // namespace verdant
