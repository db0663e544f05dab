// src/ads/AdCommon.h
// What every placement shares: the revenue event each impression reports, the capped exponential
// retry after a failed load, and whether the device has a network at all.
#pragma once

#include "platform/clients/AdClient.h"

namespace verdant {

namespace AdRevenue {
/// Reports an impression as "ad_impression" with its six parameters, in this order: "ad_platform",
/// "ad_source" (the serving network), "ad_unit_name" (the ad unit id), "ad_format" (the placement
/// kind's text), "currency" ("USD") and "value" (the revenue, a double).
void Send(const AdInfo& ad);
}  // namespace AdRevenue

namespace AdRetry {
/// Seconds before a new load after the attempt-th failure in a row: 2^min(6, attempt), so 2, 4, 8,
/// 16, 32, then 64 at most (attempt 0 or less: 1).
float DelaySeconds(int attempt);
}  // namespace AdRetry

}  // namespace verdant
