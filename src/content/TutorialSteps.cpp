#include "content/TutorialSteps.h"

#include "content/GameScreen.h"
#include "core/GameManager.h"
#include "core/TutorialHooks.h"
#include "core/UiBuilder.h"
#include "garden/FruitGrowth.h"
#include "garden/SeedCollector.h"
#include "garden/SeedGrowth.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Settings.h"
#include "platform/ui/UI.h"
#include "tutorial/FindGreenButtonManager.h"
#include "tutorial/LineDrawer.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TypewriterEffect.h"

#include <iterator>
#include <limits>
#include <memory>

namespace verdant::TutorialSteps {

namespace {

using namespace UiBuilder;

const Color kHintColor(0.10f, 0.20f, 0.12f, 0.90f);
const Color kSkipColor(0.45f, 0.45f, 0.45f, 0.95f);

/// While its step is current, points the guide line at the crop nearest to the player: a ripe
/// fruit when there is one, else what is still growing, else the plot.
class CropPointer : public Component {
public:
    Ref<LineDrawer> line;
    Ref<Transform> gardenRoot;
    Ref<Transform> fallback;  // the plot, until something grows on it

    void Update() override {
        LineDrawer* drawer = line;
        Transform* root = gardenRoot;
        if (!drawer || !root) return;
        const Vec3 from = PlayerPosition();
        Transform* best = nullptr;
        bool bestRipe = false;
        float bestDistance = std::numeric_limits<float>::max();
        auto consider = [&](Transform& t, bool ripe) {
            const float d = Distance(from, t.position());
            if ((ripe && !bestRipe) || ((ripe == bestRipe) && d < bestDistance)) {
                best = &t;
                bestRipe = ripe;
                bestDistance = d;
            }
        };
        for (FruitGrowth* fruit : root->gameObject().GetComponentsInChildren<FruitGrowth>()) {
            consider(fruit->transform(), fruit->Matured());
        }
        for (SeedGrowth* seed : root->gameObject().GetComponentsInChildren<SeedGrowth>()) {
            consider(seed->transform(), false);
        }
        drawer->SetPosition(best ? best : fallback.Get());
    }

private:
    Vec3 PlayerPosition() const {
        GameManager* gm = GameManager::Instance;
        GameObject* player = gm ? gm->player.Get() : nullptr;
        return player ? player->transform().position() : Vec3();
    }
};

/// The guide line's texture: bright dashes with soft ends, repeating along the line.
std::shared_ptr<Texture> DashTexture() {
    static const std::shared_ptr<Texture> texture = [] {
        auto t = std::make_shared<Texture>(32, 4);
        t->name = "GuideDashes";
        for (int x = 0; x < 32; ++x) {
            const float u = static_cast<float>(x) / 32.0f;
            const float a = u < 0.6f ? 1.0f : 0.15f;
            for (int y = 0; y < 4; ++y) t->SetPixel(x, y, Color(1.0f, 1.0f, 1.0f, a));
        }
        return t;
    }();
    return texture;
}

LineDrawer& BuildLine() {
    GameObject& go = GameObject::Create("GuideLine");
    LineRenderer& renderer = go.AddComponent<LineRenderer>();
    renderer.textureMode = LineTextureMode::Stretch;
    renderer.startColor = Color(1.0f, 0.92f, 0.2f, 0.95f);
    renderer.endColor = Color(0.4f, 1.0f, 0.35f, 0.95f);
    auto material = std::make_shared<Material>();
    material->name = "GuideLine";
    material->mainTexture = DashTexture();
    renderer.SetSharedMaterial(material);
    LineDrawer& drawer = go.AddComponent<LineDrawer>();
    drawer.lineRenderer = &renderer;
    drawer.lineWidth = 1.2f;
    drawer.startWidth = 0.35f;
    drawer.endWidth = 0.35f;
    drawer.textureScrollSpeed = -1.2f;  // the dashes run from the player toward the target
    go.SetActive(false);
    return drawer;
}

/// A step's hint: a panel just under the top bar whose text types itself when shown.
GameObject& BuildHint(Transform& canvas, int index, const StepText& text) {
    GameObject& panel = Placed(canvas, "Hint" + std::to_string(index), Vec2(0.5f, 1), Vec2(0.5f, 1),
                               Vec2(0, -96), Vec2(640, 92));
    Panel(panel, kHintColor, false);
    GameObject& body = Stretched(panel.transform(), "Text", RectOffset{18, 18, 10, 10});
    Text& label = Label(body, "", 25.0f, TextAnchor::MiddleCenter);
    label.wrap = true;
    TypewriterEffect& typing = body.AddComponent<TypewriterEffect>();
    typing.delay = 0.03f;
    typing.fullText = text.hint;
    panel.SetActive(false);
    return panel;
}

}  // namespace

const std::vector<StepText>& Texts() {
    static const std::vector<StepText> texts = {
        {"Welcome", "Welcome to your garden! Let's grow your first crop."},
        {"Plant", "Pick the carrot seeds in your hotbar, then tap the soil of your plot to plant one."},
        {"Grow", "Well done! Your seed is growing. Tap it to see how far along it is."},
        {"Harvest", "It is ripe! Walk up to it and tap it, or press Collect."},
        {"To the counter", "Fruit is sold at the counter. Press Sell at the top to go there."},
        {"Sell", "Open the counter and sell your harvest. Heavier fruit pays more!"},
        {"To the seeds", "Coins! Press Seeds at the top to visit the seed stall."},
        {"Buy", "Buy a new seed. The stall's stock changes every few minutes."},
        {"Done", "That's it! Plant, harvest and sell to grow your garden. Have fun!"},
    };
    return texts;
}

TutorialManager& Build(const Options& options) {
    World& world = options.parent ? options.parent->gameObject().world() : World::Current();
    world.BeginBuild();
    // Over the heads-up screen and the hotbar, under the shop windows: an open window is read first.
    GameObject& root = CanvasRoot("TutorialCanvas", options.parent, 15);
    Transform& canvas = root.transform();
    LineDrawer& line = BuildLine();

    Ref<GameObject> seedsButton, gardenButton, sellButton, firstPerson;
    if (const GameScreen* screen = options.screen) {
        if (Button* b = screen->seedsButton) seedsButton = &b->gameObject();
        if (Button* b = screen->gardenButton) gardenButton = &b->gameObject();
        if (Button* b = screen->sellButton) sellButton = &b->gameObject();
        if (Button* b = screen->firstPersonButton) firstPerson = &b->gameObject();
    }

    TutorialManager& manager = root.AddComponent<TutorialManager>();
    manager.lineDrawer = &line;
    for (const Ref<GameObject>& button : {seedsButton, gardenButton, sellButton, firstPerson}) {
        if (button) manager.uiButtons.push_back(button);
    }
    const std::vector<Ref<GameObject>> everywhere = {seedsButton, gardenButton, sellButton};
    const std::vector<Ref<GameObject>> inGarden = {gardenButton};
    const std::vector<Ref<GameObject>> toCounter = {gardenButton, sellButton};
    const std::vector<Ref<GameObject>> toStall = {gardenButton, seedsButton};

    struct Plan {
        bool timed;
        float seconds;
        Transform* target;
        const std::vector<Ref<GameObject>>* buttons;
        bool crop;  // the line follows the crop instead of pos
    };
    const Plan plans[] = {
        {true, 6.0f, options.plot, &everywhere, false},        // welcome
        {false, 0.0f, options.plot, &inGarden, false},         // plant (the garden reports it)
        {true, 10.0f, options.plot, &inGarden, true},          // grow
        {false, 0.0f, options.plot, &inGarden, true},          // harvest (the garden reports it)
        {true, 8.0f, options.sellCounter, &toCounter, false},  // to the counter
        {false, 0.0f, options.sellCounter, &toCounter, false}, // sell (the counter reports it)
        {true, 8.0f, options.seedStall, &toStall, false},      // to the seed stall
        {false, 0.0f, options.seedStall, &toStall, false},     // buy (the seed shop reports it)
        {true, 6.0f, nullptr, &everywhere, false},             // done
    };
    const std::vector<StepText>& texts = Texts();
    for (size_t i = 0; i < texts.size() && i < std::size(plans); ++i) {
        const Plan& plan = plans[i];
        TutorItem item;
        item.nameTutor = texts[i].name;
        item.isTime = plan.timed;
        item.time = plan.seconds;
        item.isArrow = plan.target != nullptr;
        item.pos = plan.target;
        item.tutorObj = &BuildHint(canvas, static_cast<int>(i), texts[i]);
        for (const Ref<GameObject>& b : *plan.buttons) {
            if (b) item.buttons.push_back(b);
        }
        Ref<GameObject> extra;
        if (plan.crop) {
            GameObject& pointerObject = GameObject::Create("CropPointer" + std::to_string(i), &canvas);
            CropPointer& pointer = pointerObject.AddComponent<CropPointer>();
            pointer.line = &line;
            pointer.gardenRoot = options.gardenRoot;
            pointer.fallback = options.plot;
            pointerObject.SetActive(false);
            extra = &pointerObject;
        }
        manager.itemsObjs.push_back(extra);
        manager.items.push_back(std::move(item));
    }

    // The collect button harvests too: while the harvest step is current it counts as the first
    // harvest, flag and all, so a first tap harvest later does not report the step a second time.
    if (const GameScreen* screen = options.screen; screen && screen->collectButton) {
        Ref<TutorialManager> tutorial(manager);
        screen->collectButton->onClick.AddListener([tutorial] {
            TutorialManager* t = tutorial.Get();
            if (!t || !t->running() || t->currentTutor != 3) return;
            settings.SetInt(TutorialHooks::kFirstHarvestKey, 1);
            t->Done(3);
        });
    }

    // Under the hint's right end, clear of the middle of the screen where the garden is tapped.
    Button& skip = MakeButton(canvas, "SkipButton", "Skip tutorial", kSkipColor, Vec2(0.5f, 1), Vec2(1, 1),
                              Vec2(320, -196), Vec2(170, 40));
    skip.GetComponentInChildren<Text>(true)->fontSize = 20.0f;
    Ref<TutorialManager> tutorial(manager);
    skip.onClick.AddListener([tutorial] {
        if (TutorialManager* t = tutorial.Get()) t->Finish();
    });
    skip.gameObject().SetActive(false);
    manager.skipButton = &skip.gameObject();

    root.AddComponent<FindGreenButtonManager>().lineRenderer = &line;
    if (GameManager* gm = GameManager::Instance; gm && !gm->lineDrawer) gm->lineDrawer = &line;
    world.EndBuild();
    return manager;
}

}  // namespace verdant::TutorialSteps
