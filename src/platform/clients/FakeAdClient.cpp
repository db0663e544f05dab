#include "platform/clients/FakeAdClient.h"

#include "platform/log/Log.h"

namespace verdant {

FakeAdClient::Unit& FakeAdClient::UnitOf(AdFormat format, std::string_view adUnitId) {
    for (Unit& u : units) {
        if (u.format == format && u.id == adUnitId) return u;
    }
    Unit u;
    u.format = format;
    u.id = std::string(adUnitId);
    units.push_back(std::move(u));
    return units.back();
}

const FakeAdClient::Unit* FakeAdClient::FindUnit(AdFormat format, std::string_view adUnitId) const {
    for (const Unit& u : units) {
        if (u.format == format && u.id == adUnitId) return &u;
    }
    return nullptr;
}

AdInfo FakeAdClient::InfoOf(const Unit& u, double paid) const {
    return AdInfo{u.id, u.format, networkName, u.placement, paid};
}

void FakeAdClient::Initialize(std::string_view sdkKey) {
    hadKey = hadKey || !sdkKey.empty();
    if (initializing || initialized) {
        Log::Debug("[FakeAdClient] Already started; Initialize ignored.");
        return;
    }
    initializing = true;
    Log::Debug("[FakeAdClient] Starting; " + DescribeKey(sdkKey) + ".");
    if (sdkKey.empty()) Log::Warning("[FakeAdClient] Initialize was called without an SDK key.");
    pending.push_back([this] {
        initializing = false;
        initialized = true;
        onInitialized.Invoke();
    });
}

void FakeAdClient::Load(AdFormat format, std::string_view adUnitId) {
    Unit& u = UnitOf(format, adUnitId);
    ++u.loads;
    if (!initializing && !initialized) {
        pending.push_back([this, format, id = u.id] {
            events(format).onLoadFailed.Invoke(id, AdError{AdErrorCode::kNotInitialized, "Initialize was not called."});
        });
        return;
    }
    if (format == AdFormat::Banner && !u.bannerExists) {
        Log::Warning("[FakeAdClient] Banner \"" + u.id + "\" was loaded before it was made; made it with default options.");
        u.bannerExists = true;
        u.options = BannerOptions{};
    }
    if (u.state != State::Idle) return;
    u.state = State::Loading;
    u.timer = loadDelaySeconds;
    u.touchedTick = tick;
}

bool FakeAdClient::IsReady(AdFormat format, std::string_view adUnitId) const {
    const Unit* u = FindUnit(format, adUnitId);
    return u && u->state == State::Ready && (format != AdFormat::Banner || u->bannerExists);
}

void FakeAdClient::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    if (format == AdFormat::Banner) {
        ShowBanner(adUnitId);
        return;
    }
    Unit& u = UnitOf(format, adUnitId);
    AdInfo info = InfoOf(u);
    info.placement = std::string(placement);
    auto failLater = [this](AdInfo ad, AdError error) {
        pending.push_back([this, ad = std::move(ad), error = std::move(error)] {
            events(ad.format).onDisplayFailed.Invoke(ad, error);
        });
    };
    if (u.state != State::Ready) {
        failLater(info, AdError{AdErrorCode::kNotReady, "No ad is loaded."});
        return;
    }
    bool anotherOnScreen = false;
    for (const Unit& other : units) anotherOnScreen = anotherOnScreen || other.state == State::Showing;
    if (anotherOnScreen) {
        failLater(info, AdError{AdErrorCode::kInternal, "Another ad is on screen."});
        return;
    }
    u.touchedTick = tick;
    if (failShows) {
        u.state = State::Idle;
        failLater(info, showError);
        return;
    }
    u.state = State::Showing;
    u.displayed = false;
    u.timer = showSeconds;
    u.placement = std::string(placement);
}

void FakeAdClient::CreateBanner(std::string_view adUnitId, const BannerOptions& options) {
    Unit& u = UnitOf(AdFormat::Banner, adUnitId);
    u.state = State::Idle;
    u.bannerExists = true;
    u.bannerShown = false;
    u.bannerPaid = false;
    u.options = options;
    u.touchedTick = tick;
}

void FakeAdClient::ShowBanner(std::string_view adUnitId) {
    Unit* u = nullptr;
    for (Unit& each : units) {
        if (each.format == AdFormat::Banner && each.id == adUnitId && each.bannerExists) u = &each;
    }
    if (!u) {
        Log::Warning("[FakeAdClient] Banner \"" + std::string(adUnitId) + "\" was shown before it was made; ignored.");
        return;
    }
    u->bannerShown = true;
}

void FakeAdClient::HideBanner(std::string_view adUnitId) {
    for (Unit& u : units) {
        if (u.format == AdFormat::Banner && u.id == adUnitId) {
            u.bannerShown = false;
            u.bannerPaid = false;
        }
    }
}

void FakeAdClient::DestroyBanner(std::string_view adUnitId) {
    for (Unit& u : units) {
        if (u.format == AdFormat::Banner && u.id == adUnitId) {
            u.bannerExists = false;
            u.bannerShown = false;
            u.bannerPaid = false;
            u.state = State::Idle;
        }
    }
}

void FakeAdClient::Tick(float realDeltaSeconds) {
    ++tick;  // calls made from here on (from callbacks) are touched in this Tick and wait for the next
    float dt = realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;
    std::vector<std::function<void()>> due;
    due.swap(pending);
    for (auto& fn : due) fn();
    size_t n = units.size();
    for (size_t i = 0; i < n; ++i) {
        if (units[i].touchedTick < tick) Advance(i, dt);
    }
}

// Callbacks may add placements (units grows), so the unit is looked up again by index after each one.
void FakeAdClient::Advance(size_t index, float dt) {
    Unit* u = &units[index];
    AdPlacementEvents& ev = events(u->format);
    switch (u->state) {
        case State::Idle: return;
        case State::Loading: {
            u->timer -= dt;
            if (u->timer > 1e-6f) return;
            u->touchedTick = tick;
            if (failLoads) {
                u->state = State::Idle;
                std::string id = u->id;
                ev.onLoadFailed.Invoke(id, loadError);
                return;
            }
            u->state = State::Ready;
            ev.onLoaded.Invoke(InfoOf(*u));
            u = &units[index];
            break;  // a banner that is shown is paid for below, in this same Tick
        }
        case State::Showing: {
            if (!u->displayed) {
                u->displayed = true;
                ev.onDisplayed.Invoke(InfoOf(*u));
                u = &units[index];
                ev.onRevenuePaid.Invoke(InfoOf(*u, revenue));
                u = &units[index];
                if (u->state != State::Showing || u->timer > 1e-6f) return;
            } else {
                u->timer -= dt;
                if (u->timer > 1e-6f) return;
            }
            u->state = State::Idle;
            u->displayed = false;
            u->touchedTick = tick;
            AdInfo info = InfoOf(*u);
            if (u->format == AdFormat::Rewarded) ev.onRewardReceived.Invoke(info, reward);
            ev.onHidden.Invoke(info);
            return;
        }
        case State::Ready: break;
    }
    if (u->format == AdFormat::Banner && u->state == State::Ready && u->bannerExists && u->bannerShown && !u->bannerPaid) {
        u->bannerPaid = true;
        ev.onRevenuePaid.Invoke(InfoOf(*u, revenue));
    }
}

int FakeAdClient::loadRequests(AdFormat format, std::string_view adUnitId) const {
    const Unit* u = FindUnit(format, adUnitId);
    return u ? u->loads : 0;
}

bool FakeAdClient::IsShowing() const {
    for (const Unit& u : units) {
        if (u.state == State::Showing && u.displayed) return true;
    }
    return false;
}

bool FakeAdClient::IsBannerShown(std::string_view adUnitId) const {
    const Unit* u = FindUnit(AdFormat::Banner, adUnitId);
    return u && u->bannerExists && u->bannerShown;
}

const BannerOptions* FakeAdClient::bannerOptions(std::string_view adUnitId) const {
    const Unit* u = FindUnit(AdFormat::Banner, adUnitId);
    return u && u->bannerExists ? &u->options : nullptr;
}

}  // namespace verdant
