/*
 * Builds the whole wardrobe in code with one call to Build and hands its pieces to the player's
 * PlayerCustomManager, which acts on every button press afterwards. The helpers above Build make
 * the card template, the two scrolling pages, the stand and the camera's framing. Order matters:
 * the manager's fields are filled first, then CreateWardrobe runs, and only then are the stand,
 * camera and canvas switched off, so that the wardrobe starts closed. Once built, clicks go from
 * the buttons through small listeners to the manager, while the framing component follows the
 * canvas layout by itself.
 */
#include "content/WardrobeScreen.h"

#include "content/ContentArt.h"
#include "content/WardrobeContent.h"
#include "core/CoinText.h"
#include "core/GameManager.h"
#include "core/UiBuilder.h"
#include "customisation/PlayerCustomItem.h"
#include "customisation/PlayerCustomManager.h"
#include "customisation/PlayerCustomTrigger.h"
#include "platform/audio/AudioListener.h"
#include "platform/procedural/Shapes.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"
#include "player/CharacterRotation.h"
#include "player/PlayerController.h"

#include <cmath>
#include <string>

namespace verdant {

namespace {

using namespace UiBuilder;

const Color kWindowColor(0.12f, 0.16f, 0.12f, 0.94f);
const Color kCardColor(0.22f, 0.27f, 0.24f, 1.0f);
const Color kIconBack(0.84f, 0.90f, 0.86f, 1.0f);
const Color kVipBack(0.55f, 0.32f, 0.78f, 1.0f);
const Color kVipFrame(1.0f, 0.80f, 0.22f, 1.0f);
const Color kLockShade(0.02f, 0.03f, 0.02f, 0.28f);
const Color kBuyColor(0.90f, 0.55f, 0.12f, 1.0f);
const Color kCloseColor(0.75f, 0.22f, 0.20f, 1.0f);
const Color kSelectedColor(0.20f, 0.36f, 0.22f, 1.0f);

constexpr float kMargin = 16.0f;
// Used twice: as the width of the cards' window and in the left inset of the detail side, so
// changing it moves both together. Five 108-wide columns, four 8-wide gaps and 12 of padding need
// 584, and the page is 612 - 20 = 592 wide, so there are 8 units to spare.
constexpr float kLeftWidth = 612.0f;        // the cards' window
const Vec2 kCardSize(108.0f, 138.0f);
constexpr int kColumns = 5;

/// One card: the icon on its frame, name and price, three stars, VIP panels and the lock.
const Template& CardTemplate() {
    // Made on the first call and kept for the rest of the run. Build stores the address of this
    // one template for both outfits and accessories, so it has to outlive Build, and a change here
    // shows on both pages.
    static const Template card("WardrobeCard", [](GameObject& root) {
        root.AddComponent<RectTransform>().sizeDelta = kCardSize;
        Image& back = Panel(root, kCardColor, true);
        back.cornerRadius = 10.0f;
        PlayerCustomItem& item = root.AddComponent<PlayerCustomItem>();
        UIOutline& outline = root.AddComponent<UIOutline>();
        outline.effectDistance = Vec2(4.0f, -4.0f);
        outline.useGraphicAlpha = false;
        // Off in the template, so a new card starts without an outline; the item keeps the
        // reference through which it can be switched on.
        outline.SetEnabled(false);
        item.outline = &outline;
        item.openButton = &root.AddComponent<Button>();

        Transform& t = root.transform();
        GameObject& vip = Stretched(t, "VipColor");
        Panel(vip, kVipBack, false).cornerRadius = 10.0f;
        GameObject& plainFrame = Placed(t, "DefaultIcon", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -8), Vec2(92, 92));
        Panel(plainFrame, kIconBack, false).cornerRadius = 8.0f;
        // Same anchor, offset and size as the plain frame, so the two cover each other exactly.
        // The item gets both, along with the VIP background, to choose between the looks.
        GameObject& vipFrame = Placed(t, "VipIcon", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -8), Vec2(92, 92));
        Panel(vipFrame, kVipFrame, false).cornerRadius = 8.0f;
        GameObject& icon = Placed(t, "Icon", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -10), Vec2(88, 88));
        Image& iconImage = icon.AddComponent<Image>();
        iconImage.preserveAspect = true;
        // The icon takes no pointer hits, so a click on it lands on the card behind it. The stars
        // below do the same.
        iconImage.raycastTarget = false;
        for (int s = 0; s < 3; ++s) {
            // The stars run from the top left corner at x = 6, 20 and 34, which leaves 2 units
            // between them. A radius of 6 on a 12 by 12 image makes each a round dot.
            GameObject& star = Placed(t, "Star" + std::to_string(s + 1), Vec2(0, 1), Vec2(0, 1),
                                      Vec2(6.0f + 14.0f * static_cast<float>(s), -4), Vec2(12, 12));
            Image& starImage = star.AddComponent<Image>();
            starImage.type = ImageType::Rounded;
            starImage.cornerRadius = 6.0f;
            starImage.raycastTarget = false;
            // Added in order from left to right, so index 0 is the leftmost star.
            item.starsImage.emplace_back(starImage);
        }
        Text& name = PlacedLabel(t, "Name", "", 15.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0), Vec2(0.5f, 0),
                                 Vec2(0, 4), Vec2(104, 36));
        // A long name shrinks from 15 down to 10 to stay within the 104 by 36 box instead of
        // running over the card's edge.
        name.bestFit = true;
        name.minFontSize = 10.0f;
        name.maxFontSize = 15.0f;

        // The lock: a shade over the card with a padlock and the price; clicking it offers the buy.
        GameObject& lock = Stretched(t, "Lock");
        Panel(lock, kLockShade, true).cornerRadius = 10.0f;
        Button& lockButton = lock.AddComponent<Button>();
        // A small padlock in the icon's corner, so the outfit itself stays in sight.
        GameObject& shackle = Placed(lock.transform(), "Shackle", Vec2(1, 1), Vec2(1, 1), Vec2(-10, -6), Vec2(18, 20));
        Image& ring = Panel(shackle, Color(0.85f, 0.85f, 0.88f, 1.0f), false);
        ring.cornerRadius = 9.0f;
        // A smaller dark shape inside the ring turns the solid rounded panel into the look of an
        // open loop. The padlock body comes after both and covers their lower part.
        GameObject& hole = Placed(shackle.transform(), "Hole", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 2), Vec2(9, 13));
        Panel(hole, Color(0.2f, 0.22f, 0.2f, 1.0f), false).cornerRadius = 4.5f;
        GameObject& body = Placed(lock.transform(), "Padlock", Vec2(1, 1), Vec2(1, 1), Vec2(-7, -18), Vec2(24, 19));
        Panel(body, Color(0.98f, 0.78f, 0.18f, 1.0f), false).cornerRadius = 4.0f;
        Text& price = PlacedLabel(lock.transform(), "Price", "", 18.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0),
                                  Vec2(0.5f, 0), Vec2(0, 38), Vec2(104, 26));
        price.color = Color(1.0f, 0.86f, 0.3f, 1.0f);
        // Relies on PlacedLabel giving its text a UIOutline; the result is used directly, so a
        // change to that helper has to keep the component.
        price.gameObject().GetComponent<UIOutline>()->effectColor = Color(0, 0, 0, 0.9f);

        item.vipColorPanel = &vip;
        item.vipIconPanel = &vipFrame;
        item.defaultIconPanel = &plainFrame;
        item.iconImage = {Ref<Image>(iconImage)};
        item.nameText = &name;
        item.priceText = &price;
        // Despite its name, closeButton is the button of the lock that covers the card, not one
        // that closes anything. The card's own button is openButton.
        item.closeButton = &lockButton;
    });
    return card;
}

/// A page of cards: a scrolling grid that grows with its cards.
GameObject& CardPage(Transform& window, const std::string& name, Ref<Transform>& content) {
    // The inset of 70 at the top keeps the cards clear of the tabs, which start 10 below the
    // window's edge and are 52 high, so they end at 62. Both pages fill this same area, one on top
    // of the other, so they are meant to be shown in turn.
    GameObject& page = Stretched(window, name, {10, 10, 70, 10});
    const ScrollList list = MakeScrollList(page.transform(), {.cellSize = kCardSize,
                                                               .cellSpacing = Vec2(8.0f, 10.0f),
                                                               .columns = kColumns,
                                                               .padding = RectOffset{6, 6, 8, 8}});
    // The caller gets the page to show or hide, and through this reference the inner object that
    // cards must be parented to. Cards put under the page itself would miss the grid and the
    // scrolling.
    content = list.content;
    return page;
}

/// Keeps the wardrobe's camera on the stand, placed so that the model stands in the middle of the
/// preview area (the free right-hand part of the screen) whatever the screen's shape.
class WardrobeCameraFraming : public Component {
public:
    Ref<Transform> target;     ///< the stand's middle at chest height
    Ref<GameObject> area;      ///< the preview area of the canvas
    float distance = 7.0f;     ///< metres in front of the model

    // Works the position out again every frame, after the Update calls, so a resized window is
    // followed without any event. With no target or no camera it leaves the transform alone; with
    // no area, ndcX stays 0 and the model stands in the middle of the whole screen.
    void LateUpdate() override {
        Transform* t = target.Get();
        Camera* camera = GetComponent<Camera>();
        if (!t || !camera) return;
        float ndcX = 0.0f;
        if (const GameObject* a = area.Get(); a && Screen::width() > 0) {
            const RectPlacement p = RectTransform::PlacementOf(*a);
            // The placement's origin is where the pivot lies, so the step from there to the centre
            // depends on the pivot. With a left pivot of 0, an origin of 644, a width of 620 and
            // scale 1, the centre is 644 + 0.5 * 620 = 954.
            const float centreX = p.origin.x + (0.5f - p.pivot.x) * p.size.x * p.scale.x;
            // Maps 0 to the screen width onto -1 to 1. A centre of 954 on a screen 1280 wide gives
            // about 0.49, that is, nearly halfway from the middle to the right edge.
            ndcX = centreX / static_cast<float>(Screen::width()) * 2.0f - 1.0f;
        }
        // Half the width the camera sees at the model's distance. With a 35 degree view, 7 metres
        // and a 16:9 screen it is 7 * 0.315 * 1.78, about 3.9 metres, so an ndcX of 0.49 moves the
        // camera about 1.9 metres sideways.
        const float halfWidth = distance * std::tan(camera->fieldOfView * 0.5f * kDeg2Rad) * camera->aspect();
        // The camera looks along -z at the model's front; moving it left puts the model right of centre.
        const Vec3 at = t->position();
        // Only the position shifts and the view stays parallel to z. Turning the camera towards
        // the model instead would bring it back to the middle of the screen.
        transform().SetPosition(at + Vec3(ndcX * halfWidth, 0.0f, distance));
        transform().SetRotation(LookRotation(Vec3(0.0f, 0.0f, -1.0f)));
    }
};

/// The stand: a disc to stand on, and the turntable the preview copies are made under.
GameObject& BuildStand(Transform*& modelsParent) {
    GameObject& stand = GameObject::Create("WardrobeStand");
    stand.transform().SetPosition(kWardrobeStandPosition);
    // The static keeps one mesh for all calls. Its vertices carry the colours, which is why it
    // goes with the painted material.
    static const MeshPtr disc = ContentArt::Cached("WardrobeDisc", [] {
        MeshBuilder b;
        // Centred 0.08 below the origin with a height of 0.16, so the top lies exactly at y = 0
        // and models placed at the stand's origin have their feet on it.
        b.Add(*Meshes::Cylinder(1.1f, 0.16f, 32), Vec3(0.0f, -0.08f, 0.0f), Quat::identity, Vec3::one,
              Color(0.93f, 0.86f, 0.70f));
        // The wider rim spans y = -0.22 to -0.16 and so touches the underside of the disc. A
        // change to either height needs a new offset here to avoid a gap or an overlap.
        b.Add(*Meshes::Cylinder(1.2f, 0.06f, 32), Vec3(0.0f, -0.19f, 0.0f), Quat::identity, Vec3::one,
              Color(0.55f, 0.36f, 0.22f));
        return b.Build();
    });
    ContentArt::AddModel(stand, "Disc", disc, ContentArt::Painted());
    // A separate child for the preview copies: the turntable turns this object, so the disc and
    // the look-at point beside it stay still.
    GameObject& models = stand.AddChild("Models");
    modelsParent = &models.transform();
    return stand;
}

// Places a button from the bottom centre of its parent, so x = 0 is the middle and y counts
// upwards. MakeButton has to give it a text child, since the caption's size is set without a
// check.
Button& DetailButton(Transform& parent, const std::string& name, const std::string& caption, Color color, Vec2 position,
                     Vec2 size) {
    Button& b = MakeButton(parent, name, caption, color, Vec2(0.5f, 0), Vec2(0.5f, 0), position, size);
    b.GetComponentInChildren<Text>(true)->fontSize = 24.0f;
    return b;
}

}  // namespace

PlayerCustomManager* WardrobeScreen::Build(const WardrobeScreenOptions& options) {
    GameObject* player = options.player;
    PlayerCustomManager* wardrobe = player ? player->GetComponent<PlayerCustomManager>() : nullptr;
    // Covers both a null player and a player without the component. Nothing has been created or
    // changed yet, so the caller can carry on without a wardrobe.
    if (!wardrobe) {
        Log::Warning("[WardrobeScreen] The player has no PlayerCustomManager; the wardrobe is left out.");
        return nullptr;
    }
    Layers::Define(PlayerCustomManager::kPreviewLayer, PlayerCustomManager::kPreviewLayerName);
    World& world = player->world();
    // Paired with EndBuild at the end. The early return stands before this line; a new return
    // added further down would have to call EndBuild first.
    world.BeginBuild();

    // The stand and the wardrobe's camera, both shown only while the wardrobe is open.
    Transform* modelsParent = nullptr;
    GameObject& stand = BuildStand(modelsParent);
    GameObject& lookAt = stand.AddChild("LookAt");
    // Chest height above the disc. As a child of the stand rather than of Models, the point does
    // not move when the model is turned.
    lookAt.transform().SetLocalPosition(Vec3(0.0f, 1.05f, 0.0f));
    GameObject& cameraObject = GameObject::Create("WardrobeCamera");
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 35.0f;
    camera.nearClipPlane = 0.5f;
    camera.depth = 1.0f;
    // The player camera's object is off while the wardrobe is open, so this camera brings its own
    // listener. It sits on the same object and goes on and off with it.
    cameraObject.AddComponent<AudioListener>();
    WardrobeCameraFraming& framing = cameraObject.AddComponent<WardrobeCameraFraming>();
    framing.target = &lookAt.transform();

    // The canvas.
    GameObject& root = CanvasRoot("WardrobeCanvas", nullptr, 25);
    Transform& c = root.transform();
    GameObject& window = Placed(c, "CardsWindow", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(kMargin, 0), Vec2(kLeftWidth, 688));
    RectTransform* windowRect = window.GetComponent<RectTransform>();
    // Replaces the fixed height given above with anchors at the top and bottom edges. The height
    // is then the canvas height minus 32, so a 720 high canvas gives 688, with 16 free at each
    // end.
    windowRect->anchorMin = Vec2(0, 0);
    windowRect->anchorMax = Vec2(0, 1);
    windowRect->pivot = Vec2(0, 0.5f);
    windowRect->sizeDelta = Vec2(kLeftWidth, -2 * kMargin);
    Panel(window, kWindowColor, true);
    Transform& w = window.transform();

    Ref<Transform> outfitCards, accessoryCards;
    GameObject& accessoryPage = CardPage(w, "AccessoryPage", accessoryCards);
    GameObject& outfitPage = CardPage(w, "OutfitPage", outfitCards);
    Button& outfitTab = MakeButton(w, "OutfitsTab", "Outfits", kButtonColor, Vec2(0, 1), Vec2(0, 1), Vec2(12, -10),
                                   Vec2(200, 52));
    Button& accessoryTab = MakeButton(w, "AccessoriesTab", "Accessories", kButtonColor, Vec2(0, 1), Vec2(0, 1),
                                      Vec2(220, -10), Vec2(200, 52));
    outfitTab.GetComponentInChildren<Text>(true)->fontSize = 24.0f;
    accessoryTab.GetComponentInChildren<Text>(true)->fontSize = 24.0f;

    // The right-hand side: what is looked at, and what can be done with it.
    GameObject& side = Stretched(c, "Detail", {kLeftWidth + 2 * kMargin, kMargin, kMargin, kMargin});
    Transform& s = side.transform();
    // Leaves 150 free above for the name and 150 below for the price and the buttons. The camera
    // framing uses its horizontal centre, and the turntable uses its rectangle for dragging.
    GameObject& previewArea = Stretched(s, "PreviewArea", {0, 0, 150, 150});
    Image& dragArea = previewArea.AddComponent<Image>();  // the turntable's drag area; taps pass through
    dragArea.color = Color(0, 0, 0, 0);
    dragArea.raycastTarget = false;
    Text& name = PlacedLabel(s, "Name", "", 38.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -70),
                             Vec2(460, 56));
    Text& price = PlacedLabel(s, "Price", "", 30.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0), Vec2(0.5f, 0),
                              Vec2(0, 92), Vec2(300, 40));
    price.color = Color(1.0f, 0.86f, 0.3f, 1.0f);
    Button& left = DetailButton(s, "LeftArrow", "<", kButtonColor, Vec2(-250, 300), Vec2(72, 96));
    Button& right = DetailButton(s, "RightArrow", ">", kButtonColor, Vec2(250, 300), Vec2(72, 96));
    left.GetComponentInChildren<Text>(true)->fontSize = 44.0f;
    right.GetComponentInChildren<Text>(true)->fontSize = 44.0f;
    Button& random = DetailButton(s, "RandomButton", "Random", kButtonColor, Vec2(-190, 16), Vec2(150, 64));
    // Buy, Select and the Selected mark share one position and size. The manager gets all three,
    // and no more than one should be visible at a time, or they would cover each other.
    Button& buy = DetailButton(s, "BuyButton", "Buy", kBuyColor, Vec2(20, 16), Vec2(220, 64));
    Button& select = DetailButton(s, "SelectButton", "Select", kButtonColor, Vec2(20, 16), Vec2(220, 64));
    GameObject& selected = Placed(s, "SelectedMark", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(20, 16), Vec2(220, 64));
    Panel(selected, kSelectedColor, false);
    Label(Stretched(selected.transform(), "Text"), "Selected", 24.0f, TextAnchor::MiddleCenter);

    // Shifted 72 further left than the margin to make room for the close button, which is 60 wide,
    // plus a gap of 12.
    GameObject& coins = Placed(c, "Coins", Vec2(1, 1), Vec2(1, 1), Vec2(-kMargin - 72, -kMargin), Vec2(220, 60));
    Panel(coins, Color(0, 0, 0, 0.4f), false);
    Text& balance = Label(Stretched(coins.transform(), "Amount", {14, 10, 0, 0}), "", 28.0f, TextAnchor::MiddleLeft);
    balance.gameObject().AddComponent<CoinText>().coinText = &balance;
    Button& close = MakeButton(c, "CloseButton", "X", kCloseColor, Vec2(1, 1), Vec2(1, 1), Vec2(-kMargin, -kMargin),
                               Vec2(60, 60));
    close.GetComponentInChildren<Text>(true)->fontSize = 30.0f;

    // The switch between the views, and the turntable.
    GameObject& switchObject = GameObject::Create("Wardrobe");
    PlayerCustomTrigger& trigger = switchObject.AddComponent<PlayerCustomTrigger>();
    trigger.Point = &stand;
    trigger.CustomCamera = &cameraObject;
    trigger.CustomCanvas = &root;
    // The camera is optional, so null is passed on when there is none instead of asking a null
    // camera for its object.
    trigger.PlayerCamera = options.playerCamera ? &options.playerCamera->gameObject() : nullptr;
    trigger.PlayerCanvas = options.gameScreen;
    trigger.gm = options.gameManager;
    CharacterRotation& turntable = stand.AddComponent<CharacterRotation>();
    turntable.character = modelsParent;
    turntable.rotationArea = previewArea.GetComponent<RectTransform>();
    // Set only now because the camera is built before the canvas that holds the area.
    framing.area = &previewArea;

    // The wardrobe itself.
    wardrobe->startPlayer = WardrobeContent::kStartOutfit;
    wardrobe->nameText = &name;
    wardrobe->priceText = &price;
    wardrobe->buyButton = &buy;
    wardrobe->selectButton = &select;
    wardrobe->selectedButton = &selected;
    // The order is a contract: index 0 is the accessories and index 1 the outfits. ImagePanels on
    // the next line and the numbers passed to OnClickOpenPanel in the listeners must agree with
    // it, or a tab would open the other page.
    wardrobe->panels = {Ref<GameObject>(accessoryPage), Ref<GameObject>(outfitPage)};
    wardrobe->ImagePanels = {accessoryTab.GetComponent<Image>(), outfitTab.GetComponent<Image>()};
    wardrobe->defaultPanelColor = Color(0.25f, 0.32f, 0.26f, 1.0f);
    wardrobe->activePanelColor = kButtonColor;
    wardrobe->playerCustomItemParent = outfitCards;
    wardrobe->playerCustomItemPref = &CardTemplate();
    wardrobe->smileCustomItemParent = accessoryCards;
    wardrobe->smileCustomItemPref = &CardTemplate();
    wardrobe->playerCustomItemInfos = WardrobeContent::OutfitCatalogue();
    wardrobe->itemCustomItemInfos = WardrobeContent::AccessoryCatalogue();
    wardrobe->playerController = player->GetComponent<PlayerController>();
    wardrobe->gameplayCanvas = options.hotbar;
    wardrobe->trigger = &trigger;
    // Emptied first so that entries already in the list cannot shift the indices: entry i has to
    // be the template of outfit i.
    wardrobe->playerInfos.clear();
    for (size_t i = 0; i < WardrobeContent::Outfits().size(); ++i) {
        wardrobe->playerInfos.push_back(WardrobeContent::OutfitTemplate(static_cast<int>(i)));
    }
    // Copies for looking at go under the stand's turntable, while the next line sends the worn
    // outfit to the player.
    wardrobe->playerInfosShopParent = modelsParent;
    wardrobe->playerInfosParent = &player->transform();

    // The listeners hold this Ref by value, since the local one is gone once Build returns. If the
    // manager is destroyed before a button, Get gives null and the click does nothing. The actions
    // capture nothing, which lets them pass as plain function pointers.
    const Ref<PlayerCustomManager> self(*wardrobe);
    auto bind = [&self](Button& button, void (*action)(PlayerCustomManager&)) {
        button.onClick.AddListener([self, action] {
            if (PlayerCustomManager* m = self.Get()) action(*m);
        });
    };
    bind(outfitTab, [](PlayerCustomManager& m) { m.OnClickOpenPanel(1); });
    bind(accessoryTab, [](PlayerCustomManager& m) {
        m.OnClickOpenPanel(0);
        m.ShowModelForSmileItemPanel();
    });
    // The arrows and the random choice pick outfits: on the accessory page they turn to the outfits.
    bind(left, [](PlayerCustomManager& m) {
        if (m.ItemTabShown()) m.OnClickOpenPanel(1);
        m.LeftRightArrowPlayer(false);
    });
    bind(right, [](PlayerCustomManager& m) {
        if (m.ItemTabShown()) m.OnClickOpenPanel(1);
        m.LeftRightArrowPlayer(true);
    });
    bind(random, [](PlayerCustomManager& m) {
        if (m.ItemTabShown()) m.OnClickOpenPanel(1);
        m.RandomPlayer();
    });
    bind(buy, [](PlayerCustomManager& m) { m.BuyLookedAt(); });
    bind(select, [](PlayerCustomManager& m) { m.SelectLookedAt(); });
    bind(close, [](PlayerCustomManager& m) { m.ExitMenu(); });

    // The button that opens it, on the game screen's top bar after the teleports.
    if (GameObject* screen = options.gameScreen) {
        // Starts at x = 16 + 3 * 136 = 424, past three places of 136 each. Without a game screen
        // this button is not made, and something else has to call ShowPlayerCustomPanel.
        Button& open = MakeButton(screen->transform(), "WardrobeButton", "Wardrobe", kButtonColor, Vec2(0, 1), Vec2(0, 1),
                                  Vec2(kMargin + 3 * 136.0f, -kMargin), Vec2(150, 64));
        open.GetComponentInChildren<Text>(true)->fontSize = 24.0f;
        bind(open, [](PlayerCustomManager& m) { m.ShowPlayerCustomPanel(); });
    }

    // The builder's plain character gives way to the worn outfit.
    if (Transform* plain = player->transform().Find("Model")) world.Destroy(plain->gameObject());
    // Drops the manager's reference to the model just destroyed, so CreateWardrobe starts with no
    // worn model.
    wardrobe->playerModel = nullptr;
    wardrobe->CreateWardrobe();

    // Only after CreateWardrobe has made its copies and cards under these objects are they hidden.
    // The trigger holds all three for the switch between the views.
    stand.SetActive(false);
    cameraObject.SetActive(false);
    root.SetActive(false);
    world.EndBuild();
    return self.Get();
}

}  // namespace verdant
