/*
 * Keeps a process-wide list of named scene builders and swaps the world from one scene to another.
 * A direct load checks its scene and hands the swap to the world's end of frame. A background load
 * is an operation shared by the caller and a driver component, which marks it ready at the end of
 * a frame and swaps once the caller allows it. Both ways end in Swap, which removes the old
 * scene's objects before the new builder runs.
 */
#include "platform/core/SceneManager.h"

#include "platform/core/Layers.h"
#include "platform/core/Scene.h"
#include "platform/log/Log.h"

#include <vector>

namespace verdant {

namespace {

struct SceneEntry {
    std::string name;
    std::function<void()> build;
};

// The game's list of scenes is fixed at start-up, like a build's scene list.
struct SceneRegistry {
    std::vector<SceneEntry> scenes;
    int active = -1;
};

// The list is made on first use, so scenes can be registered even while other static objects are
// being initialised.
SceneRegistry& Registry() {
    static SceneRegistry r;
    return r;
}

int IndexOf(std::string_view name) {
    auto& s = Registry().scenes;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The index must be valid; the callers check it. active is set before the build, so builder code
// that asks for the active scene gets the new one.
void Swap(World& world, int index) {
    world.DestroySceneObjects();
    Registry().active = index;
    const SceneEntry& e = Registry().scenes[index];
    world.BeginBuild();
    if (e.build) e.build();
    world.EndBuild();
    Log::Debug("[SceneManager] Loaded scene \"" + e.name + "\".");
}

}  // namespace

/// Drives background loads from a hidden object that is kept across loads.
class SceneLoadDriver : public Component {
public:
    std::vector<std::shared_ptr<AsyncSceneLoad>> loads;

    void Update() override {
        // Each load is looked at once per frame, at its end.
        world().AtEndOfFrame([self = Ref<SceneLoadDriver>(this)] {
            // The driver may be removed before the frame ends; the Ref then reads empty.
            if (self) self->Advance();
        });
    }

    void Advance() {
        std::vector<std::shared_ptr<AsyncSceneLoad>> pending;
        // The list is emptied first because a builder run by Swap may ask for another load, which
        // adds to loads while this loop runs.
        pending.swap(loads);
        for (auto& op : pending) {
            int index = IndexOf(op->sceneName);
            // The scene list may have changed since the request. A load whose scene is gone ends
            // without a swap, and its progress stays where it was.
            if (index < 0) {
                op->done = true;
                continue;
            }
            op->loadProgress = 0.9f;
            if (op->allowSceneActivation) {
                Swap(world(), index);
                op->loadProgress = 1.0f;
                op->done = true;
            } else {
                // Stays at 0.9 and is looked at again in the next pass, until the caller allows
                // activation.
                loads.push_back(op);
            }
        }
    }

    static std::shared_ptr<AsyncSceneLoad> Start(const std::string& name) {
        World& w = World::Current();
        // Inactive objects are searched too, so that an existing driver is reused.
        SceneLoadDriver* driver = w.FindObjectOfType<SceneLoadDriver>(true);
        if (!driver) {
            GameObject& go = w.CreateObject("[SceneLoader]");
            go.SetLayer(kIgnoreRaycastLayer);
            // Swap would otherwise remove the driver together with the loads it still holds.
            w.KeepAcrossLoads(go);
            driver = &go.AddComponent<SceneLoadDriver>();
        }
        auto op = std::make_shared<AsyncSceneLoad>();
        op->sceneName = name;
        driver->loads.push_back(op);
        // Ready at the end of this frame, whatever the driver's own timing. Never inside this call:
        // the caller sets allowSceneActivation only after it returns.
        if (w.InFrame()) {
            w.AtEndOfFrame([d = Ref<SceneLoadDriver>(driver)] {
                if (d) d->Advance();
            });
        }
        return op;
    }
};

namespace SceneManager {

void Register(std::string name, std::function<void()> build) {
    // A known name gets the new builder but keeps its index: registering A, B and then A again
    // leaves two scenes, with A at 0.
    if (int i = IndexOf(name); i >= 0) {
        Registry().scenes[i].build = std::move(build);
        return;
    }
    Registry().scenes.push_back({std::move(name), std::move(build)});
}

int SceneCount() { return static_cast<int>(Registry().scenes.size()); }

std::string SceneName(int index) {
    if (index < 0 || index >= SceneCount()) return "";
    return Registry().scenes[index].name;
}

bool LoadScene(int index) {
    if (index < 0 || index >= SceneCount()) {
        Log::Error("[SceneManager] No scene with index " + std::to_string(index) + ".");
        return false;
    }
    World& w = World::Current();
    // Swap does not check the index, so it is checked above, at the request. True means that the
    // load was accepted; during a frame the old scene is still there on return.
    w.AtEndOfFrame([&w, index] { Swap(w, index); });
    return true;
}

bool LoadScene(std::string_view name) {
    int index = IndexOf(name);
    if (index < 0) {
        Log::Error("[SceneManager] No scene named \"" + std::string(name) + "\".");
        return false;
    }
    return LoadScene(index);
}

std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name) {
    if (IndexOf(name) < 0) {
        Log::Error("[SceneManager] No scene named \"" + std::string(name) + "\".");
        return nullptr;
    }
    return SceneLoadDriver::Start(std::string(name));
}

std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int index) {
    if (index < 0 || index >= SceneCount()) {
        Log::Error("[SceneManager] No scene with index " + std::to_string(index) + ".");
        return nullptr;
    }
    // The operation carries a name rather than an index, since Advance looks the scene up anew.
    return SceneLoadDriver::Start(Registry().scenes[index].name);
}

// Before the first load active is -1, which SceneName turns into an empty string.
std::string ActiveSceneName() { return SceneName(Registry().active); }

int ActiveSceneIndex() { return Registry().active; }

void ClearRegistry() {
    Registry().scenes.clear();
    // An index kept from before would point into the emptied list.
    Registry().active = -1;
}

}  // namespace SceneManager
}  // namespace verdant
