/*
 * Passes named events to whichever analytics client is installed, and keeps them in memory when
 * that is the recording one. The name check sits in the shared, non-virtual entry point, so a
 * client's own delivery step receives only named events from it. With nothing installed, a
 * built-in client that drops events takes the calls.
 */
#include "platform/clients/AnalyticsClient.h"

#include "platform/clients/RecordingAnalyticsClient.h"
#include "platform/core/World.h"
#include "platform/log/Log.h"

#include <algorithm>

namespace verdant {

namespace {

// The one installed client, like the log's sinks: analytics is a service of the whole process.
AnalyticsClient* installed = nullptr;

NullAnalyticsClient& Fallback() {
    static NullAnalyticsClient none;
    return none;
}

}  // namespace

void AnalyticsClient::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    if (name.empty()) {
        Log::Warning("[AnalyticsClient] An event without a name was dropped.");
        return;
    }
    Send(name, parameters);
}

namespace Analytics {

void SetClient(AnalyticsClient* client) { installed = client; }

AnalyticsClient& client() { return installed ? *installed : Fallback(); }

ScopedClient::ScopedClient(AnalyticsClient& client) : previous(installed) { installed = &client; }

ScopedClient::~ScopedClient() { installed = previous; }

}  // namespace Analytics

// When a name occurs twice, the first one given wins. The result points into this event's own
// parameters, so it lasts only as long as they are left unchanged.
const AnalyticsValue* RecordedEvent::Find(std::string_view parameter) const {
    for (const AnalyticsParameter& p : parameters) {
        if (p.name == parameter) return &p.value;
    }
    return nullptr;
}

std::vector<std::string> RecordingAnalyticsClient::Names() const {
    std::vector<std::string> out;
    out.reserve(recorded.size());
    for (const RecordedEvent& e : recorded) out.push_back(e.name);
    return out;
}

int RecordingAnalyticsClient::Count(std::string_view name) const {
    auto named = [&](const RecordedEvent& e) { return e.name == name; };
    return static_cast<int>(std::count_if(recorded.begin(), recorded.end(), named));
}

void RecordingAnalyticsClient::Send(std::string_view name, const AnalyticsParameters& parameters) {
    RecordedEvent e{std::string(name), parameters, 0.0, 0};
    // Events may be reported before a world exists; time and frame then stay 0. Unscaled time is
    // used, so the stamp does not depend on the game's time scale.
    if (World::HasCurrent()) {
        const FrameClock& clock = World::Current().clock();
        e.time = clock.unscaledTime;
        e.frame = clock.frameCount;
    }
    recorded.push_back(std::move(e));
}

}  // namespace verdant
