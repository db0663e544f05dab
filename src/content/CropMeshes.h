// src/content/CropMeshes.h
// The procedural models of the crops: fruits, plants with their fruit slot points, and the growth
// stages of a seedling. Every mesh is made once (ContentArt::Cached) and shared by every copy.
#pragma once

#include "content/CropKinds.h"
#include "platform/render/Render.h"

#include <vector>

namespace verdant::CropMeshes {

/// A fruit model: the mesh centred on the origin, and where the origin sits relative to its mount.
struct FruitArt {
    MeshPtr mesh;        ///< centred on the origin, fruitSize across at scale 1
    float mountOffset;   ///< height of the centre above its slot point or spot (negative: it hangs)
    float radius;        ///< radius of a sphere around the fruit (its collider)
};

/// One fruit slot point of a plant, in the plant's own space.
struct SlotPose {
    Vec3 position;
    Quat rotation;
};

/// A plant model with its slot points and the box its base collider covers.
struct PlantArt {
    MeshPtr mesh;
    std::vector<SlotPose> slots;  ///< crop.slotPoints points
    Vec3 colliderCenter;          ///< the trunk or base only, so taps on the fruits reach the fruits
    Vec3 colliderSize;
};

/// The fruit model of a crop.
FruitArt Fruit(const CropKind& crop);
/// The plant model of a reusable crop.
PlantArt Plant(const CropKind& crop);
/// Number of growth stages of a seedling.
inline constexpr int kSeedlingStages = 4;
/// The mesh of a seedling's stage (0: a shoot in a mound of soil; the last: a leafy plant with a bud
/// in the fruit's colour); about 0.4 world units tall at the last stage.
MeshPtr SeedlingStage(const CropKind& crop, int stage);

}  // namespace verdant::CropMeshes
