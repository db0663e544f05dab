// src/platform/clients/AdClient.h
// The client of the outside ad network: full-screen (interstitial) ads, rewarded ads and banners,
// each addressed by its ad unit id, and the callbacks the network answers with. The desktop game
// installs a HouseAdClient (the game's own cards, since it has no outside network); without ads the
// installed client is a NullAdClient (never ready), and tests may use a FakeAdClient (scripted). A
// phone build plugs its real network in behind the same interface.
//
// Threading and timing: every callback runs on the game thread, from the client's Tick, which the
// frame loop calls once per frame with real time (ClientsService, at the start of the frame). A real
// client queues what the network reports and hands it over there. Calls made from a callback take
// effect from the next Tick on, so a load that fails and is retried at once cannot spin.
//
// The SDK key comes from the game's settings and is never written to the log: clients log only
// whether a key was given (DescribeKey).
//
// One client serves the whole process, installed like a log sink: the network is initialised once
// and keeps its loaded ads across scene loads. Listeners tied to a component (ClientEvent) are
// dropped when it is removed.
#pragma once

#include "platform/clients/ClientEvent.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace verdant {

/// The kinds of ad placement.
enum class AdFormat : uint8_t { Interstitial, Rewarded, Banner };

/// The placement kind as text: "INTERSTITIAL", "REWARDED" or "BANNER".
const char* AdFormatLabel(AdFormat format);

/// Where a banner sits on the screen.
enum class BannerPosition : uint8_t {
    TopLeft, TopCenter, TopRight,
    CenterLeft, Centered, CenterRight,
    BottomLeft, BottomCenter, BottomRight,
};

/// How a banner is made.
struct BannerOptions {
    BannerPosition position = BannerPosition::BottomCenter;  ///< place on the screen
    uint32_t backgroundRgba = 0x00000000u;                   ///< colour behind the ad (0: fully transparent)
};

/// What the network reports about one ad.
struct AdInfo {
    std::string adUnitId;     ///< the placement's ad unit id
    AdFormat format = AdFormat::Interstitial;  ///< kind of placement
    std::string networkName;  ///< the network that served the ad
    std::string placement;    ///< the name the game gave when showing it (may be empty)
    double revenue = 0.0;     ///< revenue of this impression in US dollars (revenue callbacks)
};

/// Why a load or a display failed.
struct AdError {
    int code = 0;         ///< network error code (see AdErrorCode)
    std::string message;  ///< the network's description
};

/// Error codes every client uses for the cases the game may tell apart.
namespace AdErrorCode {
constexpr int kNoFill = 204;           ///< the network had no ad to give
constexpr int kNotInitialized = -1;    ///< used before Initialize
constexpr int kNotReady = -2;          ///< shown before it was loaded
constexpr int kNoNetwork = -3;         ///< no connection
constexpr int kInternal = -4;          ///< anything else
}  // namespace AdErrorCode

/// The reward of a rewarded ad.
struct AdReward {
    std::string label;  ///< what the network calls the reward
    int amount = 0;     ///< how much of it
};

/// The callbacks of one kind of placement. Which fire for which kind:
///   loaded, load failed, revenue paid: all kinds;  displayed, display failed, hidden: full-screen ads;
///   reward received: rewarded ads, before hidden.
struct AdPlacementEvents {
    ClientEvent<const AdInfo&> onLoaded;                           ///< an ad is ready to show
    ClientEvent<const std::string&, const AdError&> onLoadFailed;  ///< ad unit id and why
    ClientEvent<const AdInfo&> onDisplayed;                        ///< a full-screen ad covers the game
    ClientEvent<const AdInfo&, const AdError&> onDisplayFailed;    ///< Show could not show it
    ClientEvent<const AdInfo&> onHidden;                           ///< the player closed it
    ClientEvent<const AdInfo&, const AdReward&> onRewardReceived;  ///< the player earned the reward
    ClientEvent<const AdInfo&> onRevenuePaid;                      ///< an impression was paid for

    /// Removes every listener of every callback.
    void RemoveAllListeners();
};

/// An ad network.
class AdClient {
public:
    virtual ~AdClient() = default;

    ClientEvent<> onInitialized;       ///< the network has started (Initialize finished)
    AdPlacementEvents interstitial;    ///< callbacks of full-screen ads
    AdPlacementEvents rewarded;        ///< callbacks of rewarded ads
    AdPlacementEvents banner;          ///< callbacks of banners
    /// The callbacks of one kind of placement.
    AdPlacementEvents& events(AdFormat format);

    /// Starts the network with the SDK key from the settings; onInitialized follows.
    virtual void Initialize(std::string_view sdkKey) = 0;
    /// True once the network has started.
    virtual bool IsInitialized() const = 0;
    /// Requests an ad for a placement; onLoaded or onLoadFailed follows. A banner must exist
    /// (CreateBanner) first.
    virtual void Load(AdFormat format, std::string_view adUnitId) = 0;
    /// True when an ad of the placement is loaded and not yet shown.
    virtual bool IsReady(AdFormat format, std::string_view adUnitId) const = 0;
    /// Shows a loaded full-screen ad (a banner: ShowBanner); onDisplayFailed follows when it cannot.
    virtual void Show(AdFormat format, std::string_view adUnitId, std::string_view placement = {}) = 0;
    /// Makes a banner (hidden, not loaded), replacing an earlier one of the same ad unit.
    virtual void CreateBanner(std::string_view adUnitId, const BannerOptions& options) = 0;
    /// Shows a banner (it appears once it has loaded).
    virtual void ShowBanner(std::string_view adUnitId) = 0;
    /// Hides a banner.
    virtual void HideBanner(std::string_view adUnitId) = 0;
    /// Removes a banner.
    virtual void DestroyBanner(std::string_view adUnitId) = 0;
    /// Delivers what happened since the last call; the frame loop calls it once per frame.
    virtual void Tick(float realDeltaSeconds) = 0;

    /// Load(AdFormat::Interstitial, adUnitId).
    void LoadInterstitial(std::string_view adUnitId) { Load(AdFormat::Interstitial, adUnitId); }
    /// IsReady(AdFormat::Interstitial, adUnitId).
    bool IsInterstitialReady(std::string_view adUnitId) const { return IsReady(AdFormat::Interstitial, adUnitId); }
    /// Show(AdFormat::Interstitial, adUnitId, placement).
    void ShowInterstitial(std::string_view adUnitId, std::string_view placement = {}) {
        Show(AdFormat::Interstitial, adUnitId, placement);
    }
    /// Load(AdFormat::Rewarded, adUnitId).
    void LoadRewarded(std::string_view adUnitId) { Load(AdFormat::Rewarded, adUnitId); }
    /// IsReady(AdFormat::Rewarded, adUnitId).
    bool IsRewardedReady(std::string_view adUnitId) const { return IsReady(AdFormat::Rewarded, adUnitId); }
    /// Show(AdFormat::Rewarded, adUnitId, placement).
    void ShowRewarded(std::string_view adUnitId, std::string_view placement = {}) {
        Show(AdFormat::Rewarded, adUnitId, placement);
    }

    /// What a log line may say about a key: whether one was given, never the key itself.
    static std::string DescribeKey(std::string_view sdkKey);
};

namespace Ads {
/// Installs the client the game uses (null: back to the built-in NullAdClient). The caller keeps
/// ownership and must install another (or null) before destroying it.
void SetClient(AdClient* client);
/// The installed client (never null).
AdClient& client();

/// Installs a client while it lives and puts back the one before (for tests and tools).
class ScopedClient {
public:
    /// Installs client.
    explicit ScopedClient(AdClient& client);
    ~ScopedClient();
    ScopedClient(const ScopedClient&) = delete;
    ScopedClient& operator=(const ScopedClient&) = delete;

private:
    AdClient* previous;
};
}  // namespace Ads

}  // namespace verdant
