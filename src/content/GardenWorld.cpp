#include "content/GardenWorld.h"

#include "content/GameScene.h"
#include "content/WorldProps.h"
#include "garden/GardenObstacle.h"
#include "garden/PlotUnlockable.h"
#include "platform/core/Layers.h"
#include "platform/render/TextMesh.h"

#include <string>

namespace verdant::GardenWorld {

namespace {

using namespace GameScene::Layout;

struct PlotSpot {
    std::string_view name;  // a stored key: never change it
    float x, z;             // offset of its middle from the garden's centre
    int price;              // 0: the player's from the start
    int index;              // number in the analytics event
};

constexpr float kHalf = kPlotSize * 0.5f + kPlotGap * 0.5f;
constexpr PlotSpot kPlots[] = {
    {"PlotNearWest", -kHalf, -kHalf, 0, 1},
    {"PlotNearEast", kHalf, -kHalf, 0, 2},
    {"PlotFarWest", -kHalf, kHalf, 100, 3},
    {"PlotFarEast", kHalf, kHalf, 600, 4},
};

struct ObstacleSpot {
    std::string_view name;  // a stored key: never change it
    bool stone;
    bool big;               // a boulder, or an oak rather than a blossom tree
    float x, z;             // offset from the garden's centre
    uint32_t seed;          // its shape
};

// On the plots' corners and by their paths, clear of the newcomer's first beds by the gate.
constexpr ObstacleSpot kObstacles[] = {
    {"GardenStoneNearEast", true, false, 9.0f, -8.5f, 41},
    {"GardenStoneNearWest", true, false, -2.8f, -3.2f, 42},
    {"GardenBoulderFarWest", true, true, -8.0f, 8.0f, 43},
    {"GardenStoneFarEast", true, false, 3.0f, 3.0f, 44},
    {"GardenOakWestPath", false, true, -9.5f, 0.0f, 45},
    {"GardenBlossomFarEast", false, false, 9.5f, 9.5f, 46},
};

}  // namespace

void BuildPlots(Transform& garden, int plantableLayer, int lockedLayer) {
    const std::string plantableName = Layers::LayerToName(plantableLayer);
    for (const PlotSpot& spot : kPlots) {
        const bool locked = spot.price > 0;
        GameObject& plot = WorldProps::BuildPlot(
            Vec3(kGardenCentre.x + spot.x, 0.0f, kGardenCentre.z + spot.z),
            {.size = Vec2(kPlotSize, kPlotSize), .layer = locked ? lockedLayer : plantableLayer, .locked = locked,
             .name = std::string(spot.name)},
            &garden);
        if (!locked) continue;
        PlotUnlockable& unlock = plot.AddComponent<PlotUnlockable>();
        unlock.index = spot.index;
        unlock.unlockCost = spot.price;
        unlock.plantableLayerName = plantableName;
        unlock.unlockedMaterial = WorldProps::UnlockedSoilMaterial();
        if (Transform* blocked = plot.transform().Find(WorldProps::kLockedVisual)) {
            unlock.blockedVisual = &blocked->gameObject();
        }
        if (Transform* label = plot.transform().Find(WorldProps::kPriceLabel)) {
            // Big enough to read from the gate: the price is what makes a locked plot an offer.
            label->SetLocalScale(Vec3(2.2f, 2.2f, 2.2f));
            label->SetLocalPosition(label->localPosition() + Vec3(0.0f, 0.6f, 0.0f));
            unlock.text = label->gameObject().GetComponent<TextMesh>();
        }
    }
}

void BuildObstacles(Transform& garden) {
    for (const ObstacleSpot& spot : kObstacles) {
        const Vec3 at(kGardenCentre.x + spot.x, 0.0f, kGardenCentre.z + spot.z);
        if (spot.stone) {
            const WorldProps::StoneSize size = spot.big ? WorldProps::StoneSize::Big : WorldProps::StoneSize::Small;
            GameObject& stone = WorldProps::BuildStone(size, at, spot.seed, &garden);
            stone.SetName(spot.name);
            stone.AddComponent<Stone>().idTool = "Pickaxe";
        } else {
            const WorldProps::TreeKind kind = spot.big ? WorldProps::TreeKind::Oak : WorldProps::TreeKind::Blossom;
            GameObject& tree = WorldProps::BuildTree(kind, at, spot.seed, &garden);
            tree.SetName(spot.name);
            tree.AddComponent<Tree>().idTool = "Axe";
        }
    }
}

void BuildStallSigns(Transform& ground) {
    // By the lane from the garden, each pointing down the market street to its stall.
    WorldProps::BuildSignpost(Vec3(-9.0f, 0.0f, -3.2f), 180.0f, "Tools", &ground);
    WorldProps::BuildSignpost(Vec3(9.0f, 0.0f, -3.2f), 0.0f, "Decor", &ground);
}

std::vector<std::string_view> PlotNames() {
    std::vector<std::string_view> names;
    for (const PlotSpot& spot : kPlots) names.push_back(spot.name);
    return names;
}

std::vector<std::string_view> ObstacleNames() {
    std::vector<std::string_view> names;
    for (const ObstacleSpot& spot : kObstacles) names.push_back(spot.name);
    return names;
}

}  // namespace verdant::GardenWorld
