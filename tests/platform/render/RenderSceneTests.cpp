/*
 * Checks what a RenderScene gathers from a world: batches of mesh instances, cameras, lights and
 * the sun, outlines, lines, particle systems and texts. Each scene test builds objects in the
 * current world, calls Collect and reads the lists. The scene is a snapshot, so a change to the
 * world shows only after the next Collect, which replaces what was gathered before. Renderers
 * reach it through the world's RenderWorld service, whose list follows them as they are enabled,
 * disabled and destroyed. The last test needs no scene and works out line geometry directly.
 */
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"
#include "platform/render/Outline.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderScene.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TextMesh.h"
#include "platform/render/RenderFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace verdant {
namespace {

// The world comes from the base fixture, which makes it current before any object is created. The
// scene starts empty, and each test calls Collect itself.
class RenderSceneTest : public test::RenderTest {
protected:
    // The mesh and materials arrive by value, so moving them into the renderer leaves the
    // fixture's own pointers intact. A null mesh or an empty material list is allowed, and some
    // tests depend on it.
    MeshRenderer& MakeRenderer(const char* name, MeshPtr mesh, std::vector<MaterialPtr> materials, Vec3 at = Vec3::zero,
                           Transform* parent = nullptr) {
        GameObject& go = GameObject::Create(name, parent);
        go.transform().SetPosition(at);
        auto& r = go.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.sharedMaterials = std::move(materials);
        return r;
    }

    /// The batch holding renderer r drawn with material m, or null.
    const DrawBatch* BatchOf(const MeshRenderer& r, const Material* m) const {
        // Each batch owns a run of the shared instance list: first 4 and count 2 means entries 4
        // and 5. The result points into the scene's batch list, so use it before the next Collect.
        for (const DrawBatch& b : scene.batches()) {
            if (b.material != m) continue;
            for (int i = 0; i < b.instanceCount; ++i) {
                if (scene.instances()[b.firstInstance + i].renderer == &r) return &b;
            }
        }
        return nullptr;
    }

    MeshPtr box = Meshes::Box();
    MeshPtr ball = Meshes::Icosphere();
    // Leaf and bark start out with equal contents. They still make separate batches, because
    // materials are told apart by pointer.
    MaterialPtr leaf = std::make_shared<Material>();
    MaterialPtr bark = std::make_shared<Material>();
    RenderScene scene;
};

TEST_F(RenderSceneTest, RenderersSharingMeshAndMaterialFormOneBatch) {
    MeshRenderer& a = MakeRenderer("A", box, {leaf}, Vec3(1, 0, 0));
    MeshRenderer& b = MakeRenderer("B", box, {leaf}, Vec3(2, 0, 0));
    MeshRenderer& c = MakeRenderer("C", ball, {leaf});
    MeshRenderer& d = MakeRenderer("D", box, {bark});
    scene.Collect(world);

    // Four draws in three batches: A and B share both mesh and material, C differs in its mesh and
    // D in its material.
    ASSERT_EQ(scene.batches().size(), 3u);
    EXPECT_EQ(scene.drawCount(), 4);
    const DrawBatch* ab = BatchOf(a, leaf.get());
    ASSERT_NE(ab, nullptr);
    EXPECT_EQ(ab, BatchOf(b, leaf.get()));
    EXPECT_EQ(ab->instanceCount, 2);
    EXPECT_EQ(ab->mesh, box.get());
    EXPECT_NE(BatchOf(c, leaf.get()), ab);
    EXPECT_NE(BatchOf(d, bark.get()), ab);
    // Each instance carries its renderer's matrix.
    for (int i = 0; i < ab->instanceCount; ++i) {
        const DrawInstance& inst = scene.instances()[ab->firstInstance + i];
        // Compared through the instance's own renderer, so the check does not depend on the order
        // of instances within a batch.
        EXPECT_EQ(inst.localToWorld, inst.renderer->transform().localToWorldMatrix());
    }
    // Batches come in order of their renderers' first appearance.
    EXPECT_EQ(&scene.batches()[0], ab);
    EXPECT_EQ(scene.batches()[1].mesh, ball.get());
    EXPECT_EQ(scene.batches()[2].material, bark.get());
}

TEST_F(RenderSceneTest, AWorldWithOnlyACameraDrawsNothing) {
    auto& cam = GameObject::Create("Main Camera").AddComponent<Camera>();
    scene.Collect(world);
    EXPECT_EQ(scene.cameras(), (std::vector<Camera*>{&cam}));
    EXPECT_TRUE(scene.batches().empty());
    // Nothing here has set up any render settings, yet the scene must still offer some, with fog
    // off.
    ASSERT_NE(scene.settings(), nullptr);
    EXPECT_FALSE(scene.settings()->fog);
}

TEST_F(RenderSceneTest, OnlyVisibleRenderersAreDrawn) {
    MeshRenderer& shown = MakeRenderer("Shown", box, {leaf});
    // From here on each renderer has its own reason to be left out: disabled, under an inactive
    // parent, without a mesh, without materials, with an empty mesh, or destroyed.
    MeshRenderer& off = MakeRenderer("Off", box, {leaf});
    off.SetEnabled(false);
    GameObject& hiddenParent = GameObject::Create("Hidden");
    MakeRenderer("Child", box, {leaf}, Vec3::zero, &hiddenParent.transform());
    hiddenParent.SetActive(false);
    MakeRenderer("No mesh", nullptr, {leaf});
    MakeRenderer("No material", box, {});
    MakeRenderer("Empty mesh", std::make_shared<Mesh>(), {leaf});
    MeshRenderer& gone = MakeRenderer("Gone", box, {leaf});
    // No frame runs between this and Collect, so a destroyed object has to leave the drawing at
    // once, not when it is released.
    Destroy(gone.gameObject());

    scene.Collect(world);
    ASSERT_EQ(scene.drawCount(), 1);
    EXPECT_EQ(scene.instances()[0].renderer, &shown);

    off.SetEnabled(true);
    hiddenParent.SetActive(true);
    scene.Collect(world);
    // Shown, Off and Child. They share box and leaf, so they fall into a single batch.
    EXPECT_EQ(scene.drawCount(), 3);
    ASSERT_EQ(scene.batches().size(), 1u);
}

TEST_F(RenderSceneTest, EveryMaterialIsADrawAndQueuesOrderTheBatches) {
    auto glass = std::make_shared<Material>();
    glass->renderQueue = RenderQueue::kTransparent;
    // The null slot must be skipped without losing the leaf after it. Window therefore gives two
    // draws and Wall one, three in all.
    MeshRenderer& window = MakeRenderer("Window", box, {glass, nullptr, leaf});
    MeshRenderer& wall = MakeRenderer("Wall", box, {leaf});
    // Shadow casting is kept per instance and does not split the batch, so Wall still shares one
    // with Window.
    wall.castShadows = false;
    scene.Collect(world);
    ASSERT_EQ(scene.batches().size(), 2u);
    EXPECT_EQ(scene.batches()[0].material, leaf.get());  // opaque first, though the glass came first
    EXPECT_EQ(scene.batches()[0].instanceCount, 2);
    EXPECT_EQ(scene.batches()[1].material, glass.get());
    EXPECT_EQ(BatchOf(window, glass.get()), &scene.batches()[1]);
    const DrawBatch& opaque = scene.batches()[0];
    int casting = 0;
    // The flag adds as 0 or 1: Window gives 1 and Wall 0.
    for (int i = 0; i < opaque.instanceCount; ++i) casting += scene.instances()[opaque.firstInstance + i].castShadows;
    EXPECT_EQ(casting, 1);
}

TEST_F(RenderSceneTest, AnInstanceMaterialLeavesTheSharedBatch) {
    MeshRenderer& a = MakeRenderer("A", box, {leaf});
    MeshRenderer& b = MakeRenderer("B", box, {leaf});
    // Asking for material() gives this renderer an instance of its own, so the red goes there and
    // B keeps the white leaf.
    a.material().color = Color::red;
    EXPECT_EQ(leaf->color, Color::white);  // the shared asset is untouched
    EXPECT_EQ(&a.material(), a.sharedMaterial().get());  // the same instance on every call
    scene.Collect(world);
    EXPECT_EQ(scene.batches().size(), 2u);
    EXPECT_EQ(BatchOf(b, leaf.get())->instanceCount, 1);
    // With the shared pointer back in place, both renderers match again and return to one batch.
    a.SetSharedMaterial(leaf);
    scene.Collect(world);
    EXPECT_EQ(scene.batches().size(), 1u);
}

TEST_F(RenderSceneTest, RegistrationSurvivesRemovalInAnyOrder) {
    std::vector<MeshRenderer*> all;
    for (int i = 0; i < 8; ++i) all.push_back(&MakeRenderer("R", box, {leaf}));
    // Held by reference, so it shows every later change to the list without being fetched again.
    const auto& registered = world.GetOrAddService<RenderWorld>().meshRenderers();
    // Takes one from the middle, then the first, the last and one more. Eight less these four,
    // less the one disabled next, leaves three.
    for (int i : {3, 0, 7, 5}) Destroy(all[static_cast<size_t>(i)]->gameObject());
    all[1]->SetEnabled(false);
    all[1]->SetEnabled(false);  // twice is harmless
    ASSERT_EQ(registered.size(), 3u);
    // Searches for each survivor instead of expecting a position, since removal may reorder the
    // list.
    for (int i : {2, 4, 6}) {
        EXPECT_NE(std::find(registered.begin(), registered.end(), all[static_cast<size_t>(i)]), registered.end());
    }
    all[1]->SetEnabled(true);
    EXPECT_EQ(registered.size(), 4u);
    // After this frame the entries 0, 3, 5 and 7 of all point at released objects and must not be
    // used.
    world.RunFrame(1.0 / 60.0);  // removed objects are released; the lists point at none of them
    scene.Collect(world);
    EXPECT_EQ(scene.drawCount(), 4);
}

TEST_F(RenderSceneTest, CamerasComeByDepthAndTheSunIsChosen) {
    auto& ui = GameObject::Create("UI Camera").AddComponent<Camera>();
    ui.depth = 10.0f;
    auto& main = GameObject::Create("Main Camera").AddComponent<Camera>();
    main.depth = -1.0f;
    GameObject& rig = GameObject::Create("Rig");
    auto& overlay = rig.AddChild("Overlay").AddComponent<Camera>();
    overlay.depth = 10.0f;  // same depth as ui, later in the hierarchy
    auto& off = GameObject::Create("Off").AddComponent<Camera>();
    off.SetEnabled(false);

    // The strongest light of all, but a point light, so its brightness must not make it the sun.
    // The two suns below set no type and count as directional by default.
    auto& lamp = GameObject::Create("Lamp").AddComponent<Light>();
    lamp.type = LightType::Point;
    lamp.intensity = 5.0f;
    auto& dim = GameObject::Create("Dim Sun").AddComponent<Light>();
    dim.intensity = 0.5f;
    auto& bright = GameObject::Create("Bright Sun").AddComponent<Light>();
    bright.intensity = 1.2f;

    scene.Collect(world);
    EXPECT_EQ(scene.cameras(), (std::vector<Camera*>{&main, &ui, &overlay}));
    EXPECT_EQ(scene.lights().size(), 3u);
    EXPECT_EQ(scene.sun(), &bright);  // no sun set: the brightest directional light
    // A sun that is set wins over a brighter one: 0.5 is chosen although 1.2 is there.
    RenderSettings::current().sun = &dim;
    scene.Collect(world);
    EXPECT_EQ(scene.sun(), &dim);
    EXPECT_EQ(scene.settings(), &RenderSettings::current());
    // The setting still names dim, but a disabled light cannot be the sun, so the choice falls
    // back to the brightest directional light.
    dim.SetEnabled(false);
    scene.Collect(world);
    EXPECT_EQ(scene.sun(), &bright);
    Destroy(bright.gameObject());
    scene.Collect(world);
    // Dim is disabled and bright is gone. The lamp is still lit, but no sun is better than a point
    // light.
    EXPECT_EQ(scene.sun(), nullptr);

    // Cameras join the render world while enabled; a disabled one is not drawn from.
    ui.SetEnabled(false);
    scene.Collect(world);
    EXPECT_EQ(scene.cameras(), (std::vector<Camera*>{&main, &overlay}));
}

TEST_F(RenderSceneTest, OutlinesCoverTheVisibleRenderersBelowThem) {
    GameObject& fruit = GameObject::Create("Fruit");
    MeshRenderer& body = MakeRenderer("Body", ball, {leaf}, Vec3::zero, &fruit.transform());
    // Two levels below the outlined object, so the search must go deeper than direct children.
    MeshRenderer& stem = MakeRenderer("Stem", box, {bark}, Vec3::zero, &body.transform());
    MakeRenderer("Hidden", box, {bark}, Vec3::zero, &fruit.transform()).SetEnabled(false);
    MakeRenderer("Elsewhere", box, {bark});
    auto& outline = fruit.AddComponent<Outline>();
    outline.color = Color::yellow;
    scene.Collect(world);
    // One entry per renderer, a parent before its child, and both drawn for the same Outline.
    // Hidden is disabled and Elsewhere lies outside the fruit.
    ASSERT_EQ(scene.outlines().size(), 2u);
    EXPECT_EQ(scene.outlines()[0].renderer, &body);
    EXPECT_EQ(scene.outlines()[1].renderer, &stem);
    EXPECT_EQ(scene.outlines()[0].outline, &outline);
    outline.SetEnabled(false);
    scene.Collect(world);
    EXPECT_TRUE(scene.outlines().empty());
}

TEST_F(RenderSceneTest, LinesParticlesAndTextsThatHaveSomethingToShow) {
    // Has no points yet and Dot has only one, so neither has a segment to draw.
    auto& line = GameObject::Create("Guide").AddComponent<LineRenderer>();
    auto& dot = GameObject::Create("Dot").AddComponent<LineRenderer>();
    dot.SetPositionCount(1);
    auto& sign = GameObject::Create("Sign").AddComponent<TextMesh>();
    sign.text = "Mossy Bob";
    GameObject::Create("Blank").AddComponent<TextMesh>();
    auto& rain = GameObject::Create("Rain").AddComponent<ParticleSystem>();
    GameObject::Create("Idle").AddComponent<ParticleSystem>().Stop();

    scene.Collect(world);
    EXPECT_TRUE(scene.lines().empty());
    // Rain is left running but holds no particles yet, so it is not listed. What counts is having
    // particles.
    EXPECT_TRUE(scene.particleSystems().empty());
    line.SetPositions(std::vector<Vec3>{Vec3(0, 0, 0), Vec3(0, 0, 4)});
    // Adds the particles at once, so no frame has to run before the next Collect.
    rain.Emit(3);
    scene.Collect(world);
    EXPECT_EQ(scene.lines(), (std::vector<LineRenderer*>{&line}));
    EXPECT_EQ(scene.particleSystems(), (std::vector<ParticleSystem*>{&rain}));
    EXPECT_EQ(scene.texts(), (std::vector<TextMesh*>{&sign}));
}

TEST_F(RenderSceneTest, LineGeometryInWorldAndLocalSpace) {
    GameObject& go = GameObject::Create("Guide");
    go.transform().SetPosition(Vec3(10, 0, 0));
    auto& line = go.AddComponent<LineRenderer>();
    line.SetPositions(std::vector<Vec3>{Vec3(0, 0, 0), Vec3(3, 4, 0), Vec3(3, 4, 2)});
    line.startWidth = 0.5f;
    line.endWidth = 0.1f;
    // The first segment is a 3-4-5 triangle's long side, 5, and the second runs 2 along z.
    EXPECT_FLOAT_EQ(line.Length(), 7.0f);
    // Halfway between 0.5 and 0.1.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.3f);
    EXPECT_EQ(line.GetWorldPosition(1), Vec3(3, 4, 0));
    // The same points now count from the object at x = 10, so 3 becomes 13. Moving a line does not
    // change its length.
    line.useWorldSpace = false;
    EXPECT_EQ(line.GetWorldPosition(1), Vec3(13, 4, 0));
    EXPECT_FLOAT_EQ(line.Length(), 7.0f);
    // Adds a segment from the last point (3, 4, 2) back to the first, about 5.385 long.
    line.loop = true;
    EXPECT_NEAR(line.Length(), 7.0f + std::sqrt(9.0f + 16.0f + 4.0f), 1e-5f);
    Bounds b = line.bounds();
    // The points start at x = 10 and reach y = 4. The box is wider by half the larger width, 0.25,
    // on each side.
    EXPECT_NEAR(b.min().x, 9.75f, 1e-5f);
    EXPECT_NEAR(b.max().y, 4.25f, 1e-5f);

    LogCapture log(true);
    // Only indices 0 to 2 exist, so this must end in a warning.
    line.SetPosition(5, Vec3::one);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "[LineRenderer]"));
}

}  // namespace
}  // namespace verdant
