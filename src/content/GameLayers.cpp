/*
 * Names the scene's layers and combines them into masks for player footing and camera collision.
 */
#include "content/GameLayers.h"

namespace verdant::GameLayers {

void Define() {
    PlayerBuilder::DefineLayers();  // "Ground" and "Player"
    Layers::Define(kPlantable, "Plantable");
    Layers::Define(kLockedPlot, "LockedPlot");
    Layers::Define(kCameraOnly, "CameraOnly");
}

// Omits kCameraOnly, so tree crowns give no footing.
LayerMask Standable() {
    return LayerMask::Of(kGround) | LayerMask::Of(kPlantable) | LayerMask::Of(kLockedPlot) |
           LayerMask::Of(kDefaultLayer);
}

// Omits both plot layers: their soil does not block the camera.
LayerMask CameraBlockers() { return LayerMask::Of(kGround) | LayerMask::Of(kDefaultLayer); }

LayerMask CameraOnly() { return LayerMask::Of(kCameraOnly); }

}  // namespace verdant::GameLayers
