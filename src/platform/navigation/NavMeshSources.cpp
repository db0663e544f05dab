/*
 * Enters walkable and obstacle boxes into the world's navigation service when they are enabled and
 * takes them out when disabled.
 */
#include "platform/navigation/NavMeshSources.h"

#include "platform/core/World.h"
#include "platform/navigation/NavigationWorld.h"

namespace verdant {

void NavMeshWalkable::OnEnable() {
    navigation = &world().GetOrAddService<NavigationWorld>();
    navigation->Add(*this);
}

void NavMeshWalkable::OnDisable() {
    // The pointer is null unless OnEnable ran, so a repeated disable removes nothing.
    if (navigation) navigation->Remove(*this);
    navigation = nullptr;
}

void NavMeshObstacle::OnEnable() {
    navigation = &world().GetOrAddService<NavigationWorld>();
    navigation->Add(*this);
}

void NavMeshObstacle::OnDisable() {
    if (navigation) navigation->Remove(*this);
    navigation = nullptr;
}

}  // namespace verdant
