// src/content/WindowFocus.h
// Keeps an open window readable and closable. While a window of the game screen is open, the
// first-run guide's hint moves up into the top bar and draws over the windows (the window's own
// text is never under it, and the hint still says what to do in the window), and the skip button
// steps aside; a short message (a refusal) shows in the top bar too, off the window's title. While a full-screen view is open (the wardrobe), the guide and the top bar's
// overlays (the ad button) are hidden altogether. A garden question left open (the missing
// tool, the plot's price) gives way when the player opens another window. Escape closes the window on top, through its
// own close button; with nothing open it opens the settings.
//
//   WindowFocus::Build({.controls = screen.controls, .guide = &tutorial, .fullViews = {wardrobe}});
#pragma once

#include "platform/core/Engine.h"

#include <vector>

namespace verdant {

class GameScreenControls;
class TutorialManager;

namespace WindowFocus {

/// What the focus keeper looks after.
struct Options {
    GameScreenControls* controls = nullptr;   ///< the game screen's windows
    TutorialManager* guide = nullptr;         ///< the first-run guide, whose hints and skip button move
    std::vector<GameObject*> fullViews;       ///< full-screen views, open while active (the wardrobe)
    std::vector<GameObject*> overlays;        ///< canvases hidden while a full-screen view is open
    std::vector<GameObject*> sidePanels;      ///< panels beside the view that Escape closes too (the decoration editor)
    std::vector<GameObject*> questions;       ///< the garden's questions, closed when another window opens after them
    GameObject* settingsButton = nullptr;     ///< pressed by Escape when nothing is open
    GameObject* notice = nullptr;             ///< the message strip, moved into the top bar over a window's title
};

/// Where a hint sits: under the top bar normally, in the top bar over the windows while one is open.
constexpr float kHintTop = -96.0f;
constexpr float kHintDockedTop = -4.0f;
/// Where the message strip sits while a window is open: in the top bar.
constexpr float kNoticeDockedTop = -12.0f;
/// Kept free on each side of a docked hint: the coin balance in the top right corner, and as much
/// on the left so that the hint stays in the middle.
constexpr float kDockedSideRoom = 284.0f;
/// The hint's width when there is room.
constexpr float kHintWidth = 640.0f;
/// The guide's canvas order while a window is open: over the windows, under the settings.
constexpr int kGuideOverWindowsOrder = 34;

/// Builds the focus keeper (a scene object of its own).
void Build(const Options& options);

}  // namespace WindowFocus
}  // namespace verdant
