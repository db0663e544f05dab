// Instanced batching, frustum culling and the GPU caches, counted through the frame stats and
// checked on screen: every instance of a batch lands where its own transform puts it.
#include "GlRendererFixture.h"

namespace verdant {
namespace {

class BatchingTest : public test::GlRendererFixture {
protected:
    // An orthographic camera straight down on a 10 x 10 grid of boxes sharing mesh and material.
    void BuildGrid(MaterialPtr material) {
        GameObject& go = GameObject::Create("Main Camera");
        go.SetTag("MainCamera");
        // The view runs along Vec3::down, so the up direction has to be something not parallel to
        // it; forward puts +z at the top of the screen.
        go.transform().SetPositionAndRotation(Vec3(0.0f, 20.0f, 0.0f), LookRotation(Vec3::down, Vec3::forward));
        camera = &go.AddComponent<Camera>();
        camera->orthographic = true;
        // Half the visible height: 18 units over 240 pixels, and 24 units across 320. The grid
        // reaches 7 units from the centre each way, so every box is in view.
        camera->orthographicSize = 9.0f;
        camera->backgroundColor = Vec3(0.0f, 0.0f, 0.0f);
        mesh = Meshes::Box(Vec3(0.5f, 0.5f, 0.5f));
        for (int i = 0; i < 100; ++i) {
            // Ten to a row, 1.5 units apart. Box 37 is column 7, row 3, at x = -6.75 + 10.5 = 3.75
            // and z = -6.75 + 4.5 = -2.25.
            Vec3 at(-6.75f + 1.5f * static_cast<float>(i % 10), 0.0f, -6.75f + 1.5f * static_cast<float>(i / 10));
            boxes.push_back(&MakeRenderer(mesh, material, at, "Box"));
        }
    }

    Camera* camera = nullptr;
    MeshPtr mesh;
    std::vector<MeshRenderer*> boxes;
};

TEST_F(BatchingTest, HundredRenderersSharingMeshAndMaterialAreOneDrawCall) {
    VERDANT_OPEN_OR_SKIP();
    const Color tint(0.2f, 0.6f, 0.9f);
    BuildGrid(MakeMaterial(tint, true));
    Draw();
    const GlFrameStats& s = renderer->stats();
    EXPECT_EQ(s.meshDrawCalls, 1);
    EXPECT_EQ(s.batches, 1);
    EXPECT_EQ(s.instancesDrawn, 100);
    EXPECT_EQ(s.instancesCulled, 0);
    for (const MeshRenderer* b : boxes) {
        // The box is 0.5 high and centred on its position, so 0.25 up is the middle of its top
        // face, the face this camera sees.
        Vec3 top = camera->WorldToScreenPoint(glm::vec3(b->transform().position()) + glm::vec3(0.0f, 0.25f, 0.0f));
        ASSERT_TRUE(Near(Pixel(Vec2(top.x, top.y)), tint)) << "box at " << b->transform().position().x << ", "
                                                           << b->transform().position().z;
    }
    // Box 0 ends at -6.5 and box 11 starts at -5.5 on both axes, so -6 is the middle of the gap
    // and must show the background.
    Vec3 between = camera->WorldToScreenPoint(Vec3(-6.0f, 0.0f, -6.0f));
    EXPECT_TRUE(Near(Pixel(Vec2(between.x, between.y)), Color::black)) << "nothing between the boxes";
}

TEST_F(BatchingTest, DebugSwitchDrawsEachObjectAlone) {
    VERDANT_OPEN_OR_SKIP();
    BuildGrid(MakeMaterial(Color::white, true));
    renderer->SetBatching(false);
    Draw();
    EXPECT_EQ(renderer->stats().meshDrawCalls, 100);
    // A copy, because the next Draw overwrites pixels. Nothing in the scene moves between the two
    // frames, so they can be compared exactly.
    std::vector<Color32> alone = pixels;
    renderer->SetBatching(true);
    Draw();
    EXPECT_EQ(renderer->stats().meshDrawCalls, 1);
    EXPECT_EQ(pixels, alone) << "batching changes the cost, not the picture";
}

TEST_F(BatchingTest, CullingLeavesOutWhatTheCameraCannotSeeBeforeBatching) {
    VERDANT_OPEN_OR_SKIP();
    MaterialPtr shared = MakeMaterial(Color::white, true);
    BuildGrid(shared);
    // The view ends 12 units from the centre, so x = 40 to 89 is far outside it. The ten below sit
    // at y = 30, behind a camera at y = 20 that looks down. They share the grid's mesh and
    // material, so batching before culling would sweep all 60 into the draw.
    for (int i = 0; i < 50; ++i) MakeRenderer(mesh, shared, Vec3(40.0f + static_cast<float>(i), 0.0f, 0.0f), "Far Away");
    for (int i = 0; i < 10; ++i) MakeRenderer(mesh, shared, Vec3(0.0f, 30.0f, 0.0f), "Above The Camera");
    Draw();
    const GlFrameStats& s = renderer->stats();
    EXPECT_EQ(s.instancesDrawn, 100);
    EXPECT_EQ(s.instancesCulled, 60);
    EXPECT_EQ(s.meshDrawCalls, 1);
}

TEST_F(BatchingTest, EachMeshAndMaterialPairIsItsOwnBatch) {
    VERDANT_OPEN_OR_SKIP();
    BuildGrid(MakeMaterial(Color::white, true));
    MaterialPtr other = MakeMaterial(Color::red, true);
    other->SetFloat("_Cull", 0.0f);  // more than a colour apart: drawn otherwise, so a draw of its own
    for (int i = 0; i < 100; i += 2) boxes[static_cast<size_t>(i)]->SetSharedMaterial(other);
    boxes[1]->mesh = Meshes::Box(Vec3(0.5f, 0.5f, 0.5f));  // same shape, another mesh
    Draw();
    // 50 even boxes with the other material, 49 odd ones with the first material and the shared
    // mesh, and box 1 with its own mesh.
    EXPECT_EQ(renderer->stats().meshDrawCalls, 3);
    EXPECT_EQ(renderer->stats().instancesDrawn, 100);
}

TEST_F(BatchingTest, MaterialsDifferingOnlyInColourShareOneDraw) {
    VERDANT_OPEN_OR_SKIP();
    BuildGrid(MakeMaterial(Color::white, true));
    // Every box its own material of its own colour, as every character wears its own outfit.
    auto colourOf = [](int i) {
        // Red follows the column and green the row, so no two boxes match. Neighbours differ by
        // 1/9, about 28 of 255, far above the tolerance of 3 in Near, so a box drawn with its
        // neighbour's colour is caught.
        return Color(static_cast<float>(i % 10) / 9.0f, static_cast<float>(i / 10) / 9.0f, 0.5f);
    };
    for (int i = 0; i < 100; ++i) boxes[static_cast<size_t>(i)]->SetSharedMaterial(MakeMaterial(colourOf(i), true));
    Draw();
    EXPECT_EQ(renderer->stats().meshDrawCalls, 1);
    EXPECT_EQ(renderer->stats().instancesDrawn, 100);
    for (int i = 0; i < 100; ++i) {
        Vec3 top = camera->WorldToScreenPoint(glm::vec3(boxes[static_cast<size_t>(i)]->transform().position()) +
                                              glm::vec3(0.0f, 0.25f, 0.0f));
        ASSERT_TRUE(Near(Pixel(Vec2(top.x, top.y)), colourOf(i))) << "box " << i << " keeps its own colour";
    }
    std::vector<Color32> shared = pixels;
    renderer->SetBatching(false);
    Draw();
    EXPECT_EQ(pixels, shared) << "sharing a draw changes the cost, not the picture";
    // A texture is more than a colour: the textured boxes are a draw of their own.
    renderer->SetBatching(true);
    auto textured = MakeMaterial(Color::white, true);
    // A single white texel leaves the boxes looking as they would without it, so the split comes
    // from having a texture and not from the picture.
    textured->mainTexture = std::make_shared<Texture>(1, 1, Color32(255, 255, 255, 255));
    // Boxes 0, 3, ... 99 make 34 textured ones; the other 66 keep their own colours and still
    // share a draw.
    for (int i = 0; i < 100; i += 3) boxes[static_cast<size_t>(i)]->SetSharedMaterial(textured);
    Draw();
    EXPECT_EQ(renderer->stats().meshDrawCalls, 2);
}

TEST_F(BatchingTest, ShadowCastersOfOneMeshAreOneShadowDrawWhateverTheirMaterials) {
    VERDANT_OPEN_OR_SKIP();
    BuildGrid(MakeMaterial(Color::white));
    Light& sun = MakeSun(Vec3(0.2f, -1.0f, 0.3f));
    sun.shadows = LightShadows::Soft;
    auto other = MakeMaterial(Color::red);
    // The same setting that splits the camera's draw in two must not split the shadow draw.
    other->SetFloat("_Cull", 0.0f);
    for (int i = 0; i < 100; i += 2) boxes[static_cast<size_t>(i)]->SetSharedMaterial(other);
    Draw();
    EXPECT_EQ(renderer->stats().meshDrawCalls, 2);
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 1);
}

TEST_F(BatchingTest, ShadowCastersAreBatchedToo) {
    VERDANT_OPEN_OR_SKIP();
    BuildGrid(MakeMaterial(Color::white));
    Light& sun = MakeSun(Vec3(0.2f, -1.0f, 0.3f));
    sun.shadows = LightShadows::Soft;
    Draw();
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 1);
    EXPECT_GT(renderer->stats().shadowCasters, 0);
    boxes[0]->castShadows = false;
    // Taken by value before the next Draw, which counts its own frame afresh. A drop of exactly
    // one shows that box 0 was counted once.
    int before = renderer->stats().shadowCasters;
    Draw();
    EXPECT_EQ(renderer->stats().shadowCasters, before - 1);
}

TEST_F(BatchingTest, MeshesAndTexturesUploadOnceUntilTheyChange) {
    VERDANT_OPEN_OR_SKIP();
    auto material = MakeMaterial(Color::white, true);
    material->mainTexture = Texture::Solid(Color::green);
    BuildGrid(material);
    Draw();
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    EXPECT_EQ(renderer->stats().textureUploads, 1);
    Draw();
    EXPECT_EQ(renderer->stats().meshUploads, 0);
    EXPECT_EQ(renderer->stats().textureUploads, 0);

    // Recolour the shared mesh: one upload, and the new colour on screen.
    Meshes::Paint(*mesh, Color::red);
    // Painting edits the vertices in place; this call tells the renderer that its uploaded copy is
    // out of date.
    mesh->MarkChanged();
    Draw();
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    Vec3 top = camera->WorldToScreenPoint(glm::vec3(boxes[0]->transform().position()) + glm::vec3(0.0f, 0.25f, 0.0f));
    // Red (1, 0, 0) times green (0, 1, 0) is zero in every channel.
    EXPECT_TRUE(Near(Pixel(Vec2(top.x, top.y)), Color::black)) << "red vertices times a green texture";

    // White lets the vertex colour through, so the same point turns red. Unlike the mesh, the
    // texture needs no separate call here to be uploaded again.
    material->mainTexture->SetPixel(0, 0, Color::white);
    Draw();
    EXPECT_EQ(renderer->stats().textureUploads, 1);
    EXPECT_TRUE(Near(Pixel(Vec2(top.x, top.y)), Color::red));
}

TEST_F(BatchingTest, BrokenMeshIsSkippedNotDrawn) {
    VERDANT_OPEN_OR_SKIP();
    BuildGrid(MakeMaterial(Color::white, true));
    auto broken = std::make_shared<Mesh>();
    broken->name = "Broken";
    broken->positions = {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)};
    // Three vertices allow indices 0 to 2, so 7 points past the end.
    broken->indices = {0, 1, 7};
    broken->RecalculateBounds();
    boxes[0]->mesh = broken;
    // Opened before both frames, so the count covers them together. Either level will do, as long
    // as there is one message in total.
    LogCapture capture(true);
    Draw();
    Draw();
    EXPECT_EQ(renderer->stats().instancesDrawn, 99);
    EXPECT_EQ(capture.Count(LogLevel::Warning) + capture.Count(LogLevel::Error), 1) << "told once, not every frame";
}

}  // namespace
}  // namespace verdant
