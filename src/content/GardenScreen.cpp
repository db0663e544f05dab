/*
 * Builds the garden's UI panels in code and hands their parts to the objects that drive them.
 * GardenScreen::Build makes three centred questions and one editor panel in a single build pass,
 * and each helper writes its result into the GardenScreen that Build returns. The plot and
 * missing-tool parts go to the GameManager and the dig-up parts to PlantTools, while the
 * decoration editor gets its own two components here. The questions share one frame from Question,
 * start hidden, and are shown by code that holds these references.
 */
#include "content/GardenScreen.h"

#include "content/GameScreen.h"
#include "core/GameManager.h"
#include "core/UiBuilder.h"
#include "garden/DecorationEditor.h"
#include "garden/PlantTools.h"
#include "platform/ui/UI.h"

#include <string>

namespace verdant {

namespace {

using namespace UiBuilder;

const Color kPanelColor(0.12f, 0.16f, 0.12f, 0.95f);
const Color kCancelColor(0.55f, 0.55f, 0.55f, 1.0f);
const Color kCloseColor(0.70f, 0.22f, 0.20f, 1.0f);
const Color kPriceColor(0.98f, 0.82f, 0.25f, 1.0f);
const Vec2 kQuestionSize(520.0f, 300.0f);
const Vec2 kEditorSize(300.0f, 270.0f);  // clears the touch column's top button

// Makes the frame shared by the three questions: a canvas of its own with a centred panel on it.
// It returns the panel and not the canvas, so the callers' SetActive(false) hides the window while
// its canvas object stays active.
GameObject& Question(Transform* parent, const std::string& name, GameScreenControls* controls) {
    GameObject& root = CanvasRoot(name + "Canvas", parent, 25);
    GameObject& panel = Placed(root.transform(), name, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(), kQuestionSize);
    Panel(panel, kPanelColor, true);
    // The registered size is the same constant the panel was built with, so the two can't drift
    // apart. Without controls the panel is still built, just not listed as a window.
    if (controls) controls->windows.push_back({Ref<GameObject>(panel), kQuestionSize});
    return panel;
}

// The confirm and cancel buttons get no click handler here. They are passed to the manager along
// with the texts, and the price starts empty until someone fills it in.
void BuildPlotPanel(GameManager& gm, Transform* parent, GameScreenControls* controls, GardenScreen& out) {
    GameObject& panel = Question(parent, "PlotPanel", controls);
    Transform& p = panel.transform();
    Text& name = PlacedLabel(p, "Name", "Expansion", 32.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1),
                             Vec2(0, -14), Vec2(480, 44));
    Text& title = PlacedLabel(p, "Title", "Buy a plot of garden?", 26.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1),
                              Vec2(0.5f, 1), Vec2(0, -70), Vec2(480, 40));
    Text& cost = PlacedLabel(p, "Cost", "", 34.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f),
                             Vec2(0, 0), Vec2(480, 48));
    cost.color = kPriceColor;
    // Both buttons hang from the bottom centre, this one by its right corner and Cancel by its
    // left. Offsets of -10 and 10 leave a gap of 20, and 200 + 20 + 200 = 420 fits the panel's
    // width of 520.
    Button& confirm = MakeButton(p, "Confirm", "Buy", kButtonColor, Vec2(0.5f, 0), Vec2(1, 0), Vec2(-10, 20),
                                 Vec2(200, 64));
    Button& cancel = MakeButton(p, "Cancel", "Cancel", kCancelColor, Vec2(0.5f, 0), Vec2(0, 0), Vec2(10, 20),
                                Vec2(200, 64));
    panel.SetActive(false);
    gm.unlockPanelUnlockable = &panel;
    gm.nameTextUnlockable = &name;
    gm.titleTextUnlockable = &title;
    gm.costTextUnlockable = &cost;
    gm.confirmButtonUnlockable = &confirm;
    gm.cancelButtonUnlockable = &cancel;
    gm.btns.emplace_back(confirm);
    gm.btns.emplace_back(cancel);
    out.plotPanel = &panel;
}

// Only the icon changes with the tool, so it alone goes to the manager besides the panel; the two
// labels are fixed text.
void BuildMissingToolPanel(GameManager& gm, Transform* parent, GameScreenControls* controls, GardenScreen& out) {
    GameObject& panel = Question(parent, "MissingToolPanel", controls);
    Transform& p = panel.transform();
    PlacedLabel(p, "Title", "You need this tool", 28.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1),
                Vec2(0, -14), Vec2(480, 44));
    GameObject& iconObject = Placed(p, "Icon", Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), Vec2(0, 10), Vec2(120, 120));
    Image& icon = iconObject.AddComponent<Image>();
    // Tool pictures of other proportions are fitted into the 120 by 120 square without being
    // stretched.
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    PlacedLabel(p, "Hint", "Find it at the tool shop", 22.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0), Vec2(0.5f, 0),
                Vec2(0, 84), Vec2(480, 34));
    Button& close = MakeButton(p, "Close", "OK", kButtonColor, Vec2(0.5f, 0), Vec2(0.5f, 0), Vec2(0, 16),
                               Vec2(200, 60));
    // The listener can outlive this function, so it captures a Ref by value and not the local
    // reference. Get() is checked on each click, and a null result makes the click do nothing.
    Ref<GameObject> panelRef(panel);
    close.onClick.AddListener([panelRef] {
        if (GameObject* shown = panelRef.Get()) shown->SetActive(false);
    });
    panel.SetActive(false);
    gm.unlockPanelStone = &panel;
    gm.imageIconStone = &icon;
    gm.btns.emplace_back(close);
    out.missingToolPanel = &panel;
}

// The question text starts empty because it is filled in through tools->digQuestion, while the
// hint below it is fixed.
void BuildDigPanel(PlantTools* tools, Transform* parent, GameScreenControls* controls, GardenScreen& out) {
    GameObject& panel = Question(parent, "DigPanel", controls);
    Transform& p = panel.transform();
    Text& question = PlacedLabel(p, "Question", "", 26.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 1), Vec2(0.5f, 1),
                                 Vec2(0, -40), Vec2(480, 100));
    PlacedLabel(p, "Hint", "Its fruit will be lost.", 22.0f, TextAnchor::MiddleCenter, Vec2(0.5f, 0.5f),
                Vec2(0.5f, 0.5f), Vec2(0, -10), Vec2(480, 34));
    Button& yes = MakeButton(p, "Confirm", "Dig up", kCloseColor, Vec2(0.5f, 0), Vec2(1, 0), Vec2(-10, 20),
                             Vec2(200, 64));
    Button& no = MakeButton(p, "Cancel", "Keep", kButtonColor, Vec2(0.5f, 0), Vec2(0, 0), Vec2(10, 20),
                            Vec2(200, 64));
    panel.SetActive(false);
    // With null tools the panel is still built hidden and returned in out, but nothing receives
    // its text or buttons.
    if (tools) {
        tools->digPanel = &panel;
        tools->digQuestion = &question;
        tools->digConfirmButton = &yes;
        tools->digCancelButton = &no;
    }
    out.digPanel = &panel;
}

// Places a 60 by 56 button by its centre, measured from the panel's top left corner, so y in at is
// negative going down. MakeButton must give the button a Text child, as the result is used
// unchecked. One-character arrows get size 26 and longer captions such as "Turn" get 20 to fit the
// width.
Button& EditorButton(Transform& p, const std::string& name, const std::string& caption, Vec2 at, Color color) {
    Button& b = MakeButton(p, name, caption, color, Vec2(0, 1), Vec2(0.5f, 0.5f), at, Vec2(60, 56));
    b.GetComponentInChildren<Text>(true)->fontSize = caption.size() > 1 ? 20.0f : 26.0f;
    return b;
}

void BuildEditor(Transform* parent, LayerMask ground, GardenScreen& out) {
    GameObject& root = CanvasRoot("DecorEditorCanvas", parent, 24);
    // Left of the Settings button, under the top bar.
    GameObject& panel = Placed(root.transform(), "DecorEditor", Vec2(1, 1), Vec2(1, 1), Vec2(-178, -96), kEditorSize);
    Panel(panel, kPanelColor, true);
    Transform& p = panel.transform();
    PlacedLabel(p, "Title", "Decoration", 24.0f, TextAnchor::MiddleLeft, Vec2(0, 1), Vec2(0, 1), Vec2(14, -8),
                Vec2(200, 36));
    Button& close = MakeButton(p, "Close", "X", kCloseColor, Vec2(1, 1), Vec2(1, 1), Vec2(-8, -8), Vec2(44, 44));
    // A cross of moves (north up the screen's picture of the garden), the turn in its middle.
    Button& up = EditorButton(p, "MoveUp", "^", Vec2(110, -76), kButtonColor);
    // Columns lie 66 apart (44, 110, 176) and rows 60 apart (-76, -136, -196), which leaves gaps
    // of 6 and 4 between the buttons. Move the whole grid together to keep the cross even.
    Button& left = EditorButton(p, "MoveLeft", "<", Vec2(44, -136), kButtonColor);
    Button& rotate = EditorButton(p, "Rotate", "Turn", Vec2(110, -136), Color(0.25f, 0.45f, 0.75f, 1.0f));
    Button& right = EditorButton(p, "MoveRight", ">", Vec2(176, -136), kButtonColor);
    Button& down = EditorButton(p, "MoveDown", "v", Vec2(110, -196), kButtonColor);
    // Hung from the right edge, it covers x 206 to 290 of the 300 wide panel, starting where the
    // right arrow ends (176 + 30). A wider button would overlap that arrow.
    Button& putBack = MakeButton(p, "PutBack", "Pick up", Color(0.60f, 0.45f, 0.20f, 1.0f), Vec2(1, 1),
                                 Vec2(1, 0.5f), Vec2(-10, -136), Vec2(84, 56));
    putBack.GetComponentInChildren<Text>(true)->fontSize = 20.0f;

    PlacedLabel(p, "SizeLabel", "Size", 20.0f, TextAnchor::MiddleLeft, Vec2(0, 0), Vec2(0, 0), Vec2(14, 12),
                Vec2(60, 32));
    // The track is the slider's own object, with the fill and handle as its children. It starts at
    // x 76, just past the label, which ends at 14 + 60 = 74.
    GameObject& track = Placed(p, "Scale", Vec2(0, 0), Vec2(0, 0), Vec2(76, 16), Vec2(206, 24));
    Panel(track, Color(0.2f, 0.3f, 0.2f, 1.0f), true);
    Slider& slider = track.AddComponent<Slider>();
    slider.minValue = DecorationEditor::kMinScale;
    slider.maxValue = DecorationEditor::kMaxScale;
    GameObject& fill = Stretched(track.transform(), "Fill", RectOffset{3, 3, 3, 3});
    Panel(fill, Color(0.98f, 0.80f, 0.26f), false);
    slider.fillRect = fill.GetComponent<RectTransform>();
    GameObject& handle = Placed(track.transform(), "Handle", Vec2(0, 0.5f), Vec2(0.5f, 0.5f), Vec2(), Vec2(28, 36));
    Panel(handle, Color::white, false);
    slider.handleRect = handle.GetComponent<RectTransform>();
    // Starts at scale 1 without raising the change event, since no decoration is being edited yet.
    slider.SetValueWithoutNotify(1.0f);

    // The editor component sits on the canvas root, outside the panel it controls, so hiding the
    // panel doesn't deactivate the editor's own object. DecorationEditorUI lives on the panel, and
    // both are given the same slider.
    DecorationEditor& editor = root.AddComponent<DecorationEditor>();
    editor.editorPanel = &panel;
    editor.scaleSlider = &slider;
    editor.groundLayers = ground;
    DecorationEditorUI& ui = panel.AddComponent<DecorationEditorUI>();
    ui.plusPos = 0.25f;  // a quarter metre: ten steps cross a flower bed
    ui.scaleSlider = &slider;
    ui.rotateButton = &rotate;
    ui.moveUp = &up;
    ui.moveDown = &down;
    ui.moveLeft = &left;
    ui.moveRight = &right;
    ui.putBackButton = &putBack;
    ui.closeButton = &close;
    out.editor = &editor;
}

}  // namespace

// The helpers don't depend on one another's results, so their order is free, but all of them must
// run between BeginBuild and EndBuild so that the references are assigned before the build ends.
GardenScreen GardenScreen::Build(GameManager& gm, PlantTools* tools, GameScreenControls* controls,
                                 LayerMask decorGround, Transform* parent) {
    // The build must be opened on the world the panels go into: the parent's if there is one,
    // otherwise the current one.
    World& world = parent ? parent->gameObject().world() : World::Current();
    GardenScreen screen;
    world.BeginBuild();
    BuildPlotPanel(gm, parent, controls, screen);
    BuildMissingToolPanel(gm, parent, controls, screen);
    BuildDigPanel(tools, parent, controls, screen);
    BuildEditor(parent, decorGround, screen);
    world.EndBuild();
    return screen;
}

}  // namespace verdant
