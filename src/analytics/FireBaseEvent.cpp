/*
 * Reports value through the scene's facade, or through the static Send when the scene has none.
 */
#include "analytics/FireBaseEvent.h"

#include "analytics/FirebaseAnalyticsManager.h"

namespace verdant {

void FireBaseEvent::GO() {
    if (FirebaseAnalyticsManager* analytics = FirebaseAnalyticsManager::Instance.Get()) {
        analytics->LogEvent(value);
    } else {
        FirebaseAnalyticsManager::Send(value);
    }
}

}  // namespace verdant
