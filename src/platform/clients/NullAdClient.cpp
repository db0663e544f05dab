/*
 * Answers ad requests without a network by queueing closures in pending rather than calling back
 * at once, so a caller never gets the result inside its own Initialize, Load or Show. Tick then
 * runs the queue in the order it was filled.
 */
#include "platform/clients/NullAdClient.h"

#include "platform/log/Log.h"

namespace verdant {

void NullAdClient::Initialize(std::string_view sdkKey) {
    Log::Debug("[NullAdClient] Starting without an ad network; " + DescribeKey(sdkKey) + ".");
    // The flag is set before the event fires, so a listener that checks IsInitialized already sees
    // true.
    pending.push_back([this] {
        initialized = true;
        onInitialized.Invoke();
    });
}

void NullAdClient::Load(AdFormat format, std::string_view adUnitId) {
    // The id is copied into a string because the caller's view may be gone by the next Tick.
    pending.push_back([this, format, id = std::string(adUnitId)] {
        events(format).onLoadFailed.Invoke(id, AdError{AdErrorCode::kNoFill, "No ad network in this build."});
    });
}

bool NullAdClient::IsReady(AdFormat format, std::string_view adUnitId) const {
    (void)format;
    (void)adUnitId;
    return false;
}

void NullAdClient::Show(AdFormat format, std::string_view adUnitId, std::string_view placement) {
    // Returns before anything is queued, so showing a banner reports no failure.
    if (format == AdFormat::Banner) return ShowBanner(adUnitId);
    AdInfo info{std::string(adUnitId), format, "", std::string(placement), 0.0};
    pending.push_back([this, info] {
        events(info.format).onDisplayFailed.Invoke(info, AdError{AdErrorCode::kNotReady, "No ad is loaded."});
    });
}

void NullAdClient::CreateBanner(std::string_view adUnitId, const BannerOptions& options) {
    (void)adUnitId;
    (void)options;
}

void NullAdClient::ShowBanner(std::string_view adUnitId) { (void)adUnitId; }

void NullAdClient::HideBanner(std::string_view adUnitId) { (void)adUnitId; }

void NullAdClient::DestroyBanner(std::string_view adUnitId) { (void)adUnitId; }

void NullAdClient::Tick(float realDeltaSeconds) {
    (void)realDeltaSeconds;
    // What the callbacks ask for lands in a fresh list and waits for the next Tick.
    std::vector<std::function<void()>> due;
    // Looping over pending itself would break: a callback that calls Load could reallocate the
    // vector in mid-loop.
    due.swap(pending);
    for (auto& fn : due) fn();
}

}  // namespace verdant
