/*
 * Keeps the process-wide pointer to the ad client and maps a placement kind to its group of
 * callbacks. The pointer is read again at each lookup and a built-in client stands in when it is
 * null, so callers need no null check. Scoped installs save and restore that pointer, so nested
 * ones must end in reverse order.
 */
#include "platform/clients/AdClient.h"

#include "platform/clients/NullAdClient.h"

namespace verdant {

namespace {

// The one installed client, like the log's sinks: the ad network is a service of the whole process.
AdClient* installed = nullptr;

NullAdClient& Fallback() {
    static NullAdClient none;
    return none;
}

}  // namespace

const char* AdFormatLabel(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial: return "INTERSTITIAL";
        case AdFormat::Rewarded: return "REWARDED";
        case AdFormat::Banner: return "BANNER";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "UNKNOWN";
}

void AdPlacementEvents::RemoveAllListeners() {
    onLoaded.RemoveAllListeners();
    onLoadFailed.RemoveAllListeners();
    onDisplayed.RemoveAllListeners();
    onDisplayFailed.RemoveAllListeners();
    onHidden.RemoveAllListeners();
    onRewardReceived.RemoveAllListeners();
    onRevenuePaid.RemoveAllListeners();
}

AdPlacementEvents& AdClient::events(AdFormat format) {
    switch (format) {
        case AdFormat::Rewarded: return rewarded;
        case AdFormat::Banner: return banner;
        case AdFormat::Interstitial:
        default: return interstitial;
    }
}

std::string AdClient::DescribeKey(std::string_view sdkKey) {
    return sdkKey.empty() ? "no SDK key was given" : "an SDK key was given";
}

namespace Ads {

void SetClient(AdClient* client) { installed = client; }

AdClient& client() { return installed ? *installed : Fallback(); }

// The old pointer, null included, is saved in the initialiser list, before the body overwrites it.
ScopedClient::ScopedClient(AdClient& client) : previous(installed) { installed = &client; }

ScopedClient::~ScopedClient() { installed = previous; }

}  // namespace Ads

}  // namespace verdant
