// src/platform/clients/AdPlacements.h
// The bookkeeping the game's own ad clients (HouseAdClient, FakeAdClient) share: their placements
// by format and ad unit id in order of first use, the start of a load, the banner calls that only
// change a placement's flags, the answers queued for the next Tick, and the Tick that runs those
// first and then moves each placement on. What a placement does on its way (when a load ends, what
// a show fires) stays with each client.
#pragma once

#include "platform/clients/AdClient.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace verdant {

/// Where a placement is on its way from a load to a show.
enum class AdUnitState : uint8_t {
    Idle,     ///< nothing loaded or loading
    Loading,  ///< a load is under way (its timer counts down)
    Ready,    ///< an ad is loaded
    Showing,  ///< its full-screen ad is on screen (clients that keep the show on the placement)
};

/// What a client keeps of one placement; a client may extend it.
struct AdUnit {
    AdFormat format = AdFormat::Interstitial;
    std::string id;
    AdUnitState state = AdUnitState::Idle;
    float timer = 0.0f;        ///< seconds left of the load (or of the show)
    uint64_t touchedTick = 0;  ///< the Tick during which the state last changed
    int loads = 0;             ///< loads asked for, ignored ones included
    bool bannerExists = false;
    bool bannerShown = false;
    bool bannerPaid = false;   ///< this showing of the banner was paid for
    BannerOptions options;
};

/// A client's placements and its answers due at the next Tick. Unit is AdUnit or a type derived from it.
template <class Unit>
class AdPlacements {
public:
    std::vector<Unit> units;                     ///< in order of first use
    std::vector<std::function<void()>> pending;  ///< answers due at the next Tick
    uint64_t tick = 0;                           ///< Ticks run so far

    /// The placement of that format and id, made on first use.
    Unit& Of(AdFormat format, std::string_view id) {
        for (Unit& u : units) {
            if (u.format == format && u.id == id) return u;
        }
        Unit u;
        u.format = format;
        u.id = std::string(id);
        units.push_back(std::move(u));
        return units.back();
    }
    /// The placement of that format and id, or null when it was never used.
    const Unit* Find(AdFormat format, std::string_view id) const {
        for (const Unit& u : units) {
            if (u.format == format && u.id == id) return &u;
        }
        return nullptr;
    }
    /// Loads asked for a placement so far.
    int LoadRequests(AdFormat format, std::string_view id) const {
        const Unit* u = Find(format, id);
        return u ? u->loads : 0;
    }

    /// True when the placement holds a loaded ad (a banner must also still exist).
    bool IsReady(AdFormat format, std::string_view id) const {
        const Unit* u = Find(format, id);
        return u && u->state == AdUnitState::Ready && (format != AdFormat::Banner || u->bannerExists);
    }

    /// A load asked of client: counted, and before the network started (started false) answered
    /// with onLoadFailed(kNotInitialized) at the next Tick. Otherwise the load of seconds starts
    /// unless one is loading or loaded; a banner loaded before it was made is made with default
    /// options, and that is what madeBanner tells.
    void Load(AdClient& client, AdFormat format, std::string_view id, bool started, float seconds,
              bool* madeBanner = nullptr) {
        Unit& u = Of(format, id);
        ++u.loads;
        if (madeBanner) *madeBanner = false;
        if (!started) {
            pending.push_back([&client, format, id = u.id] {
                const AdError notStarted{AdErrorCode::kNotInitialized, "Initialize was not called."};
                client.events(format).onLoadFailed.Invoke(id, notStarted);
            });
            return;
        }
        if (format == AdFormat::Banner && !u.bannerExists) {
            u.bannerExists = true;
            u.options = BannerOptions{};
            if (madeBanner) *madeBanner = true;
        }
        if (u.state != AdUnitState::Idle) return;
        u.state = AdUnitState::Loading;
        u.timer = seconds;
        u.touchedTick = tick;
    }

    /// Answers a show of client with onDisplayFailed(error) at the next Tick.
    void FailShowLater(AdClient& client, AdInfo ad, AdError error) {
        pending.push_back([&client, ad = std::move(ad), error = std::move(error)] {
            client.events(ad.format).onDisplayFailed.Invoke(ad, error);
        });
    }

    /// Makes (or makes again) a banner: hidden, nothing loaded, with options.
    void CreateBanner(std::string_view id, const BannerOptions& options) {
        Unit& u = Of(AdFormat::Banner, id);
        u.state = AdUnitState::Idle;
        u.bannerExists = true;
        u.bannerShown = false;
        u.bannerPaid = false;
        u.options = options;
        u.touchedTick = tick;
    }
    /// Shows a banner that exists; false when there is none of that id.
    bool ShowBanner(std::string_view id) {
        bool found = false;
        for (Unit& u : units) {
            if (u.format == AdFormat::Banner && u.id == id && u.bannerExists) {
                u.bannerShown = true;
                found = true;
            }
        }
        return found;
    }
    /// Hides a banner; its next showing is paid for again.
    void HideBanner(std::string_view id) {
        for (Unit& u : units) {
            if (u.format == AdFormat::Banner && u.id == id) {
                u.bannerShown = false;
                u.bannerPaid = false;
            }
        }
    }
    /// Removes a banner and what it had loaded.
    void DestroyBanner(std::string_view id) {
        for (Unit& u : units) {
            if (u.format == AdFormat::Banner && u.id == id) {
                u.bannerExists = false;
                u.bannerShown = false;
                u.bannerPaid = false;
                u.state = AdUnitState::Idle;
            }
        }
    }

    /// One Tick: runs the answers that were due, then advance(index) for every placement that was
    /// there before and not changed during this Tick. Calls made from the callbacks are touched in
    /// this Tick and wait for the next; callbacks may add placements (units grows), so advance gets
    /// an index, not a reference.
    template <class Advance>
    void Run(Advance&& advance) {
        ++tick;
        std::vector<std::function<void()>> due;
        due.swap(pending);
        for (auto& fn : due) fn();
        const size_t n = units.size();
        for (size_t i = 0; i < n; ++i) {
            if (units[i].touchedTick < tick) advance(i);
        }
    }
};

}  // namespace verdant
