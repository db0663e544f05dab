// The garden loop's scene (GardenLoopFixture.h) with what lies past seeds: the four tools in the
// catalogue (the pickaxe stacks, the others do not), a decoration item "Gnome", a plant whose
// collider leads the shovel to it, the game manager's plot and missing-tool panels, the tools, a
// stone and a tree beside the ground, a locked plot for 100 coins next to it, decoration placement
// and the decoration editor. Every run rebuilds the scene on the same profile folder.
#pragma once

#include "GardenLoopFixture.h"

#include "core/GameManager.h"
#include "garden/BuildDecor.h"
#include "garden/Decor.h"
#include "garden/DecorationEditor.h"
#include "garden/GardenObstacle.h"
#include "garden/PlantTools.h"
#include "garden/PlotUnlockable.h"
#include "platform/clients/RecordingAnalyticsClient.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"

namespace verdant::test {

class GardenToolsTest : public GardenLoopTest {
protected:
    static constexpr int kLockedLayer = 9;
    static constexpr int kPlotPrice = 100;
    inline static const Vec3 kStoneAt{-3.0f, 0.0f, 3.0f};
    inline static const Vec3 kTreeAt{3.0f, 0.0f, 3.0f};
    inline static const Vec3 kPlotAt{0.0f, -0.5f, 14.0f};

    GardenToolsTest() : analytics(recorder) {
        Layers::Define(kLockedLayer, "LockedPlot");
        bush = Make("Bush Plant", [](GameObject& root) {
            FruitPlantSpawner& spawner = root.AddComponent<FruitPlantSpawner>();
            spawner.itemId = "Tomato";
            root.AddComponent<BoxCollider>().SetSize(Vec3(0.6f, 0.6f, 0.6f));
            root.AddComponent<PlantInfo>();
            GameObject& point = root.AddChild("Slot0");
            point.transform().SetLocalPosition(Vec3(0.0f, 1.2f, 0.0f));
            spawner.slots.push_back(&point.transform());
        });
        gnome = Make("Gnome", [](GameObject& root) {
            root.AddComponent<Decor>().ItemId = "Gnome";
            root.AddComponent<PlantZone>().radius = 0.3f;
            root.AddComponent<BoxCollider>().SetSize(Vec3(0.4f, 0.6f, 0.4f));
        });
        auto tool = [this](const char* id, bool stacks) {
            ItemDefinition t;
            t.id = id;
            t.category = ItemCategory::Tool;
            t.IsStack = stacks;
            ItemCategoryDatabase::Append(catalogue->toolDefinitions, t);
        };
        tool("Shovel", false);
        tool("Watering", false);
        tool("Pickaxe", true);
        tool("Axe", false);
        ItemDefinition g;
        g.id = "Gnome";
        g.category = ItemCategory::Decoration;
        g.decorPref = gnome;
        g.seed = gnome;
        ItemCategoryDatabase::Append(catalogue->decorationDefinitions, g);
    }

    /// The scene of one run: the loop's scene and the garden's tools, obstacles, plot and editor.
    void BuildToolsScene() {
        BuildScene();
        LogCapture quiet(true);
        world().BeginBuild();
        GameObject& canvas = GameObject::Create("Panels");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        gm = &GameObject::Create("GameManager").AddComponent<GameManager>();
        gm->playerCamera = camera;
        plotPanel = &Child(canvas, "PlotPanel");
        gm->unlockPanelUnlockable = plotPanel;
        gm->nameTextUnlockable = &Child(*plotPanel, "Name").AddComponent<Text>();
        gm->titleTextUnlockable = &Child(*plotPanel, "Title").AddComponent<Text>();
        gm->costTextUnlockable = &Child(*plotPanel, "Cost").AddComponent<Text>();
        gm->confirmButtonUnlockable = &Child(*plotPanel, "Confirm").AddComponent<Button>();
        gm->cancelButtonUnlockable = &Child(*plotPanel, "Cancel").AddComponent<Button>();
        toolPanel = &Child(canvas, "MissingTool");
        toolPanel->SetActive(false);
        gm->unlockPanelStone = toolPanel;
        gm->imageIconStone = &Child(*toolPanel, "Icon").AddComponent<Image>();

        tools = &GameObject::Create("PlantTools").AddComponent<PlantTools>();
        digPanel = &Child(canvas, "DigPanel");
        tools->digPanel = digPanel;
        tools->digConfirmButton = &Child(*digPanel, "Confirm").AddComponent<Button>();
        tools->digCancelButton = &Child(*digPanel, "Cancel").AddComponent<Button>();

        stone = &Obstacle<Stone>("YardStone", kStoneAt, "Pickaxe");
        tree = &Obstacle<Tree>("YardTree", kTreeAt, "Axe");

        GameObject& plotObject = GameObject::Create("YardPlot");
        plotObject.SetLayer(kLockedLayer);
        plotObject.transform().SetPosition(kPlotAt);
        plotObject.AddComponent<BoxCollider>().SetSize(Vec3(6, 1, 6));
        plotObject.AddComponent<MeshRenderer>();
        plot = &plotObject.AddComponent<PlotUnlockable>();
        plot->unlockCost = kPlotPrice;
        plot->index = 3;
        plot->plantableLayerName = "Plantable";
        plot->blockedVisual = &plotObject.AddChild("Locked");
        plot->text = &plotObject.AddChild("Price").AddComponent<TextMesh>();
        plot->unlockedMaterial = std::make_shared<Material>();

        decorBuilder = &GameObject::Create("BuildDecor").AddComponent<BuildDecor>();
        decorBuilder->plantableLayers = LayerMask::Of(kPlantableLayer);
        GameObject& editorPanel = Child(canvas, "Editor");
        editor = &GameObject::Create("DecorationEditor").AddComponent<DecorationEditor>();
        editor->editorPanel = &editorPanel;
        editor->scaleSlider = &Child(editorPanel, "Scale").AddComponent<Slider>();
        editor->scaleSlider->minValue = DecorationEditor::kMinScale;
        editor->scaleSlider->maxValue = DecorationEditor::kMaxScale;
        editor->groundLayers = LayerMask::Of(kPlantableLayer);
        world().EndBuild();
        Physics::SyncTransforms();
    }

    /// A new run after a kill, scene and all.
    void Restart() {
        StartRuntime();
        BuildToolsScene();
        Step(2);
    }

    /// Selects the first entry of an id in the hotbar, as a tap on its slot does.
    void Select(const std::string& id) {
        window->SelectSlot(IndexOf(id));
        Step();
    }
    /// A press and release at the screen point of a world position with the pointer moved on the way.
    void Drag(Vec3 from, Vec3 to) {
        const Vec3 a = camera->WorldToScreenPoint(from);
        const Vec3 b = camera->WorldToScreenPoint(to);
        input->MoveMouse(Vec2(a.x, a.y));
        input->PressMouse();
        Step();
        input->MoveMouse(Vec2(b.x, b.y));
        Step();
        input->ReleaseMouse();
        Step();
    }
    /// A grown plant at a spot in the garden, its slot holding a fruit once the slot has waited.
    FruitPlantSpawner& GrownPlant(Vec3 at) {
        GameObject* go = Instantiate(*bush, at, Quat::identity, saveSystem->root.Get());
        Physics::SyncTransforms();
        return *go->GetComponent<FruitPlantSpawner>();
    }

    GameObject& Child(GameObject& parent, const char* name) {
        GameObject& go = parent.AddChild(name);
        go.AddComponent<RectTransform>();
        return go;
    }
    template <class T>
    T& Obstacle(const char* name, Vec3 at, const char* tool) {
        GameObject& go = GameObject::Create(name);
        go.transform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(Vec3(1, 1, 1));
        T& obstacle = go.AddComponent<T>();
        obstacle.idTool = tool;
        return obstacle;
    }

    RecordingAnalyticsClient recorder;
    Analytics::ScopedClient analytics;
    const Template* bush = nullptr;
    const Template* gnome = nullptr;
    GameManager* gm = nullptr;
    GameObject* plotPanel = nullptr;
    GameObject* toolPanel = nullptr;
    GameObject* digPanel = nullptr;
    PlantTools* tools = nullptr;
    Ref<Stone> stone;
    Ref<Tree> tree;
    Ref<PlotUnlockable> plot;
    BuildDecor* decorBuilder = nullptr;
    DecorationEditor* editor = nullptr;
};

}  // namespace verdant::test
