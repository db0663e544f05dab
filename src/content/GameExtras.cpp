/*
 * Builds four groups of objects around the play and wires their components to each other. Build
 * runs the builders one after another inside a single world build, and each writes references to
 * its main parts into the shared Built result. Windows and labels are made complete and then
 * hidden, while the components that show them again sit on canvas roots that stay active. Button
 * handlers hold a Ref to their component and test it on each click. The settings window also
 * reaches into the game screen, and creator mode looks up canvases by name, so those must exist
 * beforehand.
 */
#include "content/GameExtras.h"

#include "content/GameScreen.h"
#include "core/AudioSourceInfo.h"
#include "core/CreativeModeManager.h"
#include "core/FPSDisplay.h"
#include "core/GameSettings.h"
#include "core/InternetController.h"
#include "core/MusicManager.h"
#include "core/UiBuilder.h"
#include "platform/audio/Audio.h"
#include "platform/ui/UI.h"

#include <array>
#include <cstdio>
#include <utility>
#include <vector>

namespace verdant::GameExtras {

namespace {

using namespace UiBuilder;

// Shared by the settings window, the offline notice and the creator key help.
const Color kWindowColor(0.12f, 0.16f, 0.12f, 0.95f);
const Color kTrackColor(0.06f, 0.09f, 0.06f, 0.9f);
const Color kFillColor(0.55f, 0.85f, 0.40f, 1.0f);
const Color kCloseColor(0.70f, 0.28f, 0.22f, 1.0f);
// Used to build the window and again when it is registered with the game screen's controls, so the
// two sizes cannot differ.
const Vec2 kWindowSize(620.0f, 420.0f);

/// Opens and closes the settings window: its button and its close button (Escape: WindowFocus).
class SettingsToggle : public Component {
public:
    Ref<GameObject> window;

    // Flips the window's own active flag, so one method serves for both opening and closing. Does
    // nothing once the window is gone.
    void Toggle() {
        if (GameObject* w = window) w->SetActive(!w->activeSelf());
    }
};

/// Shows a slider's value as a percentage beside it, whoever set the value.
class SliderPercent : public Component {
public:
    Ref<Slider> slider;
    Ref<Text> label;
    // Turns the slider's value into percent: 100 suits a range of 0 to 1, and BuildSettings
    // replaces it for the camera row.
    float scale = 100.0f;

    void Update() override {
        Slider* s = slider;
        Text* t = label;
        if (!s || !t) return;
        char buffer[16];
        // Adding 0.5 before the cast rounds to the nearest whole number: 0.456 gives 46.1 and
        // shows 46%. This holds for values from zero up, since the cast cuts towards zero. Even
        // the longest int with its sign, the percent sign and the end mark fits in 16 characters.
        std::snprintf(buffer, sizeof buffer, "%d%%", static_cast<int>(s->value() * scale + 0.5f));
        t->text = buffer;
    }
};

/// A labelled slider row of the settings window.
Slider& SliderRow(Transform& window, const std::string& name, const std::string& caption, float y, float min,
                  float max, Text*& valueOut) {
    PlacedLabel(window, name + "Label", caption, 26.0f, TextAnchor::MiddleLeft, Vec2(0, 1), Vec2(0, 1),
                Vec2(32, y), Vec2(190, 48));
    // The label is 48 tall and the track 24, so starting 12 lower puts both middles at y - 24.
    // Rows hang from the window's top left corner, which is why y is negative.
    GameObject& track = Placed(window, name, Vec2(0, 1), Vec2(0, 1), Vec2(230, y - 12), Vec2(260, 24));
    // The track catches the pointer for the slider on it; the fill and the knob do not, so a press
    // on either still reaches the track.
    Panel(track, kTrackColor, true);
    Slider& slider = track.AddComponent<Slider>();
    slider.minValue = min;
    slider.maxValue = max;
    GameObject& fillArea = Stretched(track.transform(), "Fill Area", RectOffset{4, 4, 4, 4});
    GameObject& fill = Stretched(fillArea.transform(), "Fill");
    Panel(fill, kFillColor, false);
    slider.fillRect = fill.GetComponent<RectTransform>();
    GameObject& handle = Placed(track.transform(), "Handle", Vec2(0, 0.5f), Vec2(0.5f, 0.5f), Vec2(), Vec2(34, 34));
    Image& knob = handle.AddComponent<Image>();
    knob.type = ImageType::Rounded;
    // Half of the handle's 34, which makes the knob a circle.
    knob.cornerRadius = 17.0f;
    knob.color = Color(1.0f, 1.0f, 1.0f, 1.0f);
    knob.raycastTarget = false;
    slider.handleRect = handle.GetComponent<RectTransform>();
    // Left empty here and handed back, so that BuildSettings can attach the SliderPercent that
    // fills it.
    valueOut = &PlacedLabel(window, name + "Value", "", 24.0f, TextAnchor::MiddleRight, Vec2(1, 1), Vec2(1, 1),
                            Vec2(-28, y), Vec2(90, 48));
    return slider;
}

void BuildSettings(const Options& options, Built& built) {
    GameObject& root = CanvasRoot("SettingsCanvas", options.parent, 37);  // over the guide's hints
    GameSettings& gameSettings = root.AddComponent<GameSettings>();
    // On the canvas root and not on the window, so it stays active while the window is hidden and
    // can open it again.
    SettingsToggle& toggle = root.AddComponent<SettingsToggle>();

    GameObject& window = Placed(root.transform(), "SettingsWindow", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(),
                                kWindowSize);
    Panel(window, kWindowColor, true);
    Transform& w = window.transform();
    PlacedLabel(w, "Title", "Settings", 34.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1), Vec2(0, -16),
                Vec2(400, 50));
    Text* musicValue = nullptr;
    Text* soundValue = nullptr;
    Text* sentivityValue = nullptr;
    Slider& music = SliderRow(w, "MusicSlider", "Music", -96, 0.0f, 1.0f, musicValue);
    Slider& sound = SliderRow(w, "SoundSlider", "Sound", -170, 0.0f, 1.0f, soundValue);
    Slider& sentivity = SliderRow(w, "SentivitySlider", "Camera", -244, GameSettings::kSentivityMin,
                                  GameSettings::kSentivityMax, sentivityValue);
    // GameSettings gets the sliders themselves; no starting value is set here.
    gameSettings.musicSlider = &music;
    gameSettings.soundSlider = &sound;
    gameSettings.sentivitySlider = &sentivity;

    Button& close = MakeButton(w, "Close", "Close", kCloseColor, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 24),
                               Vec2(180, 64));
    // Relies on MakeButton giving the button a Text child, as the result is used without a test.
    close.GetComponentInChildren<Text>(true)->fontSize = 26.0f;
    // Captured by both buttons in place of a plain reference. The opening button lives under the
    // game screen's canvas and may outlast this toggle, in which case a click does nothing.
    Ref<SettingsToggle> toggleRef(toggle);
    close.onClick.AddListener([toggleRef] {
        if (SettingsToggle* t = toggleRef.Get()) t->Toggle();
    });
    toggle.window = &window;

    const std::array<std::pair<Slider*, Text*>, 3> rows{
        {{&music, musicValue}, {&sound, soundValue}, {&sentivity, sentivityValue}}};
    for (const auto& [slider, label] : rows) {
        SliderPercent& percent = label->gameObject().AddComponent<SliderPercent>();
        percent.slider = slider;
        percent.label = label;
        // Makes the highest camera setting read 100%: were the maximum 2, a value of 1 would show
        // 50%. A lowest setting above zero therefore reads above 0%.
        if (slider == &sentivity) percent.scale = 100.0f / GameSettings::kSentivityMax;
    }
    window.SetActive(false);

    // Without a screen the window is still built, but gets no opening button and joins no window
    // list. The canvas and the controls are tested separately, so either may be missing.
    if (const GameScreen* screen = options.screen) {
        if (Canvas* hud = screen->canvas) {
            Button& open = MakeButton(hud->transform(), "SettingsButton", "Settings", kButtonColor, Vec2(1, 1),
                                      Vec2(1, 1), Vec2(-16, -88), Vec2(150, 52));
            open.GetComponentInChildren<Text>(true)->fontSize = 22.0f;
            open.onClick.AddListener([toggleRef] {
                if (SettingsToggle* t = toggleRef.Get()) t->Toggle();
            });
        }
        if (GameScreenControls* controls = screen->controls) controls->windows.push_back({Ref<GameObject>(window), kWindowSize});
    }
    built.settingsWindow = &window;
    built.gameSettings = &gameSettings;
}

/// The background tracks, made once per run of the program.
const std::vector<AudioClipPtr>& Tracks() {
    // Filled on the first call, which comes only from BuildMusic: with withMusic off, no track is
    // made. Later builds reuse the same clips.
    static const std::vector<AudioClipPtr> tracks = [] {
        std::vector<AudioClipPtr> made;
        for (int i = 0; i < SoundRecipes::kMusicTrackCount; ++i) made.push_back(SoundRecipes::MusicTrack(i));
        return made;
    }();
    return tracks;
}

void BuildMusic(const Options& options, Built& built) {
    GameObject& go = GameObject::Create("Music", options.parent);
    AudioSource& source = go.AddComponent<AudioSource>();
    // No clip is set on the source here; choosing and starting one is left to the MusicManager,
    // which gets the source and the tracks below.
    source.playOnAwake = false;
    source.loop = true;  // the tracks are seamless loops: the fade-out may run past a track's end
    source.outputGroup = AudioGroup::Music;
    go.AddComponent<AudioSourceInfo>().isMusic = true;
    MusicManager& music = go.AddComponent<MusicManager>();
    music.audioSource = &source;
    music.musicClips = Tracks();
    built.music = &music;
}

void BuildOfflineNotice(const Options& options, Built& built) {
    GameObject& root = CanvasRoot("OfflineCanvas", options.parent, 38);
    // Sits on the canvas root, not on the panel it shows, so hiding the panel does not switch the
    // watcher off.
    InternetController& watcher = root.AddComponent<InternetController>();
    GameObject& panel = Placed(root.transform(), "OfflineNotice", Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 170),
                               Vec2(560, 64));
    Panel(panel, kWindowColor, false);  // only its close button catches the pointer: taps reach the garden
    PlacedLabel(panel.transform(), "Text", "You are offline. The garden grows on anyway.", 22.0f,
                TextAnchor::MiddleLeft, Vec2(0, 0.5f), Vec2(0, 0.5f), Vec2(18, 0), Vec2(460, 56));
    Button& close = MakeButton(panel.transform(), "Close", "X", kCloseColor, Vec2(1, 0.5f), Vec2(1, 0.5f),
                               Vec2(-8, 0), Vec2(48, 48));
    Ref<InternetController> watcherRef(watcher);
    close.onClick.AddListener([watcherRef] {
        // Closing goes through the watcher instead of hiding the panel directly, so the watcher
        // takes part in it.
        if (InternetController* w = watcherRef.Get()) w->CloseNotice();
    });
    panel.SetActive(false);
    watcher.internetPanel = &panel;
    built.internet = &watcher;
}

void BuildCreatorMode(const Options& options, Built& built) {
    // The highest order of the three canvases made here (37, 38 and 45), so creator mode draws
    // over the settings and the offline notice.
    GameObject& root = CanvasRoot("CreatorCanvas", options.parent, 45);
    Text& fps = PlacedLabel(root.transform(), "FPS", "", 22.0f, TextAnchor::MiddleLeft, Vec2(0, 1), Vec2(0, 1),
                            Vec2(16, -88), Vec2(200, 36));
    FPSDisplay& display = fps.gameObject().AddComponent<FPSDisplay>();
    display.fpsText = &fps;
    fps.gameObject().SetActive(false);

    GameObject& help = Placed(root.transform(), "KeyHelp", Vec2(1, 0.5f), Vec2(1, 0.5f), Vec2(-16, 0), Vec2(320, 250));
    Panel(help, kWindowColor, false);
    GameObject& helpText = Stretched(help.transform(), "Text", RectOffset{14, 10, 10, 10});
    // Plain text with no link to the key handling, so a changed key must be changed here by hand.
    Label(helpText,
          "Creator keys\nV: hide the interface\nR: reload\nI: this help\nF1-F5: a random item\nF6 / F7: +2,500 / "
          "+25,000\nF8: -5,000\nF9: time x4",
          20.0f, TextAnchor::MiddleLeft);
    help.SetActive(false);

    CreativeModeManager& creator = root.AddComponent<CreativeModeManager>();
    creator.fpsLabel = &fps.gameObject();
    creator.instructionPanel = &help;
    for (const char* name : {"GameScreenCanvas", "InventoryCanvas", "TutorialCanvas"}) {
        // Names that are not found are skipped, so creator mode works with whichever of these
        // canvases exist. One created later is not picked up, and a renamed canvas drops out
        // without notice.
        if (GameObject* canvas = World::Current().Find(name)) creator.canvases.emplace_back(*canvas);
    }
    root.AddComponent<InventoryTest>();
    built.creator = &creator;
}

}  // namespace

Built Build(const Options& options) {
    // A parent decides the world, so the build is opened and closed on the world that the parent
    // belongs to; without one the current world is used.
    World& world = options.parent ? options.parent->gameObject().world() : World::Current();
    Built built;
    // Must be paired with EndBuild: an early return added between them would leave the build open.
    world.BeginBuild();
    BuildSettings(options, built);
    if (options.withMusic) BuildMusic(options, built);
    BuildOfflineNotice(options, built);
    BuildCreatorMode(options, built);
    world.EndBuild();
    return built;
}

}  // namespace verdant::GameExtras
