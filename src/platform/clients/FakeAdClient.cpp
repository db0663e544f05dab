/*
 * Answers ad calls from settings instead of a real network, so load, show, reward and banner flows
 * can be run frame by frame. Each placement is a unit in book whose state goes from Idle through
 * Loading to Ready and, for a full-screen ad, on to Showing and back to Idle. The public calls
 * only change that state or queue an answer; Tick hands each step to Advance, which moves the
 * timers and fires the events. Initialize has to come before Load, or the load is refused.
 */
#include "platform/clients/FakeAdClient.h"

#include "platform/log/Log.h"

namespace verdant {

AdInfo FakeAdClient::InfoOf(const Unit& u, double paid) const {
    return AdInfo{u.id, u.format, networkName, u.placement, paid};
}

void FakeAdClient::Initialize(std::string_view sdkKey) {
    // Noted before the early return, so a key that arrives with a repeated, otherwise ignored call
    // still counts, and a later empty key does not clear it.
    hadKey = hadKey || !sdkKey.empty();
    if (initializing || initialized) {
        Log::Debug("[FakeAdClient] Already started; Initialize ignored.");
        return;
    }
    // Set at once while the answer waits for a Tick, so a Load made right after Initialize is
    // already accepted.
    initializing = true;
    Log::Debug("[FakeAdClient] Starting; " + DescribeKey(sdkKey) + ".");
    if (sdkKey.empty()) Log::Warning("[FakeAdClient] Initialize was called without an SDK key.");
    book.pending.push_back([this] {
        initializing = false;
        initialized = true;
        onInitialized.Invoke();
    });
}

void FakeAdClient::Load(AdFormat format, std::string_view adUnitId) {
    bool madeBanner = false;
    book.Load(*this, format, adUnitId, initializing || initialized, loadDelaySeconds, &madeBanner);
    if (madeBanner) {
        Log::Warning("[FakeAdClient] Banner \"" + std::string(adUnitId) +
                     "\" was loaded before it was made; made it with default options.");
    }
}

bool FakeAdClient::IsReady(AdFormat format, std::string_view adUnitId) const { return book.IsReady(format, adUnitId); }

void FakeAdClient::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    if (format == AdFormat::Banner) {
        ShowBanner(adUnitId);
        return;
    }
    Unit& u = book.Of(format, adUnitId);
    AdInfo info = InfoOf(u);
    // The unit still holds the placement of its previous show here; it takes the new one only once
    // the show is accepted, so failure answers must carry the name from this call.
    info.placement = std::string(placement);
    // A second Show of a placement already on screen also ends here, since its state is Showing
    // and no longer Ready.
    if (u.state != AdUnitState::Ready) {
        book.FailShowLater(*this, info, AdError{AdErrorCode::kNotReady, "No ad is loaded."});
        return;
    }
    // Showing is set by Show itself, not by the first Tick, so of two shows asked for in the same
    // frame the second is refused. The refused ad stays Ready and can be shown later.
    bool anotherOnScreen = false;
    for (const Unit& other : book.units) anotherOnScreen = anotherOnScreen || other.state == AdUnitState::Showing;
    if (anotherOnScreen) {
        book.FailShowLater(*this, info, AdError{AdErrorCode::kInternal, "Another ad is on screen."});
        return;
    }
    u.touchedTick = book.tick;
    // Unlike the two refusals above, a scripted failure uses the ad up, so the placement needs a
    // new load before another try.
    if (failShows) {
        u.state = AdUnitState::Idle;
        book.FailShowLater(*this, info, showError);
        return;
    }
    u.state = AdUnitState::Showing;
    u.displayed = false;
    u.timer = showSeconds;
    u.placement = std::string(placement);
}

void FakeAdClient::CreateBanner(std::string_view adUnitId, const BannerOptions& options) {
    book.CreateBanner(adUnitId, options);
}

void FakeAdClient::ShowBanner(std::string_view adUnitId) {
    if (!book.ShowBanner(adUnitId)) {
        Log::Warning("[FakeAdClient] Banner \"" + std::string(adUnitId) + "\" was shown before it was made; ignored.");
    }
}

void FakeAdClient::HideBanner(std::string_view adUnitId) { book.HideBanner(adUnitId); }

void FakeAdClient::DestroyBanner(std::string_view adUnitId) { book.DestroyBanner(adUnitId); }

void FakeAdClient::Tick(float realDeltaSeconds) {
    // A negative or NaN step becomes 0, so timers never run backwards, yet the Tick still delivers
    // what is due.
    const float dt = realDeltaSeconds > 0.0f ? realDeltaSeconds : 0.0f;
    book.Run([&](size_t index) { Advance(index, dt); });
}

// Callbacks may add placements (the list grows), so the unit is looked up again by index after each one.
void FakeAdClient::Advance(size_t index, float dt) {
    Unit* u = &book.units[index];
    AdPlacementEvents& ev = events(u->format);
    switch (u->state) {
        case AdUnitState::Idle: return;
        case AdUnitState::Loading: {
            u->timer -= dt;
            // Float steps rarely sum exactly to the delay, so a remainder of up to 1e-6 counts as
            // finished and does not cost another Tick.
            if (u->timer > 1e-6f) return;
            u->touchedTick = book.tick;
            if (failLoads) {
                u->state = AdUnitState::Idle;
                // The id is copied because a callback that adds a placement can move the units,
                // which would leave a reference into this one dangling.
                std::string id = u->id;
                ev.onLoadFailed.Invoke(id, loadError);
                return;
            }
            u->state = AdUnitState::Ready;
            ev.onLoaded.Invoke(InfoOf(*u));
            u = &book.units[index];
            break;  // a banner that is shown is paid for below, in this same Tick
        }
        case AdUnitState::Showing: {
            // The first Tick of a show fires the events without taking dt off the timer. With
            // showSeconds 0.5 and steps of 0.25, Tick 1 displays the ad, Tick 2 leaves 0.25 and
            // Tick 3 hides it.
            if (!u->displayed) {
                u->displayed = true;
                ev.onDisplayed.Invoke(InfoOf(*u));
                u = &book.units[index];
                ev.onRevenuePaid.Invoke(InfoOf(*u, revenue));
                u = &book.units[index];
                // With showSeconds 0 control falls through and the ad ends in this same Tick; the
                // state is checked again because the callbacks just run may have changed it.
                if (u->state != AdUnitState::Showing || u->timer > 1e-6f) return;
            } else {
                u->timer -= dt;
                if (u->timer > 1e-6f) return;
            }
            // The state is reset and info built before the callbacks, so they find the placement
            // free, and nothing reads u after them.
            u->state = AdUnitState::Idle;
            u->displayed = false;
            u->touchedTick = book.tick;
            AdInfo info = InfoOf(*u);
            if (u->format == AdFormat::Rewarded) ev.onRewardReceived.Invoke(info, reward);
            ev.onHidden.Invoke(info);
            return;
        }
        case AdUnitState::Ready: break;
    }
    if (u->format == AdFormat::Banner && u->state == AdUnitState::Ready && u->bannerExists && u->bannerShown &&
        !u->bannerPaid) {
        // Marked before the event fires, as u may no longer be valid once the callback returns.
        u->bannerPaid = true;
        ev.onRevenuePaid.Invoke(InfoOf(*u, revenue));
    }
}

int FakeAdClient::loadRequests(AdFormat format, std::string_view adUnitId) const {
    return book.LoadRequests(format, adUnitId);
}

bool FakeAdClient::IsShowing() const {
    for (const Unit& u : book.units) {
        // A show that was accepted but has not yet had its first Tick does not count.
        if (u.state == AdUnitState::Showing && u.displayed) return true;
    }
    return false;
}

bool FakeAdClient::IsBannerShown(std::string_view adUnitId) const {
    const Unit* u = book.Find(AdFormat::Banner, adUnitId);
    return u && u->bannerExists && u->bannerShown;
}

const BannerOptions* FakeAdClient::bannerOptions(std::string_view adUnitId) const {
    const Unit* u = book.Find(AdFormat::Banner, adUnitId);
    // The pointer leads into the unit inside the list, so use it before any call that may add a
    // placement.
    return u && u->bannerExists ? &u->options : nullptr;
}

}  // namespace verdant
