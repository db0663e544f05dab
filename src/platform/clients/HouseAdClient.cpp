/*
 * Runs the game's own ads through the same events as an outside network. Loads and banners live as
 * units in book, while the one full-screen ad is kept apart in screen, which is filled by Show and
 * emptied by EndShow. Each Tick first runs the queued answers and the units, then moves the ad on
 * screen. An ad leaves the screen either by running its full length or through Close, and only the
 * first way earns a reward.
 */
#include "platform/clients/HouseAdClient.h"

#include "platform/log/Log.h"

namespace verdant {

namespace {
// Real time comes in float frame steps; their sums fall a hair short of round numbers.
constexpr float kEpsilon = 1e-4f;
}  // namespace

AdInfo HouseAdClient::InfoOf(AdFormat format, const std::string& id, const std::string& placement) const {
    return AdInfo{id, format, kNetworkName, placement, 0.0};
}

void HouseAdClient::Initialize(std::string_view sdkKey) {
    if (initializing || initialized) return;
    initializing = true;
    Log::Debug("[HouseAdClient] Starting the house ads; " + DescribeKey(sdkKey) + ".");
    book.pending.push_back([this] {
        initializing = false;
        initialized = true;
        onInitialized.Invoke();
    });
}

void HouseAdClient::Load(AdFormat format, std::string_view adUnitId) {
    // Loads count as allowed from the moment Initialize is called, not only after onInitialized.
    book.Load(*this, format, adUnitId, initializing || initialized, loadSeconds);
}

bool HouseAdClient::IsReady(AdFormat format, std::string_view adUnitId) const { return book.IsReady(format, adUnitId); }

void HouseAdClient::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    if (format == AdFormat::Banner) {
        ShowBanner(adUnitId);
        return;
    }
    AdUnit& u = book.Of(format, adUnitId);
    AdInfo info = InfoOf(format, u.id, std::string(placement));
    if (u.state != AdUnitState::Ready) {
        return book.FailShowLater(*this, info, AdError{AdErrorCode::kNotReady, "No ad is loaded."});
    }
    // screen is filled from Show until EndShow, so this also refuses a second show made before the
    // first has been displayed. The refused ad keeps its Ready state.
    if (screen) return book.FailShowLater(*this, info, AdError{AdErrorCode::kInternal, "Another ad is on screen."});
    // The placement goes Idle now rather than when the ad ends, because screen carries all that
    // the running show needs. Its next ad can therefore load while this one is still showing.
    u.state = AdUnitState::Idle;
    Screen s;
    s.shown.format = format;
    s.shown.adUnitId = u.id;
    // Only accepted shows advance the count, so three cards come as 0, 1, 2, 0. The test for a
    // positive cardCount avoids a division by zero.
    s.shown.card = cardCount > 0 ? shows % cardCount : 0;
    s.shown.length = format == AdFormat::Rewarded ? rewardedSeconds : adSeconds;
    // A rewarded ad may be left at any moment (without its reward); an interstitial only after a while.
    s.shown.canClose = format == AdFormat::Rewarded || skipAfterSeconds <= 0.0f;
    s.placement = std::string(placement);
    // Remembers the current tick so that AdvanceScreen leaves the ad alone until a later one. A
    // Show made from onLoaded during tick 7 is not displayed at the end of tick 7 but in tick 8.
    s.startedTick = book.tick;
    screen = std::move(s);
    ++shows;
}

bool HouseAdClient::Close() {
    if (!screen || !screen->displayed || !screen->shown.canClose) return false;
    // A repeated press succeeds but queues nothing, so the ad is ended only once.
    if (screen->closing) return true;
    screen->closing = true;
    // The end is queued rather than run here, so onHidden never fires inside the caller's own
    // call. The check when it runs keeps EndShow from reading an empty screen.
    book.pending.push_back([this] {
        if (screen && screen->closing) EndShow(false);
    });
    return true;
}

void HouseAdClient::CreateBanner(std::string_view adUnitId, const BannerOptions& options) {
    book.CreateBanner(adUnitId, options);
}

void HouseAdClient::ShowBanner(std::string_view adUnitId) { book.ShowBanner(adUnitId); }

void HouseAdClient::HideBanner(std::string_view adUnitId) { book.HideBanner(adUnitId); }

void HouseAdClient::DestroyBanner(std::string_view adUnitId) { book.DestroyBanner(adUnitId); }

void HouseAdClient::Tick(float realDeltaSeconds) {
    const float dt = realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;
    // Units go first, so an ad shown from one of their callbacks meets the startedTick check in
    // AdvanceScreen within this same Tick.
    book.Run([&](size_t index) { AdvanceUnit(index, dt); });
    AdvanceScreen(dt);
}

// Callbacks may add placements (the list grows), so the unit is looked up again by index after each one.
void HouseAdClient::AdvanceUnit(size_t index, float dt) {
    AdUnit* u = &book.units[index];
    AdPlacementEvents& ev = events(u->format);
    if (u->state == AdUnitState::Loading) {
        u->timer -= dt;
        if (u->timer > kEpsilon) return;
        u->touchedTick = book.tick;
        if (failLoads) {
            u->state = AdUnitState::Idle;
            // Copied because the callback may grow the list and move the unit that owns the
            // string.
            const std::string id = u->id;
            ev.onLoadFailed.Invoke(id, AdError{AdErrorCode::kNoFill, "No house ad to give."});
            return;
        }
        u->state = AdUnitState::Ready;
        ev.onLoaded.Invoke(InfoOf(u->format, u->id, ""));
        u = &book.units[index];
    }
    if (u->format == AdFormat::Banner && u->state == AdUnitState::Ready && u->bannerExists && u->bannerShown &&
        !u->bannerPaid) {
        u->bannerPaid = true;
        ev.onRevenuePaid.Invoke(InfoOf(u->format, u->id, ""));
    }
}

void HouseAdClient::AdvanceScreen(float dt) {
    if (!screen || screen->startedTick >= book.tick) return;
    if (!screen->displayed) {
        screen->displayed = true;
        const AdInfo info = InfoOf(screen->shown.format, screen->shown.adUnitId, screen->placement);
        AdPlacementEvents& ev = events(info.format);
        ev.onDisplayed.Invoke(info);
        ev.onRevenuePaid.Invoke(info);
        // The clock starts on the Tick after display. With adSeconds 5, skipAfterSeconds 2 and
        // steps of 0.5, Tick 1 displays an interstitial, Tick 5 allows closing and Tick 11 ends
        // it. Returning here also avoids touching screen after the callbacks.
        return;
    }
    // Stops the clock once a close is queued; otherwise a rewarded ad closed just before its end
    // could still run out and pay.
    if (screen->closing) return;
    OnScreen& s = screen->shown;
    s.elapsed += dt;
    if (s.elapsed + kEpsilon >= skipAfterSeconds) s.canClose = true;
    if (s.elapsed + kEpsilon >= s.length) EndShow(true);
}

// Needs a filled screen. watched is true only when the full length has run.
void HouseAdClient::EndShow(bool watched) {
    const AdInfo info = InfoOf(screen->shown.format, screen->shown.adUnitId, screen->placement);
    // Emptied before the events fire, so a callback may show another ad at once; info is a copy
    // and stays valid for the events that follow.
    screen.reset();
    AdPlacementEvents& ev = events(info.format);
    if (watched && info.format == AdFormat::Rewarded) ev.onRewardReceived.Invoke(info, AdReward{"coins", 1});
    ev.onHidden.Invoke(info);
}

bool HouseAdClient::IsBannerVisible() const {
    for (const AdUnit& u : book.units) {
        if (u.format == AdFormat::Banner && u.bannerExists && u.bannerShown && u.state == AdUnitState::Ready) {
            return true;
        }
    }
    return false;
}

BannerPosition HouseAdClient::bannerPosition() const {
    for (const AdUnit& u : book.units) {
        // The same test as IsBannerVisible; when several banners are visible, the first in the
        // list decides the position.
        if (u.format == AdFormat::Banner && u.bannerExists && u.bannerShown && u.state == AdUnitState::Ready) {
            return u.options.position;
        }
    }
    return BannerPosition::BottomCenter;
}

int HouseAdClient::loadRequests(AdFormat format, std::string_view adUnitId) const {
    return book.LoadRequests(format, adUnitId);
}

}  // namespace verdant
