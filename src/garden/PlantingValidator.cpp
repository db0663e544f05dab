/*
 * Decides whether a template fits at a spot: its prototype's PlantZone gives the radius, and the
 * colliders within that sphere are searched for garden markers.
 */
#include "garden/PlantingValidator.h"

#include "garden/GardenMarkers.h"
#include "garden/GardenObstacle.h"
#include "garden/PlantZone.h"
#include "platform/physics/Physics.h"

namespace verdant {

bool PlantingValidator::CanPlant(const Template& prefab, Vec3 position) {
    const PlantZone* zone = prefab.Prototype().GetComponent<PlantZone>();
    if (!zone) {
        Log::Error("[PlantingValidator] На префабе " + prefab.name() + " отсутствует PlantZone.");
        return true;
    }
    // One marked collider is enough to refuse; the ground and other unmarked colliders are passed
    // over.
    for (Collider* collider : Physics::OverlapSphere(position, zone->radius)) {
        const GameObject& owner = collider->gameObject();
        if (owner.GetComponent<SeedInfo>() || owner.GetComponent<FruitInfo>() || owner.GetComponent<PlantInfo>() ||
            owner.GetComponent<GardenObstacle>()) {
            return false;
        }
    }
    return true;
}

}  // namespace verdant
