#include "analytics/LocalAnalyticsClient.h"

#include "platform/core/EngineService.h"
#include "platform/core/World.h"
#include "platform/device/Device.h"
#include "platform/device/Profile.h"
#include "platform/log/Log.h"

#include <chrono>

namespace verdant {

namespace {

constexpr const char* kTag = "[LocalAnalyticsClient] ";

// Writes the queue of the installed local client at the end of each frame, and before the game
// is sent to the background or quits, so a frame's events cost one transaction.
class AnalyticsFrameFlush final : public EngineService {
public:
    explicit AnalyticsFrameFlush(World& world) { (void)world; }
    void OnFrameEnd() override { FlushInstalled(); }
    void OnPause(bool paused) override {
        if (paused) FlushInstalled();
    }
    void OnQuit() override { FlushInstalled(); }

private:
    static void FlushInstalled() {
        auto* local = dynamic_cast<LocalAnalyticsClient*>(&Analytics::client());
        if (local && local->queuedCount() > 0) local->Flush();
    }
};

}  // namespace

LocalAnalyticsClient::~LocalAnalyticsClient() { Close(); }

bool LocalAnalyticsClient::Open(const std::string& folder) {
    Close();
    unavailableLogged = false;
    if (!EnsureFolder(folder)) {
        Log::Error(std::string(kTag) + "Cannot create the folder " + folder + "; events are not recorded.");
        return false;
    }
    return store.Open(folder + "/" + kFileName, kMaxStoredEvents);
}

void LocalAnalyticsClient::Close() {
    if (store.IsOpen() && !queue.empty()) Flush();
    queue.clear();
    store.Close();
}

void LocalAnalyticsClient::Send(std::string_view name, const AnalyticsParameters& parameters) {
    Log::Debug("Logged event: " + std::string(name));
    if (!store.IsOpen()) {
        if (!unavailableLogged) {
            Log::Warning(std::string(kTag) + "No analytics database is open; events are not recorded.");
            unavailableLogged = true;
        }
        return;
    }
    EventLogEntry e;
    e.name = std::string(name);
    e.parameters = parameters;
    e.utcMilliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(Device::UtcNow().time_since_epoch()).count();
    if (World::HasCurrent()) {
        World& world = World::Current();
        e.runTime = world.clock().unscaledTime;
        e.frame = world.clock().frameCount;
        // The first event of a batch makes sure someone writes it at the frame's end.
        if (queue.empty()) world.GetOrAddService<AnalyticsFrameFlush>();
    }
    queue.push_back(std::move(e));
    if (queue.size() >= kMaxQueuedEvents) Flush();
}

bool LocalAnalyticsClient::Flush() {
    if (queue.empty()) return true;
    bool written = store.Append(queue);
    queue.clear();  // written or dropped: a failed batch is never retried into the next frame
    return written;
}

}  // namespace verdant
