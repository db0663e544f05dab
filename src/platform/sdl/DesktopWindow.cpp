/*
 * Owns the SDL window, its OpenGL context and the game controllers, and turns SDL's events into
 * window state, runtime calls and game input. Open builds these in order, and Close can also clean
 * up after an Open that failed halfway. Each frame the loop calls PollEvents, which drains the
 * queue through Handle and then rereads size and visibility; after that the loop reads the
 * resulting flags and takes the one-shot ones. Geometry and the mute setting go through the
 * runtime's settings store, so the Runtime must outlive the window.
 */
#include "platform/sdl/DesktopWindow.h"

#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/runtime/Runtime.h"
#include "platform/sdl/FramePacing.h"
#include "platform/sdl/impl/SdlEventTranslation.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace verdant {

namespace {

// Limits for every size this class asks for, whether it comes from the options, the settings store
// or SetSize; the minimums are also given to SDL for resizing by hand.
constexpr int kMinimumWidth = 320;
constexpr int kMinimumHeight = 240;
constexpr int kLargestSide = 16384;
// The part of a window's top edge a display must show for a remembered position to be kept:
// enough of the title bar to grab it.
constexpr int kGrabStripHeight = 32;
constexpr int kGrabStripMinimumWidth = 64;

// What the clear colour needs from GL, fetched through SDL so this module does not link GL.
using GlViewportFn = void (*)(int, int, int, int);
using GlClearColorFn = void (*)(float, float, float, float);
using GlClearFn = void (*)(unsigned int);
using GlGetStringFn = const unsigned char* (*)(unsigned int);
constexpr unsigned int kGlColorBufferBit = 0x00004000;
constexpr unsigned int kGlVersion = 0x1F02;

// Copied at once, because a later failing SDL call overwrites SDL's error text.
std::string SdlError() { return SDL_GetError(); }

// Tests the top strip of a window at (x, y) against each display. On a 1920 wide display at the
// origin, a 1280 wide window at x = 1800 shows 120 columns and passes; at x = 1900 it shows 20,
// less than 64, and fails. A display whose bounds cannot be read is skipped.
bool SomeDisplayShowsTopOf(int x, int y, int width) {
    SDL_Rect strip{x, y, width, kGrabStripHeight};
    int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i) {
        SDL_Rect bounds, overlap;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (SDL_IntersectRect(&strip, &bounds, &overlap) && overlap.w >= kGrabStripMinimumWidth) return true;
    }
    return false;
}

void StoreIntIfChanged(SettingsStore& store, const char* key, int value) {
    // The default given to GetInt is chosen to differ from value (1 for 0, else 0), so a key that
    // holds another type compares unequal and is rewritten. Equal values are not set again, so
    // repeated window events leave the store alone.
    if (store.HasKey(key) && store.GetInt(key, value == 0 ? 1 : 0) == value) return;
    store.SetInt(key, value);
}

}  // namespace

// The SDL handles live here behind the public class. A null window means closed, and a closed
// window can be opened again.
struct DesktopWindow::Impl {
    Impl(Runtime& runtime, DesktopWindowOptions options) : rt(runtime), opts(std::move(options)) {
        geometry.touchMode = opts.touchMode;
    }

    Runtime& rt;
    DesktopWindowOptions opts;
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    // Set when the controller subsystem came up, so Close quits it once for each successful start.
    bool controllersStarted = false;
    bool watching = false;
    std::vector<SDL_GameController*> controllers;

    bool focused = true;
    bool visible = true;
    bool isFullscreen = false;
    bool closeRequested = false;
    bool screenshotRequested = false;
    // True when the swap itself waits for the display; false leaves the frame rate to the pacer
    // alone.
    bool swapWaits = false;
    bool background = false;
    bool resumed = false;
    PaceClock::time_point backgroundSince;
    // Holds the volume to put back while the music is muted; empty means this window has not muted
    // it.
    std::optional<float> musicVolumeBeforeMute;
    // In Hz; 0 when the display does not tell.
    int refreshRate = 0;
    float scale = 1.0f;
    SdlEventContext geometry;
    std::vector<InputEvent> scratch;

    GlViewportFn glViewport = nullptr;
    GlClearColorFn glClearColor = nullptr;
    GlClearFn glClear = nullptr;

    // ---- opening and closing ----

    static void SetHints() {
        // The game keeps running (and growing) behind other windows, fullscreen or not.
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        // The game's main installs its own SIGINT / SIGTERM handling (a flag the loop reads).
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // Controller A is the bottom face button on every pad, whatever its label says.
        SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
        // Touch mode makes its own finger from the mouse; SDL's would come twice.
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    }

    // Without a display SDL falls back to drivers that draw nowhere; a player would get a game
    // running invisibly. Those only count when asked for by name (SDL_VIDEODRIVER).
    static bool RealDisplay() {
        const char* driver = SDL_GetCurrentVideoDriver();
        bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // SDL_GetHint also reads the environment variable of the same name, so either way of
        // asking counts.
        if (!invisible || (asked && *asked)) return true;
        SDL_SetError("only SDL's %s video driver is available", driver);
        Log::Error(std::string("[DesktopWindow] No display to open a window on (SDL found only its ") + driver +
                   " driver; set SDL_VIDEODRIVER=" + driver + " to run without a display).");
        return false;
    }

    // Must run before SDL_CreateWindow, because SDL picks the window's pixel format from these
    // attributes; the version and profile take effect when the context is made.
    static void SetContextAttributes() {
#if defined(__ANDROID__)
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    }

    struct Placement {
        int x = SDL_WINDOWPOS_CENTERED;
        int y = SDL_WINDOWPOS_CENTERED;
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
    };

    Placement RememberedPlacement() {
        Placement p;
        // Clamped first, so the size from the options is a valid fallback for a remembered one.
        // Without rememberGeometry the placement ends here, centred and windowed.
        p.width = std::clamp(opts.width, kMinimumWidth, kLargestSide);
        p.height = std::clamp(opts.height, kMinimumHeight, kLargestSide);
        if (!opts.rememberGeometry) return p;
        SettingsStore& store = rt.store();
        int w = store.GetInt(kWidthKey, p.width);
        int h = store.GetInt(kHeightKey, p.height);
        // One bad side drops both, so a stored width is not paired with a height from the options.
        if (w < kMinimumWidth || h < kMinimumHeight || w > kLargestSide || h > kLargestSide) {
            Log::Warning("[DesktopWindow] Remembered window size " + std::to_string(w) + "x" + std::to_string(h) +
                         " is out of range; using " + std::to_string(p.width) + "x" + std::to_string(p.height));
        } else {
            p.width = w;
            p.height = h;
        }
        // A window larger than the screen it opens on would hide its own title bar.
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // The minimum is applied last and wins: a remembered 2560x1400 on a usable 1920x1040
            // becomes 1920x1040, while a usable width of 300 still gives 320.
            p.width = std::max(kMinimumWidth, std::min(p.width, usable.w));
            p.height = std::max(kMinimumHeight, std::min(p.height, usable.h));
        }
        if (store.HasKey(kXKey) && store.HasKey(kYKey)) {
            int x = store.GetInt(kXKey, 0);
            int y = store.GetInt(kYKey, 0);
            if (SomeDisplayShowsTopOf(x, y, p.width)) {
                p.x = x;
                p.y = y;
            } else {
                Log::Debug("[DesktopWindow] No display shows the remembered window position; centring it.");
            }
        }
        p.fullscreen = store.GetInt(kFullscreenKey, 0) != 0;
        return p;
    }

    bool Open() {
        if (window) return true;
        SetHints();
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Log::Error("[DesktopWindow] No display to open a window on: " + SdlError());
            return false;
        }
        if (!RealDisplay()) {
            // From here on a failure goes through Close, which releases whatever window, context
            // and controller subsystem exist so far.
            Close();
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            controllersStarted = true;
        } else {
            Log::Warning("[DesktopWindow] Game controllers are unavailable: " + SdlError());
        }
        SetContextAttributes();
        // Held for the process's life, like the video system itself: GL drivers do not all take
        // being unloaded and loaded again (Mesa's leaves its allocations behind), and the game has
        // one window until it exits.
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            Log::Error("[DesktopWindow] No OpenGL library: " + SdlError());
            Close();
            return false;
        }

        Placement p = RememberedPlacement();
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#if defined(__ANDROID__)
        p.fullscreen = true;  // a phone's app always fills the screen
#endif
        // The windowed size is still passed to SDL_CreateWindow, so there is one to return to when
        // fullscreen ends.
        if (p.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window = SDL_CreateWindow(opts.title.c_str(), p.x, p.y, p.width, p.height, flags);
        if (!window) {
            Log::Error("[DesktopWindow] Could not open the window: " + SdlError());
            Close();
            return false;
        }
        isFullscreen = p.fullscreen;
        SDL_SetWindowMinimumSize(window, kMinimumWidth, kMinimumHeight);
        gl = SDL_GL_CreateContext(window);
        if (!gl) {
            Log::Error("[DesktopWindow] Could not make an OpenGL context: " + SdlError());
            Close();
            return false;
        }
        SDL_GL_MakeCurrent(window, gl);
        // The interval belongs to the current context, so this has to follow SDL_GL_MakeCurrent.
        // The result is false when the options turn vsync off or the driver refuses it.
        swapWaits = opts.vsync && SDL_GL_SetSwapInterval(1) == 0;
        if (!swapWaits) {
            // Common on virtual and software displays; the pacer keeps the frame rate on its own.
            if (opts.vsync) Log::Debug("[DesktopWindow] No vsync (" + SdlError() + "); the frame cap paces alone.");
            SDL_GL_SetSwapInterval(0);
        }
        // Looked up with the context current, as some platforms return pointers that belong to one
        // context. A function that is not found stays null, and Clear then does nothing.
        glViewport = reinterpret_cast<GlViewportFn>(SDL_GL_GetProcAddress("glViewport"));
        glClearColor = reinterpret_cast<GlClearColorFn>(SDL_GL_GetProcAddress("glClearColor"));
        glClear = reinterpret_cast<GlClearFn>(SDL_GL_GetProcAddress("glClear"));

        // Resets what an earlier window left behind, so a reopened one does not ask to close at
        // once.
        focused = true;
        visible = true;
        closeRequested = false;
        RefreshDisplayRate();
        RefreshGeometry();
        SDL_AddEventWatch(&Impl::Watch, this);
        watching = true;

        auto glGetString = reinterpret_cast<GlGetStringFn>(SDL_GL_GetProcAddress("glGetString"));
        const unsigned char* version = glGetString ? glGetString(kGlVersion) : nullptr;
        std::string versionText = version ? reinterpret_cast<const char*>(version) : "(version unknown)";
        Log::Debug("[DesktopWindow] Opened " + std::to_string(geometry.windowWidth) + "x" +
                   std::to_string(geometry.windowHeight) + " points (" + std::to_string(geometry.drawableWidth) +
                   "x" + std::to_string(geometry.drawableHeight) + " pixels), OpenGL " + versionText +
                   (swapWaits ? ", vsync" : ", no vsync") + ", display " + std::to_string(refreshRate) + " Hz");
        return true;
    }

    // Also serves as the cleanup of a failed Open and runs again from the destructor, so each step
    // tests or resets what it releases.
    void Close() {
        if (watching) {
            // Removed first, so events posted during the teardown no longer reach this object
            // through the watch.
            SDL_DelEventWatch(&Impl::Watch, this);
            watching = false;
        }
        // Reads the size, position and flags of the live window, so it has to run before the
        // destroy.
        if (window) RememberGeometry();
        // Closing while unfocused would otherwise leave the music group at volume 0.
        RestoreMusic();
        for (SDL_GameController* c : controllers) SDL_GameControllerClose(c);
        controllers.clear();
        if (gl) {
            SDL_GL_DeleteContext(gl);
            gl = nullptr;
        }
        if (window) {
            SDL_DestroyWindow(window);
            window = nullptr;
            // What this window left in the queue is not news for a window opened later.
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        }
        // SDL's video and the GL driver stay loaded for the rest of the process (see Open).
        if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        controllersStarted = false;
        glViewport = nullptr;
        glClearColor = nullptr;
        glClear = nullptr;
    }

    // ---- geometry ----

    void RefreshGeometry() {
        if (!window) return;
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // Sizes are kept at 1 or more, so the division for the scale below is defined.
        geometry.windowWidth = std::max(1, ww);
        geometry.windowHeight = std::max(1, wh);
        geometry.drawableWidth = std::max(1, dw);
        geometry.drawableHeight = std::max(1, dh);
#if defined(__ANDROID__)
        // Phones report pixels for both sizes; the density comes from the display (160 dpi = 1).
        float ddpi = 0.0f;
        // A display of 480 dpi gives a scale of 3; a density that cannot be read counts as 1.
        scale = SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f
                    ? ddpi / 160.0f
                    : 1.0f;
#else
        // Pixels per window point: 2560 pixels over 1280 points gives 2, and so a Screen dpi of
        // 192.
        scale = static_cast<float>(geometry.drawableWidth) / static_cast<float>(geometry.windowWidth);
#endif
        Screen::SetSize(geometry.drawableWidth, geometry.drawableHeight);
        Screen::SetDpi(96.0f * scale);
    }

    void RefreshDisplayRate() {
        SDL_DisplayMode mode;
        // The index is negative when SDL cannot tell, and the next line then falls back to display
        // 0.
        int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
        refreshRate = SDL_GetCurrentDisplayMode(std::max(0, display), &mode) == 0 ? mode.refresh_rate : 0;
    }

    void RememberGeometry() {
        if (!opts.rememberGeometry || !window) return;
        SettingsStore& store = rt.store();
#if !defined(__ANDROID__)
        // Stored before the early return below, so the fullscreen choice is kept even when the
        // size is not.
        StoreIntIfChanged(store, kFullscreenKey, isFullscreen ? 1 : 0);
#endif
        // Only a plain window's size is the player's choice; fullscreen and maximised ones follow the screen.
        Uint32 flags = SDL_GetWindowFlags(window);
        // SDL_WINDOW_FULLSCREEN is one of the bits of SDL_WINDOW_FULLSCREEN_DESKTOP, so this test
        // also catches the mode SetFullscreen uses.
        if (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
        int w = 0, h = 0, x = 0, y = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GetWindowPosition(window, &x, &y);
        StoreIntIfChanged(store, kWidthKey, w);
        StoreIntIfChanged(store, kHeightKey, h);
        StoreIntIfChanged(store, kXKey, x);
        StoreIntIfChanged(store, kYKey, y);
    }

    void SetFullscreen(bool on) {
#if defined(__ANDROID__)
        (void)on;
#else
        if (!window || on == isFullscreen) return;
        if (on) RememberGeometry();  // the windowed geometry, before the screen takes it over
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Warning("[DesktopWindow] Could not switch fullscreen: " + SdlError());
            return;
        }
        // Updated before the second RememberGeometry, which stores this flag. On the way into
        // fullscreen that call then stops at the window flags, so the windowed size saved above
        // survives.
        isFullscreen = on;
        RememberGeometry();
        RefreshGeometry();
#endif
    }

    // ---- focus, background, music ----

    void SetFocused(bool f) {
        // A repeated focus event stops here, so the music and Runtime::Focus see each change once.
        if (f == focused) return;
        focused = f;
        if (!f) {
            MuteMusicIfAsked();
        } else {
            RestoreMusic();
        }
        rt.Focus(f);
    }

    void MuteMusicIfAsked() {
        // A held volume means the music is muted already; reading it again would save the 0 as the
        // volume to restore. Muting is off unless the store holds a non-zero value.
        if (musicVolumeBeforeMute || rt.store().GetInt(kMuteOnFocusLossKey, 0) == 0) return;
        AudioSystem* audio = rt.world().FindService<AudioSystem>();
        if (!audio) return;
        // Saved before the mute: a volume of 0.7 is kept here, the group goes to 0, and
        // RestoreMusic sets 0.7 again.
        musicVolumeBeforeMute = audio->groupVolume(AudioGroup::Music);
        audio->SetGroupVolume(AudioGroup::Music, 0.0f);
    }

    void RestoreMusic() {
        if (!musicVolumeBeforeMute) return;
        if (AudioSystem* audio = rt.world().FindService<AudioSystem>()) {
            audio->SetGroupVolume(AudioGroup::Music, *musicVolumeBeforeMute);
        }
        // Cleared even when no AudioSystem was found, so a later mute starts afresh.
        musicVolumeBeforeMute.reset();
    }

    void EnterBackground() {
        // The watch and the queued event both lead here; a second pass would restart
        // backgroundSince and pause the game twice.
        if (background) return;
        background = true;
        backgroundSince = PaceClock::now();
        rt.Pause(true);  // saves the settings: the OS may end the app without another word
    }

    void ReturnFromBackground() {
        // Without a matching EnterBackground there is no start time to measure from and no pause
        // to end.
        if (!background) return;
        background = false;
        // Makes the loop run its next frame at nominal length: 90 seconds away reach the game
        // through Resume, not as one 90 second frame.
        resumed = true;
        double away = std::chrono::duration<double>(PaceClock::now() - backgroundSince).count();
        rt.Resume(away);
    }

    // SDL calls watches as events are posted, on the thread that posts them; on a phone that is the
    // system's thread, before the app is suspended (and maybe killed) - the last moment to save.
    static int SDLCALL Watch(void* self, SDL_Event* e) {
        Impl& impl = *static_cast<Impl*>(self);
        // These two events cannot wait until Poll drains the queue; the others are left to Handle.
        if (e->type == SDL_APP_WILLENTERBACKGROUND) {
            impl.EnterBackground();
        } else if (e->type == SDL_APP_TERMINATING) {
            // Saves without the quit calls, which the loop makes once it sees closeRequested.
            impl.rt.store().Flush();
        }
        // SDL ignores the return value of a watch, so this drops no event.
        return 0;
    }

    // ---- events ----

    void OpenController(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        // An added event carries a device index, a removed one an instance id. Indices shift as
        // devices come and go, so the id is what identifies an open controller.
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        // A controller that is open already is left alone, so the list holds one handle for each
        // device.
        for (SDL_GameController* c : controllers) {
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
        }
        SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
        if (!c) {
            Log::Warning("[DesktopWindow] Could not open a game controller: " + SdlError());
            return;
        }
        controllers.push_back(c);
        const char* name = SDL_GameControllerName(c);
        Log::Debug(std::string("[DesktopWindow] Game controller connected: ") + (name ? name : "unnamed"));
    }

    void CloseController(SDL_JoystickID id) {
        auto it = std::find_if(controllers.begin(), controllers.end(), [id](SDL_GameController* c) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id;
        });
        if (it == controllers.end()) return;
        SDL_GameControllerClose(*it);
        controllers.erase(it);
        Log::Debug("[DesktopWindow] Game controller disconnected.");
    }

    // True when the event was a window command (its key then stays away from the game, so that
    // Alt+Enter does not also press a focused button).
    bool Command(const SDL_Event& e) {
        // Quit and screenshot just raise flags for the loop to act on after polling, while
        // fullscreen switches at once.
        switch (WindowCommandFor(e)) {
            case SdlWindowCommand::ToggleFullscreen: SetFullscreen(!isFullscreen); return true;
            case SdlWindowCommand::Quit: closeRequested = true; return true;
            case SdlWindowCommand::Screenshot: screenshotRequested = true; return true;
            case SdlWindowCommand::None: return false;
        }
        return false;
    }

    void WindowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
            case SDL_WINDOWEVENT_CLOSE: closeRequested = true; break;
            // Sent for resizes by the player and by the program alike, so both are remembered.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                RefreshGeometry();
                RememberGeometry();
                break;
            case SDL_WINDOWEVENT_MOVED:
                RememberGeometry();
                RefreshDisplayRate();
                break;
            case SDL_WINDOWEVENT_DISPLAY_CHANGED: RefreshDisplayRate(); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocused(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: SetFocused(false); break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: visible = false; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: visible = true; break;
            default: break;
        }
    }

    // Handles the window's side of an event first, then offers the same event to the input
    // translation. A window command returns early and skips that second part.
    void Handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_QUIT:
            // Just asks: the loop ends after this poll and then makes the quit calls.
            case SDL_APP_TERMINATING: closeRequested = true; break;
            case SDL_APP_WILLENTERBACKGROUND: EnterBackground(); break;  // already done by the watch
            case SDL_APP_DIDENTERFOREGROUND: ReturnFromBackground(); break;
            case SDL_WINDOWEVENT: WindowEvent(e.window); break;
            case SDL_KEYDOWN:
                if (Command(e)) return;
                break;
            case SDL_CONTROLLERDEVICEADDED: OpenController(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: CloseController(e.cdevice.which); break;
            default: break;
        }
        scratch.clear();
        if (TranslateSdlEvent(e, geometry, scratch) == 0) return;
        InputSystem& input = rt.world().GetOrAddService<InputSystem>();
        for (const InputEvent& ie : scratch) input.Queue(ie);
    }

    void Poll() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) Handle(e);
        if (!window) return;
        // Also done without a size event, so a change that was not announced is seen by the next
        // frame.
        RefreshGeometry();
        // Window managers do not all send the events; the flags always tell.
        Uint32 flags = SDL_GetWindowFlags(window);
        visible = (flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
    }
};

DesktopWindow::DesktopWindow(Runtime& runtime, DesktopWindowOptions options)
    : impl(std::make_unique<Impl>(runtime, std::move(options))) {}

// Close saves the geometry and restores the music through the Runtime reference, which must still
// be valid here.
DesktopWindow::~DesktopWindow() { impl->Close(); }

bool DesktopWindow::Open() { return impl->Open(); }
void DesktopWindow::Close() { impl->Close(); }
bool DesktopWindow::isOpen() const { return impl->window != nullptr; }
void DesktopWindow::PollEvents() { impl->Poll(); }
bool DesktopWindow::closeRequested() const { return impl->closeRequested; }
// A minimised or hidden window still gets world frames; they are just not drawn.
bool DesktopWindow::ShouldDraw() const { return impl->window && impl->visible && !impl->background; }
bool DesktopWindow::inBackground() const { return impl->background; }

// Reads and clears in one step, so each return is reported once.
bool DesktopWindow::TakeResumed() { return std::exchange(impl->resumed, false); }
bool DesktopWindow::TakeScreenshotRequest() { return std::exchange(impl->screenshotRequested, false); }

void DesktopWindow::Clear(float r, float g, float b) {
    // Needs all three GL functions; if one was not found, the frame is left uncleared.
    if (!impl->window || !impl->glClear || !impl->glClearColor || !impl->glViewport) return;
    impl->glViewport(0, 0, impl->geometry.drawableWidth, impl->geometry.drawableHeight);
    impl->glClearColor(r, g, b, 1.0f);
    impl->glClear(kGlColorBufferBit);
}

void DesktopWindow::Swap() {
    if (impl->window) SDL_GL_SwapWindow(impl->window);
}

int DesktopWindow::TargetFrameRate() const {
    FrameRateState s;
    s.focused = impl->focused;
    s.visible = impl->visible && !impl->background;
    s.displayRate = impl->refreshRate;
    s.cap = impl->opts.frameCap;
    // Qualified, because the member of the same name hides the free function here.
    return verdant::TargetFrameRate(s);
}

int DesktopWindow::displayRate() const { return impl->refreshRate; }
bool DesktopWindow::vsync() const { return impl->swapWaits; }
void DesktopWindow::SetFullscreen(bool on) { impl->SetFullscreen(on); }
bool DesktopWindow::fullscreen() const { return impl->isFullscreen; }

void DesktopWindow::SetSize(int width, int height) {
    // Fullscreen follows the display, so a size request is dropped rather than kept for later.
    // Otherwise a request for 200 x 100 gives 320 x 240.
    if (!impl->window || impl->isFullscreen) return;
    SDL_SetWindowSize(impl->window, std::clamp(width, kMinimumWidth, kLargestSide),
                      std::clamp(height, kMinimumHeight, kLargestSide));
    impl->RefreshGeometry();
    impl->RememberGeometry();
}

bool DesktopWindow::focused() const { return impl->focused; }
bool DesktopWindow::visible() const { return impl->visible; }
int DesktopWindow::windowWidth() const { return impl->geometry.windowWidth; }
int DesktopWindow::windowHeight() const { return impl->geometry.windowHeight; }
int DesktopWindow::drawableWidth() const { return impl->geometry.drawableWidth; }
int DesktopWindow::drawableHeight() const { return impl->geometry.drawableHeight; }
float DesktopWindow::displayScale() const { return impl->scale; }

}  // namespace verdant
