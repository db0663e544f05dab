// The templates of every crop: the growing seedling (its stages shown one after another), the
// grown plant with its fruit slot points, the fruit with its growth display, the fruit held in the
// hand and the seed packet held while a seed is selected.
#include "content/ContentArt.h"
#include "content/ContentSet.h"
#include "content/CropKinds.h"
#include "content/CropMeshes.h"
#include "garden/FruitGrowth.h"
#include "garden/FruitPlantSpawner.h"
#include "garden/GardenMarkers.h"
#include "garden/GrowVisual.h"
#include "garden/PlantZone.h"
#include "garden/SeedGrowth.h"
#include "platform/physics/Physics.h"
#include "platform/procedural/Shapes.h"

#include <string>

namespace verdant {

namespace {

using namespace ContentArt::Palette;

MaterialPtr FruitMaterial(const CropKind& crop) {
    switch (crop.look) {
        case CropLook::Plain: return ContentArt::Painted();
        case CropLook::Glow: return ContentArt::Glow(crop.fruitColor, 0.35f);
        case CropLook::Gold: return ContentArt::Glow(kGold, 0.5f);
        case CropLook::Rainbow: return ContentArt::Glow(Color::white, 0.15f);
    }
    return ContentArt::Painted();
}

/// Free space a seed of this crop keeps from other seeds, fruits and plants: about its grown size.
float ZoneRadius(const CropKind& crop) {
    switch (crop.plantShape) {
        case PlantShape::None: return 0.3f + 0.5f * crop.fruitSize;
        case PlantShape::LowBush: return 0.45f;
        case PlantShape::Bush: return 0.6f;
        case PlantShape::Vine: return 0.5f;
        case PlantShape::Stalk: return 0.5f;
        case PlantShape::Tree: return 1.1f;
        case PlantShape::Palm: return 1.1f;
        case PlantShape::Cactus: return 0.7f;
    }
    return 0.5f;
}

void BuildSeedling(const CropKind& crop, GameObject& root) {
    // The seed's own scale is its weight, so the stages are drawn for the crop's typical seed weight,
    // and larger than life so that a seed just planted already shows from the garden's camera.
    constexpr float kSeedlingLook = 1.8f;
    const float k = kSeedlingLook / crop.seedWeight;
    root.AddComponent<SeedGrowth>().itemId = crop.SeedId();
    root.AddComponent<PlantZone>().radius = ZoneRadius(crop);
    SphereCollider& collider = root.AddComponent<SphereCollider>();
    collider.SetRadius(0.2f * k);
    collider.SetCenter(Vec3(0, 0.12f * k, 0));
    root.AddComponent<SeedInfo>();
    GrowVisual& visual = root.AddComponent<GrowVisual>();
    visual.mode = GrowMode::SwitchStages;
    for (int stage = 0; stage < CropMeshes::kSeedlingStages; ++stage) {
        GameObject& model = ContentArt::AddModel(root, "Stage" + std::to_string(stage),
                                                 CropMeshes::SeedlingStage(crop, stage), ContentArt::Painted(),
                                                 Vec3::zero, Quat::identity, Vec3(k, k, k));
        visual.stageObjects.push_back(&model);
    }
}

void BuildPlant(const CropKind& crop, GameObject& root) {
    const CropMeshes::PlantArt art = CropMeshes::Plant(crop);
    FruitPlantSpawner& spawner = root.AddComponent<FruitPlantSpawner>();
    spawner.itemId = std::string(crop.name);
    BoxCollider& collider = root.AddComponent<BoxCollider>();
    collider.SetCenter(art.colliderCenter);
    collider.SetSize(art.colliderSize);
    root.AddComponent<PlantInfo>();
    ContentArt::AddModel(root, "Model", art.mesh, ContentArt::Painted());
    for (size_t i = 0; i < art.slots.size(); ++i) {
        GameObject& point = root.AddChild("Slot" + std::to_string(i));
        point.transform().SetLocalPosition(art.slots[i].position);
        point.transform().SetLocalRotation(art.slots[i].rotation);
        spawner.slots.push_back(&point.transform());
    }
}

void BuildFruit(const CropKind& crop, GameObject& root) {
    // The growth display scales "Visual" to the fruit's weight, so the model below it is drawn for the
    // crop's typical weight; the collider and marker sit on the display and grow with the fruit.
    const CropMeshes::FruitArt art = CropMeshes::Fruit(crop);
    const float k = 1.0f / crop.typicalWeight;
    FruitGrowth& growth = root.AddComponent<FruitGrowth>();
    growth.plantName = std::string(crop.name);
    GameObject& visualObject = root.AddChild("Visual");
    GrowVisual& visual = visualObject.AddComponent<GrowVisual>();
    visual.mode = GrowMode::Scale;
    SphereCollider& collider = visualObject.AddComponent<SphereCollider>();
    collider.SetRadius(art.radius * k);
    collider.SetCenter(Vec3(0, art.mountOffset * k, 0));
    visualObject.AddComponent<FruitInfo>();
    ContentArt::AddModel(visualObject, "Model", art.mesh, FruitMaterial(crop), Vec3(0, art.mountOffset * k, 0),
                         Quat::identity, Vec3(k, k, k));
}

void BuildHeldFruit(const CropKind& crop, GameObject& root) {
    // Held at the hand's point by its middle; the hand scales it by the fruit's weight.
    const CropMeshes::FruitArt art = CropMeshes::Fruit(crop);
    const float k = 1.0f / crop.typicalWeight;
    ContentArt::AddModel(root, "Model", art.mesh, FruitMaterial(crop), Vec3::zero, Quat::identity, Vec3(k, k, k));
}

MeshPtr PacketMesh(const CropKind& crop) {
    return ContentArt::Cached("Packet/" + std::string(crop.name), [&] {
        MeshBuilder b;
        const Color paper = Color::Lerp(kPaper, crop.look == CropLook::Rainbow ? kPink : crop.fruitColor, 0.35f);
        b.Add(*Shapes::RoundedBox(Vec3(0.11f, 0.15f, 0.018f), 0.006f, 1), Vec3::zero, Quat::identity, Vec3::one,
              paper);
        b.Add(*Meshes::Box(Vec3(0.112f, 0.03f, 0.02f)), Vec3(0, 0.06f, 0), Quat::identity, Vec3::one,
              RarityColor(crop.rarity));
        // The crimped top edge.
        b.Add(*Meshes::Box(Vec3(0.1f, 0.012f, 0.008f)), Vec3(0, 0.081f, 0), Quat::identity, Vec3::one,
              Color::Lerp(paper, kWhite, 0.5f));
        MeshPtr mesh = b.Build();
        Shapes::VaryColors(*mesh, 0.04f, 3);
        return mesh;
    });
}

void BuildPacket(const CropKind& crop, GameObject& root) {
    // Gripped at its lower part: the packet's middle sits a little above the hand's point.
    const Vec3 centre(0, 0.06f, 0);
    ContentArt::AddModel(root, "Packet", PacketMesh(crop), ContentArt::Painted(), centre);
    const CropMeshes::FruitArt art = CropMeshes::Fruit(crop);
    const float picture = 0.06f / crop.fruitSize;
    for (float side : {-1.0f, 1.0f}) {
        ContentArt::AddModel(root, side < 0 ? "Picture Front" : "Picture Back", art.mesh, FruitMaterial(crop),
                             centre + Vec3(0, -0.01f, side * 0.016f), Quat::identity,
                             Vec3(picture, picture, picture * 0.35f));
    }
}

}  // namespace

void AddCropTemplates(ContentSet& set) {
    for (const CropKind& crop : Crops()) {
        const CropKind* c = &crop;  // Crops() lives for the whole run
        set.Add(crop.SeedlingTemplate(), [c](GameObject& root) { BuildSeedling(*c, root); });
        if (!crop.singleUse) set.Add(crop.PlantTemplate(), [c](GameObject& root) { BuildPlant(*c, root); });
        set.Add(crop.FruitTemplate(), [c](GameObject& root) { BuildFruit(*c, root); });
        set.Add(crop.HeldFruitTemplate(), [c](GameObject& root) { BuildHeldFruit(*c, root); });
        set.Add(crop.PacketTemplate(), [c](GameObject& root) { BuildPacket(*c, root); });
        const Color tile = crop.look == CropLook::Rainbow ? kPink : crop.fruitColor;
        set.AddIcon(crop.SeedId(), crop.PacketTemplate(), tile, IconShape::Packet);
        set.AddIcon(crop.name, crop.HeldFruitTemplate(), tile, IconShape::Fruit);
    }
}

}  // namespace verdant
