#include "analytics/FirebaseAnalyticsManager.h"

#include "analytics/LocalAnalyticsClient.h"
#include "platform/clients/AnalyticsClient.h"

#include <string>

namespace verdant {

void FirebaseAnalyticsManager::Awake() { Instance = this; }

void FirebaseAnalyticsManager::Start() {
    // The service needs no set-up of its own here, so its readiness check completes at once.
    Analytics::client().SetCollectionEnabled(true);
}

void FirebaseAnalyticsManager::LogEvent(std::string_view eventName) { Send(eventName); }

void FirebaseAnalyticsManager::Send(std::string_view eventName) { Send(eventName, {}); }

void FirebaseAnalyticsManager::LogEvent(std::string_view eventName, const AnalyticsParameters& parameters) {
    Send(eventName, parameters);
}

void FirebaseAnalyticsManager::Send(std::string_view eventName, const AnalyticsParameters& parameters) {
    AnalyticsClient& client = Analytics::client();
    // The game's own recording client writes the debug line itself (for every event, ad revenue
    // included); for any other client the facade writes it, so each event gets exactly one line.
    if (!dynamic_cast<LocalAnalyticsClient*>(&client)) Log::Debug("Logged event: " + std::string(eventName));
    client.LogEvent(eventName, parameters);
}

}  // namespace verdant
