#include "app/ScriptRunner.h"
#include "bots/BotDebugView.h"

#include "app/ScriptWaitFor.h"

#include "ads/AdsManager.h"
#include "ads/BannerManager.h"
#include "app/ScriptGardenAnswers.h"
#include "app/ScriptOutfit.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/Money.h"
#include "items/InventoryManager.h"
#include "persistence/SaveSystem.h"
#include "platform/clients/FakeAdClient.h"
#include "platform/clients/HouseAdClient.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/json/Json.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Settings.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/UI.h"
#include "shops/SeedShopManager.h"
#include "sky/SkyDebugView.h"
#include "tutorial/TutorialManager.h"

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>

namespace verdant {

namespace {

// Where an object stands among its siblings of the same name (1 for the first), and how many there are.
std::pair<int, int> SameNameRank(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) return {1, 1};
    int rank = 0;
    int count = 0;
    for (const Transform* sibling : parent->Children()) {
        if (sibling->gameObject().IsDestroyed() || sibling->gameObject().name() != t.gameObject().name()) continue;
        ++count;
        if (sibling == &t) rank = count;
    }
    return {rank, count};
}

// One step of a path: the name, with "[k]" after it when siblings share the name (the hotbar's slots).
std::string PathStep(const Transform& t) {
    const auto [rank, count] = SameNameRank(t);
    std::string step = t.gameObject().name();
    if (count > 1) step += "[" + std::to_string(rank) + "]";
    return step;
}

// The object's path from its root, steps joined by '/'.
std::string PathOf(const GameObject& go) {
    std::string path = PathStep(go.transform());
    for (const Transform* t = go.transform().parent(); t; t = t->parent()) path = PathStep(*t) + "/" + path;
    return path;
}

// True when a path step names t: its name, and its rank among same-named siblings when "[k]" is given.
bool StepNames(const Transform& t, std::string_view step) {
    // The parser has refused ranks that are not whole numbers from 1 up.
    const std::optional<int> wanted = TakeUiPathIndex(step);
    if (step != t.gameObject().name()) return false;
    return !wanted || SameNameRank(t).first == *wanted;
}

// The nearest object from start upward with an enabled click handler (where a click there goes).
GameObject* ClickTarget(GameObject* start) {
    for (Transform* t = start ? &start->transform() : nullptr; t; t = t->parent()) {
        GameObject& g = t->gameObject();
        for (const auto& c : g.Components()) {
            if (!c->IsDestroyed() && c->isActiveAndEnabled() && dynamic_cast<IPointerClickHandler*>(c.get())) return &g;
        }
    }
    return nullptr;
}

// What a clickable element says: its own text, else the first label below it (a button's).
std::string ShownText(const GameObject& go) {
    if (const Text* own = go.GetComponent<Text>()) return own->text;
    if (const Text* label = go.GetComponentInChildren<Text>()) return label->text;
    return "";
}

// The first active object below t (or t itself) whose path from t is the rest of path, or null.
GameObject* FindBelow(Transform& t, std::string_view path) {
    GameObject& g = t.gameObject();
    if (g.IsDestroyed() || !g.activeInHierarchy()) return nullptr;
    const size_t slash = path.find('/');
    if (!StepNames(t, path.substr(0, slash))) return nullptr;
    if (slash == std::string_view::npos) return &g;
    for (Transform* child : t.Children()) {
        if (GameObject* found = FindBelow(*child, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The active object at exactly this path from its root, or null.
GameObject* FindByPath(World& world, std::string_view path) {
    for (Transform* root : world.Roots()) {
        if (GameObject* found = FindBelow(*root, path)) return found;
    }
    return nullptr;
}

// The store's value at a key it holds as JSON: an int, a float or a string. The store tells a
// value's type only through its defaults: a typed read that ignores its default found that type.
void WriteStoredValue(JsonWriter& w, std::string_view key) {
    const SettingsAccess& s = settings;
    if (s.GetInt(key, 0) == s.GetInt(key, 1)) {
        w.Int(s.GetInt(key));
    } else if (s.GetFloat(key, 0.0f) == s.GetFloat(key, 1.0f)) {
        w.Float(s.GetFloat(key));
    } else {
        w.String(s.GetString(key));
    }
}

}  // namespace

void ScriptRunner::LogCollector::Write(LogLevel, std::string_view text) {
    // A long run driven through a pipe that never asks for the log must not grow without bound.
    if (lines.size() >= kMaxLogLines) lines.pop_front();
    lines.emplace_back(text);
}

ScriptRunner::ScriptRunner(ScriptDriver& d, std::ostream& o) : driver(d), out(o) {
    Device::SetUtcClock(&utc);
    Log::AddSink(&log);
}

ScriptRunner::~ScriptRunner() {
    if ((tracingSaves || commitsToDeath > 0) && driver.game().running()) settings.Store().SetCommitObserver(nullptr);
    Log::RemoveSink(&log);
    Device::SetUtcClock(nullptr);
}

ScriptedInput& ScriptRunner::input() {
    if (!scripted || inputForStart != driver.game().starts()) {
        scripted = std::make_unique<ScriptedInput>(driver.game().runtime().world());
        inputForStart = driver.game().starts();
        walkKeys.clear();
    }
    return *scripted;
}

void ScriptRunner::Emit(const std::string& json) {
    out << json << '\n';
    out.flush();
}

int ScriptRunner::Run(std::istream& in) {
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        if (!RunLine(line, ++number)) return kScriptFailed;
    }
    return kScriptOk;
}

bool ScriptRunner::RunLine(std::string_view line, int lineNumber) {
    ScriptCommand command;
    std::string error;
    bool ok = ParseScriptLine(line, command, error);
    if (ok && command.kind != ScriptCommand::Kind::None) ok = Execute(command, error);
    if (ok) return true;
    JsonWriter w(256);
    w.BeginObject();
    w.Key("error");
    w.String(error);
    w.Key("line");
    w.Int(lineNumber);
    w.EndObject();
    Emit(w.Take());
    return false;
}

bool ScriptRunner::Frames(int count, std::string& error) {
    for (int i = 0; i < count; ++i) {
        if (!driver.RunFrame()) {
            ended = true;
            error = "the game has ended";
            return false;
        }
    }
    return true;
}

bool ScriptRunner::Seconds(double seconds, std::string& error) {
    if (std::optional<double> step = driver.fixedStep()) {
        // Counted in frames, so float sums cannot add or drop one.
        return Frames(static_cast<int>(std::llround(seconds / *step)), error);
    }
    const double start = driver.game().runtime().world().clock().unscaledTime;
    while (driver.game().runtime().world().clock().unscaledTime - start < seconds) {
        if (!Frames(1, error)) return false;
    }
    return true;
}

bool ScriptRunner::Press(Vec2 screen, std::string& error) {
    ScriptedInput& in = input();
    if (driver.touch()) {
        in.TouchBegin(0, screen);
        if (!Frames(1, error)) return false;
        in.TouchEnd(0, screen);
        return Frames(1, error);
    }
    in.MoveMouse(screen);
    in.PressMouse(0);
    if (!Frames(1, error)) return false;
    // In a window the real pointer may have reported meanwhile; the release is where the script pressed.
    in.MoveMouse(screen);
    in.ReleaseMouse(0);
    return Frames(1, error);
}

void ScriptRunner::SetHeldKeys(const std::set<KeyCode>& wanted) {
    ScriptedInput& in = input();
    for (KeyCode k : walkKeys) {
        if (!wanted.count(k)) in.ReleaseKey(k);
    }
    for (KeyCode k : wanted) {
        if (!walkKeys.count(k)) in.PressKey(k);
    }
    walkKeys = wanted;
}

bool ScriptRunner::WalkTo(Vec3 target, std::string& error) {
    input();
    const double start = driver.game().runtime().world().clock().unscaledTime;
    float distance = 0.0f;
    while (true) {
        GameManager* manager = GameManager::Instance;
        GameObject* player = manager ? manager->player.Get() : nullptr;
        if (!player) {
            SetHeldKeys({});
            error = "walk-to needs the player (GameManager's player), and there is none";
            return false;
        }
        const Vec3 at = player->transform().position();
        const float dx = target.x - at.x;
        const float dz = target.z - at.z;
        distance = std::sqrt(dx * dx + dz * dz);
        const double walked = driver.game().runtime().world().clock().unscaledTime - start;
        if (distance <= kWalkArrival || walked >= kWalkTimeout) break;

        // The way to go in the camera's view, flattened onto the ground: W is the camera's forward.
        Vec3 forward = Vec3::forward;
        if (Camera* camera = Camera::main()) {
            forward = camera->transform().forward();
            if (std::abs(forward.x) + std::abs(forward.z) < 1e-3f) forward = camera->transform().up();
        }
        const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
        const float fx = flat > 0.0f ? forward.x / flat : 0.0f;
        const float fz = flat > 0.0f ? forward.z / flat : 1.0f;
        // Left-handed with y up: the right of forward (fx, fz) is (fz, -fx).
        const float ahead = (dx * fx + dz * fz) / distance;
        const float side = (dx * fz - dz * fx) / distance;
        constexpr float kSector = 0.38268343f;  // sin 22.5 degrees: eight directions of 45 degrees each
        std::set<KeyCode> keys;
        if (ahead > kSector) keys.insert(KeyCode::W);
        if (ahead < -kSector) keys.insert(KeyCode::S);
        if (side > kSector) keys.insert(KeyCode::D);
        if (side < -kSector) keys.insert(KeyCode::A);
        SetHeldKeys(keys);
        if (!Frames(1, error)) {
            SetHeldKeys({});
            return false;
        }
    }
    SetHeldKeys({});
    if (distance > kWalkArrival) {
        char text[160];
        std::snprintf(text, sizeof text, "[Script] walk-to stopped %.2f m short of (%.2f, %.2f) after %.0f s.",
                      distance, target.x, target.z, kWalkTimeout);
        Log::Warning(text);
    }
    return true;
}

bool ScriptRunner::ClickUi(const std::string& path, std::string& error) {
    World& world = driver.game().runtime().world();
    GameObject* go = FindByPath(world, path);
    const RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        error = "no shown UI element at " + path;
        return false;
    }
    world.GetOrAddService<CanvasSystem>().UpdateLayout();
    return Press(rect->GetScreenRect().center(), error);
}

std::vector<std::pair<GameObject*, Rect>> ScriptRunner::ClickableUi() {
    World& world = driver.game().runtime().world();
    CanvasSystem& canvases = world.GetOrAddService<CanvasSystem>();
    canvases.UpdateLayout();
    std::vector<UIElement> elements;
    canvases.CollectElements(elements);
    const EventSystem* events = world.FindService<EventSystem>();
    std::vector<std::pair<GameObject*, Rect>> listed;
    // Top-most first, as the pointer meets them.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        const UIElement& e = *it;
        if (!e.graphic || !e.graphic->raycastTarget || !e.blocksRaycasts || !e.interactable) continue;
        if (e.alpha <= 0.0f) continue;
        GameObject* target = ClickTarget(e.object);
        if (!target || std::any_of(listed.begin(), listed.end(), [&](const auto& l) { return l.first == target; })) continue;
        const RectTransform* rect = target->GetComponent<RectTransform>();
        const Rect r = rect ? rect->GetScreenRect() : e.screenRect;
        // Shown and clickable: a click at its centre reaches it.
        if (!events || ClickTarget(events->RaycastTopmost(r.center())) != target) continue;
        if (const Selectable* s = target->GetComponent<Selectable>(); s && !s->IsInteractable()) continue;
        listed.emplace_back(target, r);
    }
    return listed;
}

bool ScriptRunner::UiShown(const std::string& path) {
    GameObject* go = FindByPath(driver.game().runtime().world(), path);
    if (!go || !go->GetComponent<RectTransform>()) return false;
    // Something to click is shown once a click at its centre would reach it, as ui-list has it.
    GameObject* target = ClickTarget(go);
    if (!target) return true;
    const auto clickable = ClickableUi();
    return std::any_of(clickable.begin(), clickable.end(), [&](const auto& l) { return l.first == target; });
}

void ScriptRunner::ListUi() {
    JsonWriter w;
    w.BeginObject();
    w.Key("ui");
    w.BeginArray();
    for (const auto& [target, r] : ClickableUi()) {
        w.Element();
        w.BeginObject();
        w.Key("path");
        w.String(PathOf(*target));
        w.Key("text");
        w.String(ShownText(*target));
        w.Key("x");
        w.Int(static_cast<int>(std::lround(r.x)));
        w.Key("y");
        w.Int(static_cast<int>(std::lround(r.y)));
        w.Key("w");
        w.Int(static_cast<int>(std::lround(r.width)));
        w.Key("h");
        w.Int(static_cast<int>(std::lround(r.height)));
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
    Emit(w.Take());
}

bool ScriptRunner::Execute(const ScriptCommand& c, std::string& error) {
    using K = ScriptCommand::Kind;
    if (c.kind == K::Restart || c.kind == K::Kill) {
        scripted.reset();
        walkKeys.clear();
        ended = false;
        if (!driver.Restart(c.kind == K::Kill)) {
            error = "the game could not start again";
            return false;
        }
        if (tracingSaves || commitsToDeath > 0) WatchCommits();
        // Answered once the new game's first frame has run: its scene is loaded and started, the
        // garden restored, so the next line sees the game as a player would.
        return Frames(1, error);
    }
    if (c.kind == K::ClockAdvance) {
        utc.Advance(c.number);
        // Time away as a phone has it: the game goes to the background and comes back S seconds later.
        if (c.number > 0.0 && !ended && driver.game().running()) {
            Runtime& rt = driver.game().runtime();
            rt.Pause(true);
            rt.Resume(c.number);
        }
        return true;
    }
    if (ended || !driver.game().running()) {
        error = "the game has ended; only restart or kill can go on";
        return false;
    }
    switch (c.kind) {
        case K::Wait: return Seconds(c.number, error);
        case K::Frames: return Frames(c.count, error);
        case K::KeyDown: input().PressKey(c.key); return true;
        case K::KeyUp: input().ReleaseKey(c.key); return true;
        case K::KeyPress:
            input().PressKey(c.key);
            if (!Frames(1, error)) return false;
            input().ReleaseKey(c.key);
            return Frames(1, error);
        case K::MouseMove: input().MoveMouse(Vec2(c.point.x, c.point.y)); return true;
        case K::MouseDown: input().PressMouse(c.button); return true;
        case K::MouseUp: input().ReleaseMouse(c.button); return true;
        case K::Click: return Press(Vec2(c.point.x, c.point.y), error);
        case K::Wheel: input().Scroll(Vec2(0.0f, static_cast<float>(c.number))); return true;
        case K::TapWorld: {
            Camera* camera = Camera::main();
            if (!camera) {
                error = "tap-world needs a main camera, and there is none";
                return false;
            }
            const Vec3 screen = camera->WorldToScreenPoint(c.point);
            if (screen.z <= 0.0f) {
                error = "that point is behind the main camera";
                return false;
            }
            return Press(Vec2(screen.x, screen.y), error);
        }
        case K::UiClick: return ClickUi(c.name, error);
        case K::UiList: ListUi(); return true;
        case K::WalkTo: return WalkTo(c.point, error);
        case K::StoreSetInt: settings.SetInt(c.name, c.count); return true;
        case K::StoreSetFloat: settings.SetFloat(c.name, static_cast<float>(c.number)); return true;
        case K::StoreSetString: settings.SetString(c.name, c.text); return true;
        case K::StoreDelete: settings.DeleteKey(c.name); return true;
        case K::Print: return Print(c, error);
        case K::WaitFor: return WaitFor(c, error);
        case K::TraceSaves:
            tracingSaves = true;
            WatchCommits();
            return true;
        case K::DieBeforeCommit:
            commitsToDeath = c.count;
            WatchCommits();
            return true;
        case K::Screenshot: {
            error = driver.Screenshot(c.name);
            return error.empty();
        }
        case K::SkySet: return SkyDebugView::Set(c.name, error);
        case K::AdsFailLoads: {
            if (auto* house = dynamic_cast<HouseAdClient*>(&Ads::client())) {
                house->failLoads = c.count != 0;
            } else if (auto* fake = dynamic_cast<FakeAdClient*>(&Ads::client())) {
                fake->failLoads = c.count != 0;
            } else {
                error = "no ad network is running (--no-ads, or no valid ad settings)";
                return false;
            }
            return true;
        }
        default: error = "this command cannot run here"; return false;
    }
}

void ScriptRunner::WatchCommits() {
    // The fingerprint is printed before the commit: a run killed right after the line was written
    // but before the commit went through leaves the state of the line before it, printed too.
    // Only commits between frames (a frame's end, pause, quit) are states a player can be left with;
    // a commit in the middle of a frame would hold half of what the frame did, and is not printed.
    auto emit = [this](const SettingsStore& store) {
        if (!tracingSaves || (World::HasCurrent() && World::Current().InFrame())) return;
        char line[48];
        std::snprintf(line, sizeof line, "{\"save\":\"%016llx\"}", static_cast<unsigned long long>(store.Digest()));
        Emit(line);
    };
    auto watch = [this, emit](const SettingsStore& store) {
        // A crash at the worst moment: the commits before this one are through, this one never starts.
        if (commitsToDeath > 0 && --commitsToDeath == 0) std::raise(SIGKILL);
        emit(store);
    };
    SettingsStore& store = settings.Store();
    store.SetCommitObserver(watch);
    // What the file holds from now on: written first when something is pending.
    if (!store.HasPendingChanges() || !store.Flush()) emit(store);
}

bool ScriptRunner::WaitFor(const ScriptCommand& c, std::string& error) {
    // Game time: frames of the fixed step headless; in a window the game clock's seconds, which a
    // slow frame advances by at most a third of a second, so a loaded machine only takes longer.
    const std::optional<double> step = driver.fixedStep();
    const long long maxFrames = step ? std::llround(c.number / *step) : -1;
    const double start = driver.game().runtime().world().clock().time;
    for (long long frame = 0;; ++frame) {
        bool holds = false;
        if (c.name == "ui") {
            holds = UiShown(c.text);
        } else {
            const std::optional<long long> value = WaitForCount(c.name, error);
            if (!value) return false;
            holds = WaitForHolds(*value, c.text, c.target);
        }
        if (holds) return true;
        const double waited = driver.game().runtime().world().clock().time - start;
        if (step ? frame >= maxFrames : waited >= c.number) break;
        if (!Frames(1, error)) return false;
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", c.number);
    error = c.name == "ui" ? "no shown UI element at " + c.text + " after " + seconds + " s"
                           : "wait-for " + c.name + " " + c.text + " " + std::to_string(c.target) + " did not hold after " +
                                 seconds + " s";
    return false;
}

bool ScriptRunner::Print(const ScriptCommand& c, std::string& error) {
    const std::string& what = c.name;
    JsonWriter w;
    w.BeginObject();
    if (what == "coins") {
        w.Key("coins");
        w.Int(Money::Coins());
    } else if (what == "inventory" || what == "selected") {
        InventoryManager* inventory = InventoryManager::Instance;
        if (!inventory) {
            error = "there is no inventory in this scene";
            return false;
        }
        if (what == "inventory") {
            w.Key("inventory");
            w.BeginArray();
            for (const InventoryItemPtr& item : inventory->items) {
                if (!item) continue;
                w.Element();
                w.BeginObject();
                w.Key("id");
                w.String(item->GetID());
                w.Key("quantity");
                w.Int(item->quantity);
                w.Key("weight");
                w.Float(item->weight);
                w.EndObject();
            }
            w.EndArray();
        }
        w.Key("selected");
        w.Int(inventory->selectedIndex);
    } else if (what == "garden") {
        SaveSystem* save = SaveSystem::Instance;
        if (!save) {
            error = "there is no garden save in this scene";
            return false;
        }
        // The record's own text goes in whole, exactly as the save would write it.
        Emit("{\"garden\":" + Json::Write(save->Collect(Device::UtcNow())) + "}");
        return true;
    } else if (what == "shop" && c.text != "seeds") {
        if (!ScriptGardenAnswers::WriteGoodsShop(w, c.text, error)) return false;
    } else if (what == "plots") {
        if (!ScriptGardenAnswers::WritePlots(w, error)) return false;
    } else if (what == "obstacles") {
        if (!ScriptGardenAnswers::WriteObstacles(w, error)) return false;
    } else if (what == "shop") {
        SeedShopManager* shop = FindObjectOfType<SeedShopManager>(true);
        if (!shop) {
            error = "there is no seed shop in this scene";
            return false;
        }
        ScriptGardenAnswers::WriteStock(w, shop->currentStock, shop->NextRefreshTime());
    } else if (what == "player") {
        GameManager* manager = GameManager::Instance;
        GameObject* player = manager ? manager->player.Get() : nullptr;
        if (!player) {
            error = "there is no player in this scene";
            return false;
        }
        const Vec3 p = player->transform().position();
        w.Key("player");
        w.BeginObject();
        w.Key("x");
        w.Float(p.x);
        w.Key("y");
        w.Float(p.y);
        w.Key("z");
        w.Float(p.z);
        w.EndObject();
    } else if (what == "bots") {
        BotDebugView::Write(w);
    } else if (what == "sky") {
        if (!SkyDebugView::Write(w, error)) return false;
    } else if (what == "stats") {
        Emit(FrameStatsJson(driver.Stats()));
        return true;
    } else if (what == "ads") {
        AdsManager* ads = AdsManager::Instance;
        if (!ads) {
            error = "there are no ad placements in this scene";
            return false;
        }
        const BannerManager* banner = ads->bannerManager.Get();
        w.Key("ads");
        w.BeginObject();
        w.Key("next_inter_s");
        w.Float(ads->SecondsToNextOpportunity());
        w.Key("countdown");
        w.Int(ads->countdown());
        w.Key("banner");
        w.Bool(banner && banner->IsBannerShown());
        w.EndObject();
    } else if (what == "outfit") {
        if (!ScriptOutfit::Write(w, error)) return false;
    } else if (what == "log") {
        w.Key("log");
        w.BeginArray();
        for (const std::string& line : log.lines) {
            w.Element();
            w.String(line);
        }
        w.EndArray();
        log.lines.clear();
    } else if (what == "tutorial") {
        const TutorialManager* tutorial = TutorialManager::Instance;
        w.Key("tutorial");
        w.BeginObject();
        w.Key("running");
        w.Bool(tutorial && tutorial->running());
        w.Key("step");
        w.Int(tutorial ? tutorial->currentTutor : settings.GetInt(TutorialManager::kCurrentKey, 0));
        w.Key("steps");
        w.Int(tutorial ? static_cast<int>(tutorial->items.size()) : 0);
        w.EndObject();
    } else if (what == "settings") {
        w.Key("settings");
        w.BeginObject();
        w.Key("music");
        w.Float(GameSettings::Music());
        w.Key("sound");
        w.Float(GameSettings::Sound());
        w.Key("sentivity");
        w.Float(GameSettings::Sentivity());
        w.EndObject();
    } else if (what == "store") {
        w.Key("key");
        w.String(c.text);
        w.Key("value");
        if (settings.HasKey(c.text)) {
            WriteStoredValue(w, c.text);
        } else {
            // JsonWriter has no null token; the answer is spliced by hand.
            std::string text = w.Take();
            Emit(text + "null}");
            return true;
        }
    } else {
        error = "cannot print " + what;
        return false;
    }
    w.EndObject();
    Emit(w.Take());
    return true;
}

}  // namespace verdant
