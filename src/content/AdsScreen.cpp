#include "content/AdsScreen.h"

#include "ads/AdSettings.h"
#include "ads/AdsManager.h"
#include "ads/BannerManager.h"
#include "ads/OnCollisionAds.h"
#include "ads/RewardButton.h"
#include "core/Money.h"
#include "core/MoneyManager.h"
#include "content/GameScreen.h"
#include "core/UiBuilder.h"
#include "platform/clients/HouseAdClient.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UI.h"
#include "player/PlayerController.h"
#include "shops/SeedShopManager.h"
#include "shops/ShopTrigger.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace verdant {

namespace {

using namespace UiBuilder;

const Color kPanelColor(0.12f, 0.16f, 0.12f, 0.92f);
const Color kAdColor(0.85f, 0.45f, 0.15f, 1.0f);
const Color kDim(0.0f, 0.0f, 0.0f, 0.72f);
const Color kCloseColor(0.65f, 0.20f, 0.18f, 1.0f);
const Vec2 kCardSize(680.0f, 420.0f);
const Vec2 kBannerSize(560.0f, 52.0f);
constexpr float kMargin = 16.0f;
constexpr float kTopBarHeight = 104.0f;   // the heads-up screen's top bar and a little air
constexpr float kCoinsButtonLeft = 582.0f;  // right of the three teleport buttons and the wardrobe button
constexpr int kButtonSortOrder = 6;       // just over the heads-up screen
constexpr int kNoticeSortOrder = 45;      // over the windows
// Bottom centre, just above the hotbar's band, so the strip never covers a control; the windows,
// which open over that band's top, are drawn over it.
constexpr float kBannerBottom = 160.0f;
constexpr int kBannerSortOrder = 8;   // over the heads-up screen, under every window
constexpr int kFullScreenSortOrder = 60;  // over everything

/// What each house card advertises: the game's own things.
struct Card {
    const char* title;
    const char* body;
    Color art;
};
const std::array<Card, 3> kCards{{
    {"New seeds every three minutes!", "The seed shop restocks all day long.\nRare seeds grow the heaviest fruit.",
     Color(0.30f, 0.62f, 0.25f, 1.0f)},
    {"Rare fruit pays the most", "Heavier fruit sells for more coins.\nTake your harvest to the sell counter!",
     Color(0.86f, 0.28f, 0.35f, 1.0f)},
    {"Dress up in the wardrobe", "New outfits and accessories are waiting.\nShow the garden your style!",
     Color(0.40f, 0.38f, 0.82f, 1.0f)},
}};
const std::array<const char*, 3> kBannerTexts{{
    "Fresh seeds in the shop - come and see!",
    "Big fruit, big coins: sell at the counter!",
    "Try on an outfit in the wardrobe!",
}};

/// Hides its object a while after it appears (the "no ad ready" notice).
class TimedHide : public Component {
public:
    float showSeconds = 2.0f;
    void OnEnable() override { elapsed = 0.0f; }
    void Update() override {
        elapsed += Time::unscaledDeltaTime();
        if (elapsed >= showSeconds) gameObject().SetActive(false);
    }

private:
    float elapsed = 0.0f;
};

/// Draws the desktop network's ads: the full-screen card of the ad on screen with its close button,
/// and the banner strip while a banner is visible. Reads the installed HouseAdClient every frame.
class HouseAdView : public Component {
public:
    Ref<GameObject> overlay;
    Ref<Image> art;
    Ref<Text> title;
    Ref<Text> body;
    Ref<Text> status;
    Ref<GameObject> closeButton;
    Ref<Text> closeCaption;
    Ref<GameObject> banner;
    Ref<Text> bannerText;
    Ref<GameScreenControls> screenControls;  // while one of its windows is open the strip steps aside

    void LateUpdate() override {
        auto* house = dynamic_cast<HouseAdClient*>(&Ads::client());
        const HouseAdClient::OnScreen* ad = house ? house->onScreen() : nullptr;
        if (GameObject* o = overlay.Get(); o && o->activeSelf() != (ad != nullptr)) {
            o->SetActive(ad != nullptr);
            HoldPlayer(ad != nullptr);
        }
        if (ad) ShowCard(*ad);
        const GameScreenControls* controls = screenControls.Get();
        // The strip steps aside for an open window and for a shop's open button, which sit where it does.
        const bool bannerUp = house && house->IsBannerVisible() && !(controls && controls->AnyWindowOpen()) &&
                              !ShopTrigger::AnyButtonShown();
        if (GameObject* b = banner.Get(); b && b->activeSelf() != bannerUp) {
            b->SetActive(bannerUp);
            if (bannerUp && bannerText) bannerText->text = kBannerTexts[static_cast<size_t>(bannerShows++) % kBannerTexts.size()];
        }
    }

    void Close() {
        if (auto* house = dynamic_cast<HouseAdClient*>(&Ads::client())) house->Close();
    }

private:
    // A full-screen ad takes the keyboard, as a phone's ad network takes the screen: the player
    // stays where they are until it is gone.
    void HoldPlayer(bool hold) {
        PlayerController* player = PlayerController::Instance.Get();
        if (!player) return;
        if (hold) {
            inputWasOn = player->canPerformInput;
            player->canPerformInput = false;
        } else {
            player->canPerformInput = inputWasOn;
        }
    }

    void ShowCard(const HouseAdClient::OnScreen& ad) {
        const Card& card = kCards[static_cast<size_t>(std::max(ad.card, 0)) % kCards.size()];
        if (title) title->text = card.title;
        if (body) body->text = card.body;
        if (art) art->color = card.art;
        const int left = static_cast<int>(std::ceil(std::max(ad.length - ad.elapsed, 0.0f)));
        const bool rewarded = ad.format == AdFormat::Rewarded;
        if (status) {
            status->text = rewarded ? "Reward in " + std::to_string(left) + " s" : "Ad - closes in " + std::to_string(left) + " s";
        }
        if (GameObject* c = closeButton.Get(); c && c->activeSelf() != ad.canClose) c->SetActive(ad.canClose);
        if (closeCaption) closeCaption->text = rewarded ? "Close (no reward)" : "Close";
    }

    int bannerShows = 0;
    bool inputWasOn = true;
};

void BuildHouseAds(Transform* parent, Ref<GameScreenControls> screenControls) {
    GameObject& root = CanvasRoot("HouseAdCanvas", parent, kFullScreenSortOrder);
    HouseAdView& view = root.AddComponent<HouseAdView>();
    GameObject& bannerRoot = CanvasRoot("HouseBannerCanvas", parent, kBannerSortOrder);

    // The full-screen card: a dim layer that takes every tap, and the card on it.
    GameObject& overlay = Stretched(root.transform(), "HouseAd");
    Panel(overlay, kDim, true).type = ImageType::Simple;
    GameObject& card = Placed(overlay.transform(), "Card", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(), kCardSize);
    Panel(card, Color(0.96f, 0.95f, 0.88f, 1.0f), true);
    Transform& c = card.transform();
    GameObject& artBox = Placed(c, "Art", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -16), Vec2(kCardSize.x - 32, 150));
    Image& art = Panel(artBox, kCards[0].art, false);
    PlacedLabel(artBox.transform(), "Tag", "Verdant", 40.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0.5f),
                Vec2(0.5f, 0.5f), Vec2(), Vec2(400, 60));
    Text& title = PlacedLabel(c, "Title", "", 32.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1),
                              Vec2(0, -176), Vec2(kCardSize.x - 32, 48));
    title.color = Color(0.15f, 0.25f, 0.12f, 1.0f);
    Text& body = PlacedLabel(c, "Body", "", 24.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1),
                             Vec2(0, -228), Vec2(kCardSize.x - 32, 80));
    body.color = Color(0.20f, 0.20f, 0.20f, 1.0f);
    Text& status = PlacedLabel(c, "Status", "", 22.0f, TextAnchor::MiddleLeft, Vec2(0, 0), Vec2(0, 0), Vec2(24, 20),
                               Vec2(300, 48));
    status.color = Color(0.35f, 0.35f, 0.35f, 1.0f);
    Button& close = MakeButton(c, "CloseAd", "Close", kCloseColor, Vec2(1, 0), Vec2(1, 0), Vec2(-20, 20), Vec2(240, 56));
    close.onClick.AddListener([v = Ref<HouseAdView>(view)] {
        if (HouseAdView* shown = v.Get()) shown->Close();
    });
    overlay.SetActive(false);

    // The banner strip.
    GameObject& banner = Placed(bannerRoot.transform(), "HouseBanner", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, kBannerBottom),
                                kBannerSize);
    Panel(banner, Color(0.98f, 0.92f, 0.55f, 0.96f), false);
    GameObject& adTag = Placed(banner.transform(), "AdTag", Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(8, 0), Vec2(44, 30));
    Panel(adTag, kAdColor, false);
    Label(Stretched(adTag.transform(), "Text"), "Ad", 18.0f, TextAnchor::MiddleCenter);
    Text& bannerText = PlacedLabel(banner.transform(), "Text", "", 22.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0.5f),
                                   Vec2(0.5f, 0.5f), Vec2(24, 0), Vec2(kBannerSize.x - 72, kBannerSize.y));
    bannerText.color = Color(0.25f, 0.20f, 0.05f, 1.0f);
    banner.SetActive(false);

    view.overlay = &overlay;
    view.art = &art;
    view.title = &title;
    view.body = &body;
    view.status = &status;
    view.closeButton = &close.gameObject();
    view.closeCaption = close.GetComponentInChildren<Text>(true);
    view.banner = &banner;
    view.bannerText = &bannerText;
    view.screenControls = screenControls;
}

}  // namespace

int AdsScreen::CoinReward(int balance) {
    const int quarter = std::max(balance, 0) / 4;
    return std::clamp(quarter / 10 * 10, 50, 100000);
}

AdsScreen AdsScreen::Build(const AdsScreenOptions& options) {
    World& world = options.parent ? options.parent->gameObject().world() : World::Current();
    AdSettings settings;
    if (options.settings) {
        settings = *options.settings;
    } else if (std::optional<AdSettings> shipped = AdSettings::Load(AdSettings::DefaultPath())) {
        settings = *shipped;
    }
    AdsScreen ads;

    world.BeginBuild();
    // The button sits in the top bar with the heads-up screen, under the windows; the notices go over
    // everything but the ads themselves, since they answer what the player just did.
    GameObject& root = CanvasRoot("AdsCanvas", options.parent, kButtonSortOrder);
    Transform& r = root.transform();
    GameObject& notices = CanvasRoot("AdNoticeCanvas", options.parent, kNoticeSortOrder);
    Transform& n = notices.transform();

    // The announcement and its countdown, in the middle just under the top bar.
    GameObject& adPanel = Placed(n, "AdPanel", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -kTopBarHeight), Vec2(260, 116));
    Panel(adPanel, kPanelColor, false);
    PlacedLabel(adPanel.transform(), "Caption", "An ad starts in", 24.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1),
                Vec2(0.5f, 1), Vec2(0, -8), Vec2(240, 36));
    Text& countdown = PlacedLabel(adPanel.transform(), "Countdown", "", 52.0f, TextAnchor::MiddleCenter,
                                  Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 6), Vec2(240, 68));
    adPanel.SetActive(false);

    GameObject& noAd = Placed(n, "NoAdPanel", Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -kTopBarHeight), Vec2(420, 64));
    Panel(noAd, kPanelColor, false);
    Label(Stretched(noAd.transform(), "Text"), "No ad is ready yet. Try again soon!", 22.0f, TextAnchor::MiddleCenter);
    noAd.AddComponent<TimedHide>();
    noAd.SetActive(false);

    GameObject& managers = GameObject::Create("AdsManager", options.parent);
    AdsManager& manager = managers.AddComponent<AdsManager>();
    manager._sdkKey = settings.sdkKey;
    manager.interAdUnitId = settings.interstitialAdUnitId;
    manager.adPanel = &adPanel;
    manager.adPanelText = &countdown;
    manager.NoAdPanel = &noAd;
    BannerManager& banner = managers.AddComponent<BannerManager>();
    banner.sdkKey = settings.sdkKey;
    banner.bannerAdUnitId = settings.bannerAdUnitId;
    manager.bannerManager = &banner;

    // "Watch for coins" in the top bar, right of the teleport buttons.
    Button& coins = MakeButton(r, "WatchForCoins", "Watch for coins", kAdColor, Vec2(0, 1), Vec2(0, 1),
                               Vec2(kCoinsButtonLeft, -kMargin), Vec2(220, 64));
    coins.GetComponentInChildren<Text>(true)->fontSize = 24.0f;
    RewardButton& coinsReward = coins.gameObject().AddComponent<RewardButton>();
    coinsReward.nameReward = "coins";
    coinsReward.rewardAdUnitId = settings.rewardedAdUnitId;
    coinsReward.NoADS = &noAd;
    coinsReward.unityEvent.AddListener([] {
        const int reward = CoinReward(Money::Coins());
        if (MoneyManager* money = MoneyManager::Instance.Get()) {
            money->PlusCoins(reward, true, false, true);
        } else {
            Money::Add(reward);
        }
    });
    ads.coinsReward = &coinsReward;

    if (SeedShopManager* shop = options.seedShop.Get(); shop && shop->shopPanel) {
        Button& restock = MakeButton(shop->shopPanel->transform(), "RestockNow", "Restock now (ad)", kAdColor,
                                     Vec2(1, 1), Vec2(1, 1), Vec2(-64, -8), Vec2(184, 48));
        restock.GetComponentInChildren<Text>(true)->fontSize = 20.0f;
        RewardButton& restockReward = restock.gameObject().AddComponent<RewardButton>();
        restockReward.nameReward = "restock";
        restockReward.rewardAdUnitId = settings.rewardedAdUnitId;
        restockReward.NoADS = &noAd;
        restockReward.unityEvent.AddListener([s = Ref<SeedShopManager>(shop)] {
            if (SeedShopManager* m = s.Get()) m->RefreshShop();
        });
        ads.restockReward = &restockReward;
    }

    if (options.zonePosition) {
        GameObject& zone = GameObject::Create("AdZone", options.parent);
        zone.transform().SetPosition(*options.zonePosition);
        BoxCollider& box = zone.AddComponent<BoxCollider>();
        box.SetSize(options.zoneSize);
        box.SetTrigger(true);
        zone.AddComponent<OnCollisionAds>();
    }

    BuildHouseAds(options.parent, options.screenControls);
    world.EndBuild();

    ads.adsManager = &manager;
    ads.bannerManager = &banner;
    ads.adPanel = &adPanel;
    ads.noAdPanel = &noAd;
    return ads;
}

}  // namespace verdant
