#include "content/GameScreen.h"

#include "core/CoinText.h"
#include "core/Feedback.h"
#include "core/GameManager.h"
#include "core/Money.h"
#include "core/MoneyManager.h"
#include "core/Notice.h"
#include "core/SaveNotice.h"
#include "core/PlantTimeLeft.h"
#include "core/ScreenFade.h"
#include "core/StringManager.h"
#include "core/UiBuilder.h"
#include "garden/SeedCollector.h"
#include "items/InventoryUI.h"
#include "items/InventoryWindowBuilder.h"
#include "platform/device/Device.h"
#include "platform/ui/UI.h"
#include "player/ViewButtonCaption.h"
#include "shops/SeedShopManager.h"
#include "shops/ShopManager.h"
#include "shops/ShopWindowBuilder.h"

#include <algorithm>
#include <array>
#include <string>

namespace verdant {

namespace {

using namespace UiBuilder;

const Color kBarColor(0.0f, 0.0f, 0.0f, 0.40f);
const Color kPanelColor(0.12f, 0.16f, 0.12f, 0.92f);
const Color kGold(0.98f, 0.78f, 0.18f, 1.0f);
const Color kGoldDark(0.86f, 0.58f, 0.10f, 1.0f);
const Color kGoldRim(0.50f, 0.34f, 0.04f, 0.95f);
const Color kGainGreen(0.55f, 1.0f, 0.45f, 1.0f);
const Color kJumpColor(0.22f, 0.45f, 0.75f, 1.0f);
const Color kCollectColor(0.90f, 0.55f, 0.12f, 1.0f);

constexpr float kMargin = 16.0f;
constexpr float kCaptionSize = 24.0f;
constexpr float kTeleportWidth = 128.0f;
constexpr float kControlHeight = 64.0f;   // every button of the screen is at least this tall
constexpr float kJumpSize = 128.0f;
constexpr float kJoystickSize = 200.0f;
constexpr float kSideMargin = 24.0f;
constexpr float kRaisedBottom = 124.0f;   // clears the hotbar's band when a side column sits above it
constexpr float kHintWidth = 210.0f;
constexpr float kRightBottom = 128.0f;    // the right column always clears the hotbar's band and its bag button
const Vec2 kFirstPersonSize(160.0f, kControlHeight);
const Vec2 kCollectSize(180.0f, 80.0f);

// The windows when there is room for all of them.
const Vec2 kBackpackSize(784.0f, 480.0f);
const Vec2 kSeedShopSize(900.0f, 620.0f);
const Vec2 kSellCounterSize(560.0f, 400.0f);
const Vec2 kRewardSize(440.0f, 280.0f);

Text& CaptionOf(Button& button, float size) {
    Text* caption = button.GetComponentInChildren<Text>(true);
    caption->fontSize = size;
    return *caption;
}

Button& ScreenButton(Transform& parent, const std::string& name, const std::string& caption, Color color, Vec2 anchor,
                     Vec2 pivot, Vec2 position, Vec2 size) {
    Button& button = MakeButton(parent, name, caption, color, anchor, pivot, position, size);
    CaptionOf(button, kCaptionSize);
    return button;
}

/// A gold coin: a disc with a rim and a darker middle.
GameObject& Coin(Transform& parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 position, float size) {
    GameObject& coin = Placed(parent, name, anchor, pivot, position, Vec2(size, size));
    Image& disc = coin.AddComponent<Image>();
    disc.type = ImageType::Rounded;
    disc.cornerRadius = size / 2;
    disc.color = kGold;
    disc.raycastTarget = false;
    UIOutline& rim = coin.AddComponent<UIOutline>();
    rim.effectColor = kGoldRim;
    rim.effectDistance = Vec2(2.0f, -2.0f);
    GameObject& middle = Placed(coin.transform(), "Middle", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(),
                                Vec2(size * 0.55f, size * 0.55f));
    Image& mark = middle.AddComponent<Image>();
    mark.type = ImageType::Rounded;
    mark.cornerRadius = size * 0.275f;
    mark.color = kGoldDark;
    mark.raycastTarget = false;
    return coin;
}

/// The balance in the top right corner, and the short "+amount" label beside it.
void BuildCoins(Transform& hud, GameScreen& screen, Text*& driveLabel) {
    const Vec2 panelSize(260.0f, kControlHeight);
    GameObject& panel = Placed(hud, "Coins", Vec2(1, 1), Vec2(1, 1), Vec2(-kMargin, -kMargin), panelSize);
    Panel(panel, kBarColor, false);
    Coin(panel.transform(), "Coin", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(12, 0), 44.0f);
    Text& amount = PlacedLabel(panel.transform(), "Amount", "", 30.0f, TextAnchor::MiddleLeft, Vec2(0, 0.5f),
                               Vec2(0, 0.5f), Vec2(68, 0), Vec2(panelSize.x - 80, panelSize.y));
    CoinText& coinText = amount.gameObject().AddComponent<CoinText>();
    coinText.coinText = &amount;
    amount.text = StringManager::FormatMoney(Money::Coins());  // the first frame already shows the balance

    Text& drive = PlacedLabel(hud, "CoinGain", "", 26.0f, TextAnchor::MiddleRight, Vec2(1, 1), Vec2(1, 1),
                              Vec2(-kMargin - panelSize.x - 8, -kMargin), Vec2(170, kControlHeight));
    drive.color = kGainGreen;
    drive.gameObject().SetActive(false);

    screen.coinPanel = &panel;
    screen.coinText = &amount;
    screen.coinLabel = &coinText;
    driveLabel = &drive;
}

/// "Seeds", "Garden", "Sell" along the top left; each reads its target from the manager when clicked.
void BuildTeleports(Transform& hud, GameScreen& screen, GameManager* gm) {
    struct Teleport {
        const char* caption;
        Ref<Transform> GameManager::*target;
        Ref<Button> GameScreen::*slot;
    };
    const std::array<Teleport, 3> teleports{{
        {"Seeds", &GameManager::seedsPosition, &GameScreen::seedsButton},
        {"Garden", &GameManager::gardenPosition, &GameScreen::gardenButton},
        {"Sell", &GameManager::sellPosition, &GameScreen::sellButton},
    }};
    float x = kMargin;
    for (const Teleport& t : teleports) {
        Button& button = ScreenButton(hud, std::string(t.caption) + "Button", t.caption, kButtonColor, Vec2(0, 1),
                                      Vec2(0, 1), Vec2(x, -kMargin), Vec2(kTeleportWidth, kControlHeight));
        x += kTeleportWidth + 8.0f;
        Ref<GameManager> manager(gm);
        button.onClick.AddListener([manager, target = t.target] {
            GameManager* m = manager.Get();
            if (!m) m = GameManager::Instance.Get();
            if (m) m->OnClickChangePosition((m->*target).Get());
        });
        if (gm) gm->btns.emplace_back(button);
        screen.*t.slot = &button;
    }
}

/// The two panels that follow garden objects; both start hidden and let taps through to the garden.
void BuildFollowingPanels(Transform& hud, GameScreen& screen) {
    // The pivot sits a little below the panel, so the panel floats over the object it follows.
    GameObject& info = Placed(hud, "PlantInfoPanel", Vec2(0.5f, 0.5f), Vec2(0.5f, -0.15f), Vec2(), Vec2(280, 122));
    Panel(info, kPanelColor, true);
    CanvasGroup& group = info.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    group.interactable = false;
    group.blocksRaycasts = false;
    Text& name = PlacedLabel(info.transform(), "Name", "", 24.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1),
                             Vec2(0.5f, 1), Vec2(0, -6), Vec2(264, 40));
    Text& progress = PlacedLabel(info.transform(), "Progress", "", 26.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0),
                                 Vec2(0.5f, 0), Vec2(0, 36), Vec2(264, 40));
    progress.color = kGainGreen;
    Text& timeLeft = PlacedLabel(info.transform(), "TimeLeft", "", 20.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0),
                                 Vec2(0.5f, 0), Vec2(0, 6), Vec2(264, 30));
    info.AddComponent<PlantTimeLeft>().label = &timeLeft;

    GameObject& collect = Placed(hud, "CollectPanel", Vec2(0.5f, 0.5f), Vec2(0.5f, -0.3f), Vec2(), Vec2(200, 48));
    Panel(collect, kPanelColor, false);
    GameObject& prompt = Stretched(collect.transform(), "Prompt");
    Label(prompt, "Ripe! Collect", 24.0f, TextAnchor::MiddleCenter);
    collect.SetActive(false);

    screen.plantInfoPanel = &group;
    screen.plantNameText = &name;
    screen.plantProgressText = &progress;
    screen.collectPanel = &collect;
}

/// The side columns: joystick or key hint on the left, collect, jump and first person on the right.
void BuildSideControls(Transform& hud, GameScreen& screen, const GameScreenOptions& options, GameScreenControls& c) {
    GameObject& side = Stretched(hud, "SideControls");
    CanvasGroup& group = side.AddComponent<CanvasGroup>();
    Transform& s = side.transform();

    GameObject& stick = Placed(s, "Joystick", Vec2(0, 0), Vec2(0, 0), Vec2(kSideMargin, kRaisedBottom),
                               Vec2(kJoystickSize, kJoystickSize));
    Image& circle = stick.AddComponent<Image>();
    circle.type = ImageType::Rounded;
    circle.cornerRadius = kJoystickSize / 2;
    circle.color = Color(1.0f, 1.0f, 1.0f, 0.22f);
    GameObject& knob = Placed(stick.transform(), "Handle", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(), Vec2(88, 88));
    Image& knobImage = knob.AddComponent<Image>();
    knobImage.type = ImageType::Rounded;
    knobImage.cornerRadius = 44.0f;
    knobImage.color = Color(1.0f, 1.0f, 1.0f, 0.75f);
    knobImage.raycastTarget = false;
    Joystick& joystick = stick.AddComponent<Joystick>();
    joystick.handle = knob.GetComponent<RectTransform>();

    GameObject& hint = Placed(s, "KeyHint", Vec2(0, 0), Vec2(0, 0), Vec2(kMargin, kRaisedBottom), Vec2(kHintWidth, 146));
    Panel(hint, kBarColor, false);
    GameObject& hintText = Stretched(hint.transform(), "Text", {12, 8, 8, 8});
    Text& keys = Label(hintText, "WASD: move\nSpace: jump\nRight drag: look\nWheel: zoom\n1-9: hotbar", 20.0f,
                       TextAnchor::MiddleLeft);

    // The right column; SetTouchMode arranges it for the mode.
    Button& jump = ScreenButton(s, "JumpButton", "Jump", kJumpColor, Vec2(1, 0), Vec2(1, 0),
                                Vec2(-kSideMargin, kRightBottom), Vec2(kJumpSize, kJumpSize));
    jump.GetComponent<Image>()->cornerRadius = kJumpSize / 2;
    CaptionOf(jump, 28.0f);
    Button& view = ScreenButton(s, "FirstPersonButton", "First person", kButtonColor, Vec2(1, 0), Vec2(1, 0), Vec2(),
                                kFirstPersonSize);
    Button& collect = ScreenButton(s, "CollectButton", "Collect", kCollectColor, Vec2(1, 0), Vec2(1, 0), Vec2(),
                                   kCollectSize);
    CaptionOf(collect, 28.0f);
    collect.gameObject().SetActive(false);  // the collector shows it while a ripe fruit is in reach

    if (options.onJump) jump.onClick.AddListener(options.onJump);
    if (options.onFirstPerson) view.onClick.AddListener(options.onFirstPerson);
    view.gameObject().AddComponent<ViewButtonCaption>();

    c.sideControls = &group;
    c.joystick = &stick;
    c.keyHint = &hint;
    c.jumpButton = &jump.gameObject();
    c.firstPersonButton = &view.gameObject();
    c.collectButton = &collect.gameObject();
    screen.joystick = &joystick;
    screen.keyHint = &keys;
    screen.jumpButton = &jump;
    screen.firstPersonButton = &view;
    screen.collectButton = &collect;
}

/// The coin-gain popup: a panel in the middle of the screen with the gain, its coin pile and an OK button.
void BuildReward(Transform* parent, GameScreen& screen, const GameScreenOptions& options, Text* driveLabel,
                 GameScreenControls& c) {
    GameObject& root = CanvasRoot("RewardCanvas", parent, 30);
    GameObject& panel = Placed(root.transform(), "RewardPanel", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(), kRewardSize);
    Panel(panel, kPanelColor, true);
    Transform& p = panel.transform();
    PlacedLabel(p, "Title", "Reward", 30.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -12),
                Vec2(400, 40));

    GameObject& popup = Placed(p, "CoinsPopup", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(400, 90));
    std::array<Ref<GameObject>, MoneyManager::kGainIconCount> icons;
    for (int i = 0; i < MoneyManager::kGainIconCount; ++i) {
        // A pile of i + 1 coins, overlapping in a row: the bigger the gain, the bigger the pile.
        GameObject& pile = Placed(popup.transform(), "Pile" + std::to_string(i), Vec2(0.5f, 0.5f), Vec2(1, 0.5f),
                                  Vec2(-8, 0), Vec2(150, 60));
        for (int k = 0; k <= i; ++k) {
            Coin(pile.transform(), "Coin" + std::to_string(k), Vec2(1, 0.5f), Vec2(1, 0.5f),
                 Vec2(-(i - k) * 18.0f, (k % 2) * 8.0f - 4.0f), 52.0f);
        }
        pile.SetActive(i == 0);
        icons[static_cast<size_t>(i)] = &pile;
    }
    Text& gained = PlacedLabel(popup.transform(), "Amount", "", 34.0f, TextAnchor::MiddleLeft, Vec2(0.5f, 0.5f),
                               Vec2(0, 0.5f), Vec2(8, 0), Vec2(200, 60));
    gained.color = kGainGreen;
    gained.wrap = false;
    gained.bestFit = true;  // the largest gains are twelve characters long
    gained.minFontSize = 22.0f;
    gained.maxFontSize = 34.0f;

    Button& ok = ScreenButton(p, "OkButton", "OK", kButtonColor, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 16),
                              Vec2(160, kControlHeight));
    Ref<GameObject> panelRef(panel);
    ok.onClick.AddListener([panelRef] {
        if (GameObject* shown = panelRef.Get()) shown->SetActive(false);
    });
    panel.SetActive(false);

    MoneyManager* money = options.moneyManager;
    if (!money) money = &root.AddComponent<MoneyManager>();
    money->plusCoinsImage = icons;
    money->plusCoinPanel = &popup;
    money->plusCoinText = &gained;
    money->plusCoinForDriveText = driveLabel;
    money->rewardPanel = &panel;

    screen.moneyManager = money;
    screen.rewardPanel = &panel;
    c.windows.push_back({Ref<GameObject>(panel), kRewardSize});
}

/// The message strip near the top of the screen, on a canvas of its own over every window, so a
/// refusal inside a shop window is seen where the player is looking.
void BuildNotice(Transform* parent, GameScreen& screen) {
    GameObject& root = CanvasRoot("NoticeCanvas", parent, 40);
    GameObject& strip = Placed(root.transform(), "NoticeStrip", Vec2(0.5f, 1), Vec2(0.5f, 1),
                               Vec2(0, -kMargin - kControlHeight - 12.0f), Vec2(620, 56));
    Panel(strip, kPanelColor, false);
    strip.AddComponent<CanvasGroup>().blocksRaycasts = false;
    GameObject& textObject = Stretched(strip.transform(), "Text", RectOffset{12, 12, 4, 4});
    Text& text = Label(textObject, "", 26.0f, TextAnchor::MiddleCenter);
    text.bestFit = true;
    text.minFontSize = 16.0f;
    text.maxFontSize = 26.0f;
    Notice& notice = root.AddComponent<Notice>();
    notice.label = &text;
    notice.panel = &strip;
    screen.notice = &notice;
}

/// A component that takes the "+amount" label away again a moment after it appears.
class FadingLabel : public Component {
public:
    float showSeconds = 1.5f;
    float fadeSeconds = 0.5f;

    void OnEnable() override { elapsed = 0.0f; }
    void Update() override {
        Text* label = GetComponent<Text>();
        if (!label) return;
        elapsed += Time::deltaTime();
        const float fade = std::clamp((elapsed - showSeconds) / fadeSeconds, 0.0f, 1.0f);
        label->color.a = 1.0f - fade;
        if (fade >= 1.0f) {
            label->color.a = 1.0f;
            gameObject().SetActive(false);
        }
    }

private:
    float elapsed = 0.0f;
};

}  // namespace

GameScreen GameScreen::Build(const GameScreenOptions& options) {
    World& world = options.parent ? options.parent->gameObject().world() : World::Current();
    GameManager* gm = options.gameManager ? options.gameManager : GameManager::Instance.Get();
    // The device, not the manager's isPC: in a scene being built the manager has not woken yet and
    // still holds its default, and it reads the same device when it wakes.
    const bool touch = options.touch ? *options.touch : Device::IsMobile();
    GameScreen screen;

    world.BeginBuild();
    GameObject& root = CanvasRoot("GameScreenCanvas", options.parent, 5);
    Transform& hud = root.transform();
    GameScreenControls& controls = root.AddComponent<GameScreenControls>();
    controls.canvas = root.GetComponent<Canvas>();
    screen.canvas = root.GetComponent<Canvas>();
    screen.controls = &controls;

    // First child, so it is drawn under everything; it never catches the pointer, so it blocks
    // neither the buttons over it nor taps on the garden. The camera reads its rectangle.
    GameObject& area = GameObject::Create("CameraTouchArea", &hud);
    Element(area, Vec2(0.4f, 0), Vec2(1, 1), Vec2(0.5f, 0.5f), Vec2(0, (GameScreenControls::kBottomBand - GameScreenControls::kTopBar) / 2),
            Vec2(0, -(GameScreenControls::kBottomBand + GameScreenControls::kTopBar)));
    Image& areaImage = area.AddComponent<Image>();
    areaImage.color = Color(1.0f, 1.0f, 1.0f, 0.0f);
    areaImage.raycastTarget = false;
    controls.touchArea = &area;
    screen.touchArea = &areaImage;

    BuildFollowingPanels(hud, screen);
    BuildTeleports(hud, screen, gm);
    Text* driveLabel = nullptr;
    BuildCoins(hud, screen, driveLabel);
    driveLabel->gameObject().AddComponent<FadingLabel>();
    BuildSideControls(hud, screen, options, controls);
    BuildReward(options.parent, screen, options, driveLabel, controls);
    BuildNotice(options.parent, screen);
    Feedback::Build(options.parent, screen.coinPanel ? screen.coinPanel->GetComponent<RectTransform>() : nullptr);
    SaveNotice::Build(hud);
    ScreenFade::Build(options.parent);
    world.EndBuild();

    if (options.withInventory) {
        if (InventoryUI* inventory = InventoryWindowBuilder::Build(options.parent)) {
            screen.inventory = inventory;
            controls.windows.push_back({inventory->backpackWindow, kBackpackSize});
        }
    }
    using InventoryWindowBuilder::kPadding;
    using InventoryWindowBuilder::kSlotSize;
    using InventoryWindowBuilder::kSlotSpacing;
    controls.hotbarHalfWidth = (9 * kSlotSize + 8 * kSlotSpacing + 2 * kPadding) / 2;
    if (options.withShops) {
        if (SeedShopManager* shop = ShopWindowBuilder::BuildSeedShop(options.parent)) {
            screen.seedShop = shop;
            controls.windows.push_back({shop->shopPanel, kSeedShopSize});
        }
        if (ShopManager* counter = ShopWindowBuilder::BuildSellCounter(options.parent)) {
            screen.sellCounter = counter;
            controls.windows.push_back({counter->sellShopPanel, kSellCounterSize});
        }
    }

    if (gm) {
        gm->plantInfoPanel = screen.plantInfoPanel;
        gm->plantNameText = screen.plantNameText;
        gm->plantProgressText = screen.plantProgressText;
        gm->collectPanel = screen.collectPanel;
        // With the pivots below the panels, a small lift is enough to clear the fruit.
        gm->panelYOffset = 60.0f;
    }
    if (SeedCollector* collector = options.seedCollector) {
        collector->collectButton = screen.collectButton;
        collector->gm = gm;
    }

    controls.SetTouchMode(touch);
    controls.Relayout();
    return screen;
}

void GameScreenControls::SetTouchMode(bool value) {
    touch = value;
    for (const Ref<GameObject>& go : {joystick, touchArea, jumpButton}) {
        if (GameObject* g = go.Get()) g->SetActive(touch);
    }
    if (GameObject* hint = keyHint.Get()) hint->SetActive(!touch);

    // Touch: jump in the corner under the thumb, first person over it, collect beside it.
    // Desktop: first person takes the corner and collect sits over it.
    RectTransform* view = firstPersonButton ? firstPersonButton->GetComponent<RectTransform>() : nullptr;
    RectTransform* collect = collectButton ? collectButton->GetComponent<RectTransform>() : nullptr;
    if (view) view->anchoredPosition = touch ? Vec2(-kSideMargin, kRightBottom + kJumpSize + 16) : Vec2(-kSideMargin, kRightBottom);
    if (collect) {
        collect->anchoredPosition = touch ? Vec2(-kSideMargin - kJumpSize - 16, kRightBottom + 32)
                                          : Vec2(-kSideMargin, kRightBottom + kFirstPersonSize.y + 16);
    }
}

bool GameScreenControls::AnyWindowOpen() const {
    return std::any_of(windows.begin(), windows.end(), [](const Window& w) {
        const GameObject* panel = w.panel.Get();
        return panel && panel->activeInHierarchy();
    });
}

void GameScreenControls::Relayout() {
    Canvas* c = canvas.Get();
    if (!c) return;
    const Vec2 size = c->RootPlacement().size;

    // Windows open between the top bar and the hotbar's band, as large as there is room for.
    const float roomHeight = std::max(size.y - kBottomBand - kTopBar, 0.0f);
    const float roomWidth = std::max(size.x - 2 * kMargin, 0.0f);
    for (const Window& w : windows) {
        GameObject* panel = w.panel.Get();
        RectTransform* rect = panel ? panel->GetComponent<RectTransform>() : nullptr;
        if (!rect) continue;
        rect->anchorMin = rect->anchorMax = rect->pivot = Vec2(0.5f, 0.5f);
        rect->sizeDelta = Vec2(std::min(w.size.x, roomWidth), std::min(w.size.y, roomHeight));
        rect->anchoredPosition = Vec2(0.0f, (kBottomBand - kTopBar) / 2);
    }

    // The left column sits in the bottom corner when the hotbar leaves room beside it (wide
    // screens), and above the hotbar's band otherwise (4:3 and close to it).
    const float besideHotbar = size.x / 2 - hotbarHalfWidth - kMargin;
    const bool low = besideHotbar >= kSideMargin + kJoystickSize;
    for (const Ref<GameObject>& go : {joystick, keyHint}) {
        RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
        if (rect) rect->anchoredPosition.y = low ? kSideMargin : kRaisedBottom;
    }

    // Wide windows reach into the side columns: hide them while a window is open.
    const bool hide = AnyWindowOpen();
    if (hide != sideHidden) {
        sideHidden = hide;
        if (CanvasGroup* group = sideControls.Get()) {
            group->alpha = hide ? 0.0f : 1.0f;
            group->interactable = !hide;
            group->blocksRaycasts = !hide;
        }
        if (hide && joystick) {
            if (Joystick* stick = joystick->GetComponent<Joystick>()) stick->ResetHandle();
        }
    }
}

}  // namespace verdant
