/*
 * Builds a fixed showcase scene: a cloudy procedural sky with fog and a sun, a small garden seen
 * by one camera, and a coin panel on a screen canvas. The entry point at the end runs three
 * builders in turn, and they pass nothing to each other. Small helpers create the materials, mesh
 * objects and interface elements, and hand them back so that the builders can adjust them or
 * attach more. Only the sky step writes the shared render settings. Positions, sizes and colours
 * are constants, so the layout is the same on every call.
 */
#include "support/DemoScene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/SkyProperties.h"
#include "platform/render/Render.h"
#include "platform/ui/UI.h"

namespace verdant {

namespace {

// Makes a new material on every call, so objects that should share one must be given the same
// pointer, as the row of tomatoes is.
MaterialPtr MakeMaterial(const char* name, Color color) {
    auto m = std::make_shared<Material>();
    m->name = name;
    m->color = color;
    return m;
}

// Creates an object at a world position and returns its renderer, through which callers reach the
// object to add a child or an outline.
MeshRenderer& Place(const char* name, MeshPtr mesh, MaterialPtr material, Vec3 position, Quat rotation = Quat::identity) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPositionAndRotation(position, rotation);
    MeshRenderer& r = go.AddComponent<MeshRenderer>();
    r.mesh = std::move(mesh);
    r.SetSharedMaterial(std::move(material));
    return r;
}

// Both anchors and the pivot are the same point, so position is the offset from that point of the
// parent to the same point of the element. The coins panel, with anchor (0, 1) and position (32,
// -32), has its top left corner 32 units in from the left and 32 below the top.
RectTransform& Element(const char* name, Transform& parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject& go = GameObject::Create(name, &parent);
    RectTransform& rt = go.AddComponent<RectTransform>();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = anchor;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

void BuildSkyAndSun() {
    RenderSettings& settings = RenderSettings::current();
    auto sky = std::make_shared<Material>("Skybox/Procedural");
    sky->name = "Clear Day Sky";
    sky->renderQueue = RenderQueue::kBackground;
    sky->EnableKeyword(SkyProperties::kCloudsKeyword);
    sky->SetFloat(SkyProperties::kCloudsIntensity, 0.45f);
    settings.skybox = sky;
    settings.fog = true;
    settings.fogMode = FogMode::ExponentialSquared;
    // By the usual squared formula, a surface 50 units away has (0.012 × 50)² = 0.36, and e^-0.36
    // leaves about 70% of its own colour.
    settings.fogDensity = 0.012f;
    settings.fogColor = Color(0.72f, 0.84f, 0.95f);
    settings.ambientSkyColor = Color(0.55f, 0.65f, 0.80f);
    settings.ambientEquatorColor = Color(0.50f, 0.52f, 0.50f);
    settings.ambientGroundColor = Color(0.30f, 0.27f, 0.22f);

    GameObject& sunObject = GameObject::Create("Sun");
    sunObject.transform().SetRotation(Euler(50.0f, -35.0f, 0.0f));
    Light& sun = sunObject.AddComponent<Light>();
    sun.type = LightType::Directional;
    sun.color = Color(1.0f, 0.96f, 0.88f);
    sun.intensity = 1.05f;
    sun.shadows = LightShadows::Soft;
    sun.shadowStrength = 0.75f;
    settings.sun = &sun;
}

void BuildGarden() {
    auto lawn = Meshes::Plane(Vec2(60.0f, 60.0f), 4, 4);
    // The green is painted into the mesh, so the lawn's material stays white and does not tint it.
    // FromHex() may yield no colour, in which case plain green is used.
    Meshes::Paint(*lawn, Color::FromHex("#7BC950").value_or(Color::green));
    Place("Lawn", lawn, MakeMaterial("Lawn", Color::white), Vec3(0.0f, 0.0f, 0.0f));

    // These meshes are centred on their origin, so each is raised by half its height to rest on
    // the lawn at y = 0: the crate by 0.6, the ball and the cone by 0.7.
    auto box = Meshes::Box(Vec3(1.2f, 1.2f, 1.2f));
    Place("Crate", box, MakeMaterial("Red", Color(0.90f, 0.22f, 0.20f)), Vec3(-2.6f, 0.6f, 0.5f), Euler(0.0f, 20.0f, 0.0f));
    Place("Ball", Meshes::Sphere(0.7f), MakeMaterial("Blue", Color(0.25f, 0.45f, 0.95f)), Vec3(2.4f, 0.7f, 1.0f));
    Place("Cone", Meshes::Flat(*Meshes::Cone(0.6f, 1.4f, 10)), MakeMaterial("Yellow", Color(0.98f, 0.80f, 0.20f)),
          Vec3(0.3f, 0.7f, 3.5f));

    // A tree: a painted trunk and a faceted crown merged into one mesh, drawn in one call.
    MeshBuilder tree;
    // The trunk reaches from 0 to 1.6 and the crown from about 1.0 to 3.2, so they overlap and
    // leave no gap.
    tree.Add(*Meshes::Cylinder(0.18f, 1.6f, 8), Vec3(0.0f, 0.8f, 0.0f), Quat::identity, Vec3::one, Color(0.50f, 0.33f, 0.20f));
    tree.Add(*Meshes::Flat(*Meshes::Icosphere(1.1f, 1)), Vec3(0.0f, 2.1f, 0.0f), Quat::identity, Vec3::one,
             Color(0.25f, 0.62f, 0.25f));
    MeshRenderer& treeRenderer = Place("Apple Tree", tree.Build("Tree"), MakeMaterial("Tree", Color::white), Vec3(0.0f, 0.0f, 6.0f));

    GameObject& sign = GameObject::Create("Tree Sign", &treeRenderer.transform());
    // Relative to the tree, this is about 0.4 above the top of the crown. The text is anchored at
    // its lower edge and so grows upward, away from the leaves.
    sign.transform().SetLocalPosition(Vec3(0.0f, 3.6f, 0.0f));
    TextMesh& label = sign.AddComponent<TextMesh>();
    label.text = "Apple Tree";
    label.fontSize = 32;
    label.characterSize = 0.15f;
    label.anchor = TextAnchor::LowerCenter;
    label.alignment = TextAlignment::Center;
    label.color = Color(1.0f, 1.0f, 1.0f);

    // A row of fruit sharing one mesh and one material: a single instanced draw.
    auto fruitMesh = Meshes::Flat(*Meshes::Icosphere(0.22f, 1));
    MaterialPtr tomato = MakeMaterial("Tomato", Color(0.95f, 0.25f, 0.15f));
    // Set inside the loop when i is 5, the tomato at x = 1.5, and dereferenced right after it.
    // Keep that index within the loop's range, or the pointer stays null.
    MeshRenderer* ripe = nullptr;
    for (int i = 0; i < 8; ++i) {
        MeshRenderer& fruit = Place("Tomato", fruitMesh, tomato, Vec3(-3.5f + static_cast<float>(i), 0.22f, -2.0f));
        if (i == 5) ripe = &fruit;
    }
    Outline& highlight = ripe->gameObject().AddComponent<Outline>();
    highlight.color = Color(1.0f, 0.95f, 0.3f);
    highlight.width = 3.0f;

    // A garden hose: wide at the tap, thin at the nozzle.
    GameObject& hose = GameObject::Create("Hose");
    LineRenderer& line = hose.AddComponent<LineRenderer>();
    // The points lie slightly above the lawn, so the two surfaces do not coincide. The first point
    // takes the start width and colour, the last one the end values.
    line.SetPositions(std::vector<Vec3>{Vec3(4.0f, 0.05f, -1.0f), Vec3(3.0f, 0.05f, 1.5f), Vec3(4.5f, 0.05f, 3.5f),
                                        Vec3(3.5f, 0.05f, 5.0f)});
    line.startWidth = 0.18f;
    line.endWidth = 0.08f;
    line.startColor = Color(0.1f, 0.55f, 0.25f);
    line.endColor = Color(0.3f, 0.8f, 0.4f);
    line.SetSharedMaterial(MakeMaterial("Hose", Color::white));

    GameObject& sparkles = GameObject::Create("Sparkles");
    sparkles.transform().SetPositionAndRotation(Vec3(0.0f, 2.2f, 6.0f), Euler(-90.0f, 0.0f, 0.0f));
    ParticleSystem& ps = sparkles.AddComponent<ParticleSystem>();
    ps.main.startLifetime = MinMaxValue(1.0f, 2.0f);
    ps.main.startSpeed = MinMaxValue(0.3f, 0.8f);
    ps.main.startSize = MinMaxValue(0.08f, 0.16f);
    ps.main.startColor = Color(1.0f, 0.95f, 0.6f, 0.9f);
    ps.main.simulationSpace = ParticleSystemSimulationSpace::World;
    // With lifetimes of 1 to 2 s, 20 particles a second keep about 30 alive at a time.
    ps.emission.rateOverTime = 20.0f;
    ps.shape.boxSize = Vec3(2.0f, 2.0f, 0.5f);
    ps.shape.randomDirectionAmount = 0.5f;
    ps.colorOverLifetime.enabled = true;
    // The end alpha of 0 fades each particle out instead of letting it vanish abruptly.
    ps.colorOverLifetime.end = Color(1.0f, 1.0f, 1.0f, 0.0f);

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition(Vec3(0.0f, 5.5f, -11.0f));
    // The target lies 13 units ahead and 4.5 below, so the camera looks down by about 19 degrees.
    cameraObject.transform().LookAt(Vec3(0.0f, 1.0f, 2.0f));
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClipPlane = 500.0f;
}

void BuildInterface() {
    GameObject& canvasObject = GameObject::Create("Canvas");
    canvasObject.AddComponent<RectTransform>();
    canvasObject.AddComponent<Canvas>();
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    scaler.referenceResolution = Vec2(1920.0f, 1080.0f);
    // Width and height count equally. At 1280 by 720 both ratios to the reference are 2/3, so the
    // interface is drawn at 2/3 of its size.
    scaler.matchWidthOrHeight = 0.5f;

    RectTransform& panel = Element("Coins Panel", canvasObject.transform(), Vec2(0.0f, 1.0f), Vec2(32.0f, -32.0f),
                                   Vec2(380.0f, 110.0f));
    Image& back = panel.AddComponent<Image>();
    back.type = ImageType::Rounded;
    back.cornerRadius = 28.0f;
    back.color = Color(0.12f, 0.16f, 0.22f, 0.82f);

    RectTransform& coin = Element("Coin", panel.transform(), Vec2(0.0f, 0.5f), Vec2(24.0f, 0.0f), Vec2(72.0f, 72.0f));
    coin.pivot = Vec2(0.0f, 0.5f);
    Image& coinImage = coin.AddComponent<Image>();
    coinImage.type = ImageType::Rounded;
    // Half of the 72 unit side, which turns the rounded square into a circle. The mark inside does
    // the same with 17 for its side of 34.
    coinImage.cornerRadius = 36.0f;
    coinImage.color = Color(0.98f, 0.78f, 0.18f);
    UIOutline& rim = coin.AddComponent<UIOutline>();
    rim.effectColor = Color(0.55f, 0.38f, 0.05f, 0.9f);
    rim.effectDistance = Vec2(2.0f, -2.0f);

    RectTransform& mark = Element("Coin Mark", coin.transform(), Vec2(0.5f, 0.5f), Vec2(), Vec2(34.0f, 34.0f));
    Image& markImage = mark.AddComponent<Image>();
    markImage.type = ImageType::Rounded;
    markImage.cornerRadius = 17.0f;
    markImage.color = Color(0.90f, 0.62f, 0.10f);

    // The text starts 20 units after the coin, which ends at 24 + 72 = 96, and its box ends at
    // 366, inside the panel's width of 380.
    RectTransform& amount = Element("Amount", panel.transform(), Vec2(0.0f, 0.5f), Vec2(116.0f, 0.0f),
                                    Vec2(250.0f, 80.0f));
    amount.pivot = Vec2(0.0f, 0.5f);
    Text& text = amount.AddComponent<Text>();
    text.text = "1,000¢";
    text.fontSize = 56.0f;
    text.alignment = TextAnchor::MiddleLeft;
    text.color = Color(1.0f, 1.0f, 1.0f);
    // Keeps the label from taking pointer hits.
    text.raycastTarget = false;
    UIOutline& shadow = amount.AddComponent<UIOutline>();
    shadow.effectColor = Color(0.0f, 0.0f, 0.0f, 0.35f);
    shadow.effectDistance = Vec2(2.0f, -2.0f);
}

}  // namespace

// Only adds objects and removes none, so a second call in the same world would leave two of
// everything.
void BuildDemoScene() {
    BuildSkyAndSun();
    BuildGarden();
    BuildInterface();
}

}  // namespace verdant
