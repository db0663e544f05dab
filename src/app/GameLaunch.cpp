/*
 * Builds one run of the game at a time and takes it down again. Start installs the analytics and
 * ad clients before it creates the Runtime, then sets up audio, registers the scenes and loads
 * one. Quit makes the runtime's quit calls and then drops everything, while Kill only drops. Both
 * return at once when no runtime exists, so Start and the destructor can call Quit
 * unconditionally.
 */
#include "app/GameLaunch.h"

#include "app/Version.h"
#include "analytics/LocalAnalyticsClient.h"
#include "ads/AdSettings.h"
#include "platform/clients/AdClient.h"
#include "platform/clients/HouseAdClient.h"
#include "content/GameScenes.h"
#include "core/CreativeModeManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/clients/AnalyticsClient.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/device/Profile.h"
#include "platform/log/Log.h"
#include "platform/openal/OpenAlBackend.h"
#include "platform/random/Random.h"

#include <utility>

namespace verdant {

LaunchOptions LaunchOptionsFrom(const CommandLine& commandLine) {
    LaunchOptions o;
    o.profileFolder = ResolveProfileFolder(commandLine);
    o.headless = commandLine.headless;
    o.noAudio = commandLine.noAudio;
    o.touch = commandLine.touch;
    o.noAds = commandLine.noAds;
    o.seed = commandLine.seed;
    o.skipStartup = commandLine.script.has_value();
    o.creator = commandLine.creator;
    return o;
}

GameLaunch::GameLaunch(LaunchOptions options) : opts(std::move(options)) {}

GameLaunch::~GameLaunch() { Quit(); }

bool GameLaunch::Start() {
    Quit();
    if (opts.touch) Device::SetPlatformOverride(DevicePlatform::Mobile);
    if (!opts.profileFolder.empty() && !EnsureFolder(opts.profileFolder)) {
        Log::Warning("[Launch] Could not create the profile folder " + opts.profileFolder);
    }
    if (opts.seed) Random::InitState(*opts.seed);
    CreativeModeManager::switchedOn = opts.creator;

    analytics = std::make_unique<LocalAnalyticsClient>();
    // Without a profile folder the client is still installed but has no database, so it warns once
    // and drops the events.
    if (!opts.profileFolder.empty()) analytics->Open(opts.profileFolder);
    analyticsInstall = std::make_unique<Analytics::ScopedClient>(*analytics);
    // With noAds set the settings file is not even read; without valid settings no ad client is
    // installed either.
    if (!opts.noAds && AdSettings::Load(opts.adSettingsPath.empty() ? AdSettings::DefaultPath() : opts.adSettingsPath)) {
        houseAds = std::make_unique<HouseAdClient>();
        adsInstall = std::make_unique<Ads::ScopedClient>(*houseAds);
    }

    RuntimeOptions runtimeOptions;
    runtimeOptions.profileFolder = opts.profileFolder;
    runtimeOptions.logToFile = opts.logToFile && !opts.profileFolder.empty();
    runtimeHolder = std::make_unique<Runtime>(runtimeOptions);
    ++startCount;

    AudioSystem& audio = runtimeHolder->world().GetOrAddService<AudioSystem>();
    // A supplied back-end wins over both headless and noAudio; those two only decide about the
    // desktop one.
    if (opts.audioBackend) {
        audio.SetBackend(opts.audioBackend());
    } else if (!opts.headless) {
        audio.SetBackend(MakeDesktopAudioBackend(!opts.noAudio));
    }

    if (opts.registerScenes) {
        opts.registerScenes();
    } else {
        GameScenes::Register();
    }
    Log::Debug("[Launch] Verdant " + std::string(kGameVersion) + "; profile " + (opts.profileFolder.empty() ? "(memory only)" : opts.profileFolder));
    if (SceneManager::SceneCount() == 0) {
        Log::Debug("[Launch] No scenes are built into the game yet; running an empty world.");
        // The runtime stays up after this false, so running() is true and the caller can still
        // step the empty world.
        return false;
    }
    if (opts.skipStartup) return SceneManager::LoadScene(GameScenes::kGame);
    return SceneManager::LoadScene(0);
}

void GameLaunch::Quit() {
    if (!runtimeHolder) return;
    runtimeHolder->Quit();
    Drop();
}

void GameLaunch::Kill() {
    if (!runtimeHolder) return;
    Log::Debug("[Launch] Killed without the quit calls.");
    Drop();
}

void GameLaunch::Drop() {
    // The runtime goes first, while the clients its teardown may still call are installed. Each
    // scoped install then goes before the client it was given by reference. The options and
    // startCount stay, so Start can be called again.
    runtimeHolder.reset();
    adsInstall.reset();
    houseAds.reset();
    analyticsInstall.reset();
    analytics.reset();
}

}  // namespace verdant
