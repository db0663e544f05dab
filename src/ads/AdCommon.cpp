/*
 * Turns an impression into an analytics event and a failure count into a retry delay; neither
 * function keeps state, so the callers own the counter.
 */
#include "ads/AdCommon.h"

#include "analytics/FirebaseAnalyticsManager.h"
#include "platform/device/Device.h"

#include <algorithm>

namespace verdant {

namespace AdRevenue {

void Send(const AdInfo& ad) {
    FirebaseAnalyticsManager::Send("ad_impression", {{"ad_platform", "applovin_max_sdk"},
                                                     {"ad_source", ad.networkName},
                                                     {"ad_unit_name", ad.adUnitId},
                                                     {"ad_format", AdFormatLabel(ad.format)},
                                                     {"currency", "USD"},
                                                     {"value", ad.revenue}});
}

}  // namespace AdRevenue

namespace AdRetry {

float DelaySeconds(int attempt) {
    if (attempt <= 0) return 1.0f;
    // The exponent is capped before the shift, so a long run of failures cannot overflow it:
    // attempt 3 gives 8, attempt 40 still 64.
    return static_cast<float>(1 << std::min(6, attempt));
}

}  // namespace AdRetry

}  // namespace verdant
