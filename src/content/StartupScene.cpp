/*
 * Builds the loading screen from code: a camera, a canvas with title, progress bar and hint label,
 * and an error panel that starts hidden. The widgets are made first and then handed to one
 * LoadScreen component, along with the name of the scene to load and the hint texts. Nothing here
 * starts a load or moves the bar; Build sets the starting state and leaves the rest to that
 * component.
 */
#include "content/StartupScene.h"

#include "content/GameScenes.h"
#include "core/LoadScreen.h"
#include "core/UiBuilder.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Application.h"
#include "platform/ui/UI.h"

namespace verdant::StartupScene {

// Const at namespace scope would normally be private to this file; the extern declaration in the
// included header is what makes it visible elsewhere. The texts name game figures such as three
// minutes in plain words, so a change to those rules needs a change here too.
const char* const kHints[] = {
    "Every fruit has its own weight: the heavier it is, the more the sell counter pays for it.",
    "The seed shop's stock changes every three minutes. Rare seeds do not stay long!",
    "Reusable seeds grow into plants that keep bearing fruit. Single-use seeds give one fruit.",
    "Your garden keeps growing while the game is closed.",
    "Stand near ripe fruit and hold the collect button to harvest them one after another.",
    "Keep some space between seeds: each one needs room to grow.",
    "The watering can makes a growing plant jump ahead by three minutes.",
    "Use the buttons at the top to jump straight to the shop, your garden or the sell counter.",
};
// Counted here because the header declares the array without a size, so sizeof on it works only
// where the list is written. Eight pointers give 8, and added hints are counted automatically.
const int kHintCount = static_cast<int>(sizeof(kHints) / sizeof(kHints[0]));

// Expects the world it builds into to be current. Sibling order matters on the canvas: the
// background comes first and the error panel last, so later widgets draw over earlier ones.
void Build() {
    using namespace UiBuilder;
    GameObject& cam = GameObject::Create("Main Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.backgroundColor = Vec3(0.36f, 0.62f, 0.34f);

    GameObject& root = CanvasRoot("LoadingCanvas", nullptr, 100);
    GameObject& background = Stretched(root.transform(), "Background");
    Panel(background, Color(0.42f, 0.70f, 0.38f), true).type = ImageType::Simple;

    Text& title = PlacedLabel(root.transform(), "Title", "Verdant", 96.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0.5f),
                              Vec2(0.5f, 0.5f), Vec2(0, 140), Vec2(900, 130));
    title.color = Color(1.0f, 0.97f, 0.82f);
    PlacedLabel(root.transform(), "Subtitle", "Grow, harvest, sell.", 30.0f, TextAnchor::MiddleCenter,
                Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 60), Vec2(900, 44));

    // The bar: a dark track with a light fill stretched from the left to the value.
    GameObject& track = Placed(root.transform(), "LoadingBar", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, -40),
                               Vec2(720, 34));
    Panel(track, Color(0.16f, 0.30f, 0.16f, 0.85f), false);
    Slider& bar = track.AddComponent<Slider>();
    // The bar shows progress only; the player cannot drag it.
    bar.SetInteractable(false);
    // Insets the fill by 5 on each side, so the 720 by 34 track leaves 710 by 24 for it and keeps
    // a dark rim.
    GameObject& fillArea = Stretched(track.transform(), "Fill Area", RectOffset{5, 5, 5, 5});
    GameObject& fill = Stretched(fillArea.transform(), "Fill");
    Panel(fill, Color(0.98f, 0.80f, 0.26f), false);
    bar.fillRect = fill.GetComponent<RectTransform>();
    // Starts the bar empty without raising a change event.
    bar.SetValueWithoutNotify(0.0f);

    Text& hint = PlacedLabel(root.transform(), "Hint", "", 26.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0.5f),
                             Vec2(0.5f, 0.5f), Vec2(0, -130), Vec2(1000, 100));

    // Shown only when the game scene cannot be loaded: the message and a way out.
    GameObject& error = Placed(root.transform(), "LoadError", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, -40),
                               Vec2(760, 240));
    Panel(error, Color(0.20f, 0.10f, 0.08f, 0.95f), true);
    Text& errorText = PlacedLabel(error.transform(), "Message", "", 28.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1),
                                  Vec2(0.5f, 1), Vec2(0, -20), Vec2(700, 110));
    Button& quit = MakeButton(error.transform(), "QuitButton", "Quit", Color(0.70f, 0.28f, 0.22f), Vec2(0.5f, 0),
                              Vec2(0.5f, 0), Vec2(0, 24), Vec2(200, 64));
    quit.onClick.AddListener([] { Application::Quit(); });
    // Hidden after its children are built. When shown it covers the progress bar, which has the
    // same centre but is smaller. Inside its height of 240, the message takes 20 + 110 from the
    // top and the button 24 + 64 from the bottom, leaving a gap of 22.
    error.SetActive(false);

    LoadScreen& screen = root.AddComponent<LoadScreen>();
    screen.errorPanel = &error;
    screen.errorText = &errorText;
    screen.nextScene = GameScenes::kGame;
    screen.hintText = &hint;
    screen.loadingBar = &bar;
    // The end pointer is one past the last hint, so the whole list is passed.
    screen.hints.assign(kHints, kHints + kHintCount);
}

}  // namespace verdant::StartupScene
