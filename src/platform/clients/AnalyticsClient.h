// src/platform/clients/AnalyticsClient.h
// The client of the outside analytics service: the game reports named events, some with typed
// parameters. The service's real client comes with the game code that needs it; until then, and in
// tests, the installed client is a NullAnalyticsClient that drops every event.
//
// One client serves the whole process, installed like a log sink (the service is process-wide, and
// events come from every scene): game code calls Analytics::LogEvent(...), which goes to the
// installed client. The installer keeps ownership and uninstalls before destroying it.
//
//   Analytics::LogEvent("Destroy stone");
//   Analytics::LogEvent("ad_impression", {{"ad_source", ad.networkName}, {"value", ad.revenue}});
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace verdant {

/// The value of one event parameter: text, a whole number or a real number.
using AnalyticsValue = std::variant<std::string, int64_t, double>;

/// One named parameter of an event.
struct AnalyticsParameter {
    std::string name;      ///< parameter name
    AnalyticsValue value;  ///< its value

    AnalyticsParameter(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
    AnalyticsParameter(std::string n, std::string_view v) : name(std::move(n)), value(std::string(v)) {}
    AnalyticsParameter(std::string n, const char* v) : name(std::move(n)), value(std::string(v ? v : "")) {}
    AnalyticsParameter(std::string n, int64_t v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, int v) : name(std::move(n)), value(static_cast<int64_t>(v)) {}
    AnalyticsParameter(std::string n, double v) : name(std::move(n)), value(v) {}
    AnalyticsParameter(std::string n, float v) : name(std::move(n)), value(static_cast<double>(v)) {}

    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

/// The parameters of one event, in the order given.
using AnalyticsParameters = std::vector<AnalyticsParameter>;

/// Sends events to an analytics service.
class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;

    /// Reports an event without parameters; an event without a name is dropped with a warning.
    void LogEvent(std::string_view name) { LogEvent(name, {}); }
    /// Reports an event with parameters.
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters);
    /// Switches collection on or off (the game switches it on once the service has started).
    virtual void SetCollectionEnabled(bool enabled) { (void)enabled; }

protected:
    /// Delivers one event with a name to the service.
    virtual void Send(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

/// A client that drops every event: the default, and what builds without the service use.
class NullAnalyticsClient final : public AnalyticsClient {
protected:
    void Send(std::string_view name, const AnalyticsParameters& parameters) override {
        (void)name;
        (void)parameters;
    }
};

namespace Analytics {
/// Installs the client events go to (null: back to the built-in null client). The caller keeps
/// ownership and must install another (or null) before destroying it.
void SetClient(AnalyticsClient* client);
/// The installed client (never null).
AnalyticsClient& client();
/// Reports an event to the installed client.
inline void LogEvent(std::string_view name) { client().LogEvent(name); }
/// Reports an event with parameters to the installed client.
inline void LogEvent(std::string_view name, const AnalyticsParameters& parameters) { client().LogEvent(name, parameters); }

/// Installs a client while it lives and puts back the one before (for tests and tools).
class ScopedClient {
public:
    /// Installs client.
    explicit ScopedClient(AnalyticsClient& client);
    ~ScopedClient();
    ScopedClient(const ScopedClient&) = delete;
    ScopedClient& operator=(const ScopedClient&) = delete;

private:
    AnalyticsClient* previous;
};
}  // namespace Analytics

}  // namespace verdant
