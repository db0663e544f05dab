#include "platform/clients/HouseAdClient.h"

#include "platform/log/Log.h"

namespace verdant {

namespace {
// Real time comes in float frame steps; their sums fall a hair short of round numbers.
constexpr float kEpsilon = 1e-4f;
}  // namespace

HouseAdClient::Unit& HouseAdClient::UnitOf(AdFormat format, std::string_view adUnitId) {
    for (Unit& u : units) {
        if (u.format == format && u.id == adUnitId) return u;
    }
    Unit u;
    u.format = format;
    u.id = std::string(adUnitId);
    units.push_back(std::move(u));
    return units.back();
}

const HouseAdClient::Unit* HouseAdClient::FindUnit(AdFormat format, std::string_view adUnitId) const {
    for (const Unit& u : units) {
        if (u.format == format && u.id == adUnitId) return &u;
    }
    return nullptr;
}

AdInfo HouseAdClient::InfoOf(AdFormat format, const std::string& id, const std::string& placement) const {
    return AdInfo{id, format, kNetworkName, placement, 0.0};
}

void HouseAdClient::Initialize(std::string_view sdkKey) {
    if (initializing || initialized) return;
    initializing = true;
    Log::Debug("[HouseAdClient] Starting the house ads; " + DescribeKey(sdkKey) + ".");
    pending.push_back([this] {
        initializing = false;
        initialized = true;
        onInitialized.Invoke();
    });
}

void HouseAdClient::Load(AdFormat format, std::string_view adUnitId) {
    Unit& u = UnitOf(format, adUnitId);
    ++u.loads;
    if (!initializing && !initialized) {
        pending.push_back([this, format, id = u.id] {
            events(format).onLoadFailed.Invoke(id, AdError{AdErrorCode::kNotInitialized, "Initialize was not called."});
        });
        return;
    }
    if (format == AdFormat::Banner && !u.bannerExists) {
        u.bannerExists = true;
        u.options = BannerOptions{};
    }
    if (u.state != State::Idle) return;
    u.state = State::Loading;
    u.timer = loadSeconds;
    u.touchedTick = tick;
}

bool HouseAdClient::IsReady(AdFormat format, std::string_view adUnitId) const {
    const Unit* u = FindUnit(format, adUnitId);
    return u && u->state == State::Ready && (format != AdFormat::Banner || u->bannerExists);
}

void HouseAdClient::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    if (format == AdFormat::Banner) {
        ShowBanner(adUnitId);
        return;
    }
    Unit& u = UnitOf(format, adUnitId);
    AdInfo info = InfoOf(format, u.id, std::string(placement));
    auto failLater = [this](AdInfo ad, AdError error) {
        pending.push_back([this, ad = std::move(ad), error = std::move(error)] {
            events(ad.format).onDisplayFailed.Invoke(ad, error);
        });
    };
    if (u.state != State::Ready) return failLater(info, AdError{AdErrorCode::kNotReady, "No ad is loaded."});
    if (screen) return failLater(info, AdError{AdErrorCode::kInternal, "Another ad is on screen."});
    u.state = State::Idle;
    Screen s;
    s.shown.format = format;
    s.shown.adUnitId = u.id;
    s.shown.card = cardCount > 0 ? shows % cardCount : 0;
    s.shown.length = format == AdFormat::Rewarded ? rewardedSeconds : adSeconds;
    // A rewarded ad may be left at any moment (without its reward); an interstitial only after a while.
    s.shown.canClose = format == AdFormat::Rewarded || skipAfterSeconds <= 0.0f;
    s.placement = std::string(placement);
    s.startedTick = tick;
    screen = std::move(s);
    ++shows;
}

bool HouseAdClient::Close() {
    if (!screen || !screen->displayed || !screen->shown.canClose) return false;
    if (screen->closing) return true;
    screen->closing = true;
    pending.push_back([this] {
        if (screen && screen->closing) EndShow(false);
    });
    return true;
}

void HouseAdClient::CreateBanner(std::string_view adUnitId, const BannerOptions& options) {
    Unit& u = UnitOf(AdFormat::Banner, adUnitId);
    u.state = State::Idle;
    u.bannerExists = true;
    u.bannerShown = false;
    u.bannerPaid = false;
    u.options = options;
    u.touchedTick = tick;
}

void HouseAdClient::ShowBanner(std::string_view adUnitId) {
    for (Unit& u : units) {
        if (u.format == AdFormat::Banner && u.id == adUnitId && u.bannerExists) u.bannerShown = true;
    }
}

void HouseAdClient::HideBanner(std::string_view adUnitId) {
    for (Unit& u : units) {
        if (u.format == AdFormat::Banner && u.id == adUnitId) {
            u.bannerShown = false;
            u.bannerPaid = false;
        }
    }
}

void HouseAdClient::DestroyBanner(std::string_view adUnitId) {
    for (Unit& u : units) {
        if (u.format == AdFormat::Banner && u.id == adUnitId) {
            u.bannerExists = false;
            u.bannerShown = false;
            u.bannerPaid = false;
            u.state = State::Idle;
        }
    }
}

void HouseAdClient::Tick(float realDeltaSeconds) {
    ++tick;  // calls made from here on (from callbacks) are touched in this Tick and wait for the next
    const float dt = realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;
    std::vector<std::function<void()>> due;
    due.swap(pending);
    for (auto& fn : due) fn();
    const size_t n = units.size();
    for (size_t i = 0; i < n; ++i) {
        if (units[i].touchedTick < tick) AdvanceUnit(i, dt);
    }
    AdvanceScreen(dt);
}

// Callbacks may add placements (units grows), so the unit is looked up again by index after each one.
void HouseAdClient::AdvanceUnit(size_t index, float dt) {
    Unit* u = &units[index];
    AdPlacementEvents& ev = events(u->format);
    if (u->state == State::Loading) {
        u->timer -= dt;
        if (u->timer > kEpsilon) return;
        u->touchedTick = tick;
        if (failLoads) {
            u->state = State::Idle;
            const std::string id = u->id;
            ev.onLoadFailed.Invoke(id, AdError{AdErrorCode::kNoFill, "No house ad to give."});
            return;
        }
        u->state = State::Ready;
        ev.onLoaded.Invoke(InfoOf(u->format, u->id, ""));
        u = &units[index];
    }
    if (u->format == AdFormat::Banner && u->state == State::Ready && u->bannerExists && u->bannerShown &&
        !u->bannerPaid) {
        u->bannerPaid = true;
        ev.onRevenuePaid.Invoke(InfoOf(u->format, u->id, ""));
    }
}

void HouseAdClient::AdvanceScreen(float dt) {
    if (!screen || screen->startedTick >= tick) return;
    if (!screen->displayed) {
        screen->displayed = true;
        const AdInfo info = InfoOf(screen->shown.format, screen->shown.adUnitId, screen->placement);
        AdPlacementEvents& ev = events(info.format);
        ev.onDisplayed.Invoke(info);
        ev.onRevenuePaid.Invoke(info);
        return;
    }
    if (screen->closing) return;
    OnScreen& s = screen->shown;
    s.elapsed += dt;
    if (s.elapsed + kEpsilon >= skipAfterSeconds) s.canClose = true;
    if (s.elapsed + kEpsilon >= s.length) EndShow(true);
}

void HouseAdClient::EndShow(bool watched) {
    const AdInfo info = InfoOf(screen->shown.format, screen->shown.adUnitId, screen->placement);
    screen.reset();
    AdPlacementEvents& ev = events(info.format);
    if (watched && info.format == AdFormat::Rewarded) ev.onRewardReceived.Invoke(info, AdReward{"coins", 1});
    ev.onHidden.Invoke(info);
}

bool HouseAdClient::IsBannerVisible() const {
    for (const Unit& u : units) {
        if (u.format == AdFormat::Banner && u.bannerExists && u.bannerShown && u.state == State::Ready) return true;
    }
    return false;
}

BannerPosition HouseAdClient::bannerPosition() const {
    for (const Unit& u : units) {
        if (u.format == AdFormat::Banner && u.bannerExists && u.bannerShown && u.state == State::Ready) {
            return u.options.position;
        }
    }
    return BannerPosition::BottomCenter;
}

int HouseAdClient::loadRequests(AdFormat format, std::string_view adUnitId) const {
    const Unit* u = FindUnit(format, adUnitId);
    return u ? u->loads : 0;
}

}  // namespace verdant
