// src/content/GameScreen.h
// The heads-up interface of the game scene, made in code and wired to the game's services: the coin
// label with its gain popup, the three teleport buttons, the plant information and collect panels
// the game manager moves over the garden, the collect, jump and first-person buttons, the touch
// controls (joystick and the camera's drag area) or the desktop key hint, and the inventory, seed
// shop and sell counter windows, all placed so that nothing covers anything else from a 4:3 tablet
// to a 20:9 phone.
//
// The screen is laid out in bands of the 1280×720 reference canvas: a top bar (teleports left, coins
// right), a bottom band (the hotbar), side columns (joystick or key hint left; collect, jump and
// first-person right) and the middle, where the windows open. While a window is open the side
// columns hide, so a wide window never sits over a live control.
//
//   GameScreenOptions options;
//   options.seedCollector = collector;                  // gets the collect button before it starts
//   options.onJump = [] { PlayerController::Instance->OnClickJump(); };
//   GameScreen screen = GameScreen::Build(options);
//   camera->touchAreaImage = screen.touchArea;
#pragma once

#include "platform/core/Engine.h"

#include <functional>
#include <optional>
#include <vector>

namespace verdant {

class Button;
class Canvas;
class CanvasGroup;
class CoinText;
class GameManager;
class GameScreenControls;
class Image;
class InventoryUI;
class Joystick;
class MoneyManager;
class Notice;
class SeedCollector;
class SeedShopManager;
class ShopManager;
class Text;

/// What the game screen is built for and wired to.
struct GameScreenOptions {
    Transform* parent = nullptr;           ///< where the screen's canvases go (null: scene roots)
    GameManager* gameManager = nullptr;    ///< gets the panels and the teleport buttons (null: GameManager::Instance)
    SeedCollector* seedCollector = nullptr;  ///< gets the collect button and the manager (set before it starts)
    MoneyManager* moneyManager = nullptr;  ///< gets the gain popup (null: one is made on the screen)
    std::optional<bool> touch;             ///< touch controls (unset: when the device is a phone)
    std::function<void()> onJump;          ///< the jump button's action
    std::function<void()> onFirstPerson;   ///< the first-person button's action
    bool withInventory = true;             ///< builds the inventory window
    bool withShops = true;                 ///< builds the seed shop and the sell counter
};

/// The built screen: every part other code hooks into (empty where not built).
struct GameScreen {
    Ref<Canvas> canvas;                    ///< the heads-up canvas
    Ref<GameScreenControls> controls;      ///< touch mode, side columns and window placement
    Ref<GameObject> coinPanel;             ///< the coin label's background
    Ref<Text> coinText;                    ///< the balance
    Ref<CoinText> coinLabel;               ///< keeps coinText current
    Ref<Button> seedsButton;               ///< teleport to the seed shop
    Ref<Button> gardenButton;              ///< teleport to the garden
    Ref<Button> sellButton;                ///< teleport to the sell counter
    Ref<CanvasGroup> plantInfoPanel;       ///< the plant information panel (hidden)
    Ref<Text> plantNameText;               ///< its plant name
    Ref<Text> plantProgressText;           ///< its growth percentage
    Ref<GameObject> collectPanel;          ///< the harvest prompt over the nearest ripe fruit (hidden)
    Ref<Button> collectButton;             ///< harvests; shown by the seed collector while a fruit is in reach
    Ref<Button> jumpButton;                ///< jumps (touch controls)
    Ref<Button> firstPersonButton;         ///< switches the camera's view
    Ref<Joystick> joystick;                ///< walks (touch controls)
    Ref<Image> touchArea;                  ///< where a drag turns the camera; lets every tap through
    Ref<Text> keyHint;                     ///< the desktop keys
    Ref<MoneyManager> moneyManager;        ///< shows coin gains
    Ref<GameObject> rewardPanel;           ///< the gain popup's panel (hidden)
    Ref<Notice> notice;                    ///< the message strip for refusals and news (hidden)
    Ref<InventoryUI> inventory;            ///< the inventory window
    Ref<SeedShopManager> seedShop;         ///< the seed shop
    Ref<ShopManager> sellCounter;          ///< the sell counter

    /// Builds the screen and wires it (see the top of this file).
    static GameScreen Build(const GameScreenOptions& options = {});
};

/// Keeps the screen's modes and placement: touch controls or the key hint, side columns hidden while
/// a window is open, windows and the joystick fitted to the canvas's shape.
class GameScreenControls : public Component {
public:
    /// Free canvas units kept below the windows (the hotbar's band).
    static constexpr float kBottomBand = 156.0f;
    /// Free canvas units kept above the windows (the top bar).
    static constexpr float kTopBar = 96.0f;

    /// A window that opens in the middle of the screen.
    struct Window {
        Ref<GameObject> panel;  ///< the window itself; open while active
        Vec2 size;              ///< its size when there is room
    };

    Ref<Canvas> canvas;                 ///< the heads-up canvas, whose size the layout follows
    Ref<CanvasGroup> sideControls;      ///< the side columns, hidden while a window is open
    Ref<GameObject> joystick;           ///< touch only
    Ref<GameObject> touchArea;          ///< touch only
    Ref<GameObject> jumpButton;         ///< touch only
    Ref<GameObject> firstPersonButton;  ///< over the jump button, or in its corner on desktop
    Ref<GameObject> collectButton;      ///< beside the jump button, or over the first-person button on desktop
    Ref<GameObject> keyHint;            ///< desktop only
    std::vector<Window> windows;        ///< every window of the screen
    float hotbarHalfWidth = 0.0f;       ///< half the hotbar's width with its bag button, canvas units

    /// Switches between touch controls and the desktop key hint (and arranges the right column for it).
    void SetTouchMode(bool touch);
    /// True in touch mode.
    bool touchMode() const { return touch; }
    /// True while any window is open.
    bool AnyWindowOpen() const;
    /// Fits the windows and the joystick to the canvas's current size and shows or hides the side columns.
    void Relayout();

    void Update() override { Relayout(); }

private:
    bool touch = false;
    bool sideHidden = false;
};

}  // namespace verdant
