// src/analytics/FirebaseAnalyticsManager.h
// The one way game code reports what the player does: shops, plots, stones, the tutorial and the
// wardrobe log named events through this facade, which hands them to the installed analytics
// client (Analytics::client()) and writes "Logged event: <name>" to the debug log. One per scene,
// reached through Instance. Logging has no failure path: nothing is retried or reported back.
//
//   if (auto* analytics = FirebaseAnalyticsManager::Instance.Get())
//       analytics->LogEvent("shop seed buy one: " + item.id);
#pragma once

#include "platform/clients/AnalyticsClient.h"
#include "platform/core/Engine.h"

#include <string_view>

namespace verdant {

/// The analytics facade of the game scene.
class FirebaseAnalyticsManager : public Component {
public:
    /// The facade of the current scene.
    static inline Ref<FirebaseAnalyticsManager> Instance;

    void Awake() override;
    /// Starts analytics: collection is switched on once the service is ready.
    void Start() override;

    /// Reports an event without parameters.
    void LogEvent(std::string_view eventName);
    /// What LogEvent does, for callers with no facade at hand (a scene without one loses no event).
    static void Send(std::string_view eventName);
    /// Reports an event with named parameters, in the order given (the ads' revenue event).
    void LogEvent(std::string_view eventName, const AnalyticsParameters& parameters);
    /// What LogEvent with parameters does, for callers with no facade at hand.
    static void Send(std::string_view eventName, const AnalyticsParameters& parameters);
};

}  // namespace verdant
