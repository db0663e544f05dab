// The headless runner: runs the game's scenes with a fixed frame step, without a window or sound.
// Used by the automated tests of whole-game behaviour and by CI; the desktop game shares everything
// but the backends.
//
//   verdant_headless [--profile DIR] [--frames N] [--touch]
#include "analytics/LocalAnalyticsClient.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/core/Engine.h"
#include "platform/device/CommandLine.h"
#include "platform/device/Device.h"
#include "platform/device/Profile.h"
#include "platform/runtime/Runtime.h"

#include <csignal>
#include <string>

namespace {
volatile std::sig_atomic_t stopRequested = 0;
void OnStopSignal(int) { stopRequested = 1; }
}  // namespace

int main(int argc, char** argv) {
    using namespace verdant;
    CommandLine cl = ParseCommandLine(argc, argv);
    if (cl.touch) Device::SetPlatformOverride(DevicePlatform::Mobile);
    std::string profile = ResolveProfileFolder(cl);
    if (!EnsureFolder(profile)) Log::Warning("[Headless] Could not create the profile folder " + profile);

    std::signal(SIGTERM, OnStopSignal);
    std::signal(SIGINT, OnStopSignal);

    RuntimeOptions options;
    options.profileFolder = profile;
    options.logToFile = true;
    // Declared before the runtime: the game's last events are written before the client goes.
    LocalAnalyticsClient analytics;
    analytics.Open(profile);
    Analytics::ScopedClient useAnalytics(analytics);
    Runtime runtime(options);

    Log::Debug("[Headless] Verdant headless runner; profile " + profile);
    if (SceneManager::SceneCount() > 0) {
        SceneManager::LoadScene(0);
    } else {
        Log::Debug("[Headless] No scenes are built into this runner yet; running an empty world.");
    }

    int frames = cl.frames.value_or(600);
    int ran = 0;
    while (ran < frames && !stopRequested && !runtime.QuitRequested()) {
        runtime.Step();
        ++ran;
    }
    runtime.Quit();
    Log::Debug("[Headless] Ran " + std::to_string(ran) + " frames.");
    return 0;
}
