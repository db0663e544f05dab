#include "platform/runtime/Runtime.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/clients/ClientsService.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/EventSystem.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Settings.h"

namespace verdant {

/// Writes the store at the end of frames that changed it, and folds the log in while paused. The
/// store folds a growing log in by itself beside the game (SettingsStore::kBackgroundCheckpointBytes),
/// so no frame pays for a checkpoint.
class Runtime::SettingsFlush : public EngineService {
public:
    explicit SettingsFlush(SettingsStore& store) : store(store) {}

    void OnFrameEnd() override {
        if (store.HasPendingChanges()) store.Flush();
    }
    void OnPause(bool paused) override {
        store.Flush();
        if (paused) store.Checkpoint();
    }
    void OnQuit() override { store.Flush(); }

private:
    SettingsStore& store;
};

Runtime::Runtime(const RuntimeOptions& options) : opts(options) {
    if (!opts.profileFolder.empty()) {
        if (opts.logToFile) Log::OpenFile(opts.profileFolder + "/verdant.log");
        settingsStore.Open(opts.profileFolder);
    }
    SettingsAccess::Install(&settingsStore);
    gameWorld.MakeCurrent();
    AddEngineServices();
    flush = std::make_unique<SettingsFlush>(settingsStore);
    gameWorld.AddService(*flush);
}

void Runtime::AddEngineServices() {
    // The order is the order of their calls in each frame phase: input and the UI's pointer routing
    // first, so that physics knows whether a press landed on the UI before it routes it to colliders.
    World& w = gameWorld;
    w.GetOrAddService<EventSystem>();  // brings the InputSystem in ahead of itself
    w.GetOrAddService<PhysicsWorld>().SetPointerSource([]() -> std::optional<Vec2> {
        if (!Input::PrimaryPointerDown() || Input::PrimaryPointerOverUI()) return std::nullopt;
        return Input::primaryPointerPosition();
    });
    w.GetOrAddService<NavigationWorld>();
    w.GetOrAddService<AnimationSystem>();
    w.GetOrAddService<AudioSystem>();
    w.GetOrAddService<RenderWorld>();
    w.GetOrAddService<ClientsService>();
}

Runtime::~Runtime() {
    // Everything the game changed is on disk before its objects go.
    settingsStore.Flush();
    gameWorld.RemoveService(*flush);
    SettingsAccess::Install(nullptr);
    settingsStore.Close();
    if (opts.logToFile) Log::CloseFile();
}

void Runtime::Step(int frames) {
    for (int i = 0; i < frames && !QuitRequested(); ++i) gameWorld.RunFrame(opts.frameStep);
}

void Runtime::RunFrame(double dt) { gameWorld.RunFrame(dt); }

void Runtime::RunFor(double seconds) {
    // Count frames rather than add up steps, so float rounding cannot add or drop a frame.
    long frames = static_cast<long>(seconds / opts.frameStep + 0.5);
    for (long i = 0; i < frames && !QuitRequested(); ++i) gameWorld.RunFrame(opts.frameStep);
}

void Runtime::Pause(bool paused) {
    if (!paused) {
        Resume(0.0);
        return;
    }
    Application::SetPaused(true, 0.0);
    gameWorld.Pause(true);
}

void Runtime::Resume(double secondsAway) {
    Application::SetPaused(false, secondsAway < 0.0 ? 0.0 : secondsAway);
    gameWorld.Pause(false);
}

void Runtime::Focus(bool focused) {
    Application::SetFocused(focused);
    gameWorld.Focus(focused);
    // A desktop game that loses the focus may be closed from the task bar without a quit call.
    if (!focused) settingsStore.Flush();
}

void Runtime::Quit() {
    if (quitDone) return;
    quitDone = true;
    gameWorld.Quit();
    settingsStore.Flush();
    settingsStore.Checkpoint();
}

}  // namespace verdant
