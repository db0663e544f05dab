// src/platform/sdl/DesktopWindow.h
// The game's window on SDL2: an OpenGL 3.3 core context (GLES 3.0 on Android), the player's input,
// and the application's life as the window sees it.
//
//  - Size: 1280 x 720 points unless the settings store remembers the player's last windowed size,
//    position and fullscreen state (a remembered position no display shows any more is dropped).
//    High-DPI aware: the drawable is measured in pixels and handed to Screen, and the display scale
//    (pixels per point) becomes Screen::dpi() = 96 x scale, which the UI scales its layout by.
//  - F11 and Alt+Enter switch between a window and desktop fullscreen; Ctrl+Q and closing the window
//    ask the loop to stop; F12 asks for a screenshot.
//  - Focus: losing it tells the runtime (which saves the settings) and, when the player asked for it
//    ("mute_on_focus_loss" = 1), silences the music until the focus comes back. The game keeps
//    running behind other windows at a lower frame rate, and minimised at a trickle without drawing.
//  - Phones: the OS may kill a backgrounded app without another word, so the pause (which saves) runs
//    inside the event that announces the background, not a frame later; on return the runtime hears
//    how long the app was away (steady clock).
//  - Input: every SDL event goes through the pure translation of impl/SdlEventTranslation.h into the
//    world's InputSystem; game controllers are opened as they are plugged in.
//
//   DesktopWindow window(runtime);
//   if (!window.Open()) return 1;   // no display: logged
//   RunDesktopLoop(runtime, window, renderer.get(), {});
//
// The runtime must outlive the window. One window per process.
#pragma once

#include <memory>
#include <string>

namespace verdant {

class Runtime;

/// How a window opens.
struct DesktopWindowOptions {
    std::string title = "Verdant";   ///< the title bar text
    int width = 1280;                ///< windowed size in points when nothing is remembered
    int height = 720;                ///< windowed size in points when nothing is remembered
    bool touchMode = false;          ///< the mouse acts as a finger (--touch)
    bool rememberGeometry = true;    ///< read and write size, position and fullscreen in the store
    bool vsync = true;               ///< wait for the display's refresh on swap (falls back to off)
    int frameCap = 0;                ///< highest frame rate while focused; 0: the display's rate (or 60)
};

/// The desktop game's window, GL context and input source.
class DesktopWindow {
public:
    /// Store keys of the remembered geometry (ints; points, top-left of the window's client area).
    static constexpr const char* kWidthKey = "window_width";
    static constexpr const char* kHeightKey = "window_height";
    static constexpr const char* kXKey = "window_x";
    static constexpr const char* kYKey = "window_y";
    static constexpr const char* kFullscreenKey = "window_fullscreen";
    /// Store key of the player's choice to silence the music while the window is in the background (int 0/1).
    static constexpr const char* kMuteOnFocusLossKey = "mute_on_focus_loss";

    /// A window for runtime, not yet open.
    explicit DesktopWindow(Runtime& runtime, DesktopWindowOptions options = {});
    /// Remembers the geometry and closes the window.
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    /// Starts SDL's video, opens the window with its GL context (current on this thread) and sets
    /// Screen; false, with an error logged, when there is no display or no suitable GL.
    bool Open();
    /// Remembers the geometry, closes the window and lets SDL's video go (also done by the destructor).
    void Close();
    /// True between a successful Open and Close.
    bool isOpen() const;

    /// Handles every waiting event: input to the world's InputSystem, focus, size, fullscreen and the
    /// other window commands, background and return. Call once per loop turn, before the frame.
    void PollEvents();
    /// True once the player closed the window, pressed Ctrl+Q, or SDL was told to quit.
    bool closeRequested() const;
    /// True when a frame should be drawn: open, not minimised or hidden, not in the background.
    bool ShouldDraw() const;
    /// True while the app is in a phone's background (no frames should run).
    bool inBackground() const;
    /// True once after the app came back from the background (the loop restarts its frame clock).
    bool TakeResumed();
    /// True once after the player asked for a screenshot.
    bool TakeScreenshotRequest();

    /// Fills the drawable with one colour (what is shown before a renderer exists).
    void Clear(float r, float g, float b);
    /// Shows the drawn frame.
    void Swap();

    /// The frame rate the loop should run at in the window's current state (see FramePacing.h).
    int TargetFrameRate() const;
    /// The display's refresh rate in Hz (0 when it does not say).
    int displayRate() const;
    /// True when swaps wait for the display's refresh.
    bool vsync() const;

    /// Switches between windowed and desktop fullscreen (remembered).
    void SetFullscreen(bool fullscreen);
    /// True in fullscreen.
    bool fullscreen() const;
    /// Resizes the window to width x height points (when windowed).
    void SetSize(int width, int height);
    /// True while the window has the keyboard focus.
    bool focused() const;
    /// True while the window is neither minimised nor hidden.
    bool visible() const;
    /// Window size in points.
    int windowWidth() const;
    /// Window size in points.
    int windowHeight() const;
    /// Drawable size in pixels.
    int drawableWidth() const;
    /// Drawable size in pixels.
    int drawableHeight() const;
    /// Pixels per point of the display the window is on (1 on most desktops, 2 on a high-DPI one).
    float displayScale() const;

private:
    struct Impl;  // SDL's handles and the window's state
    std::unique_ptr<Impl> impl;
};

}  // namespace verdant
