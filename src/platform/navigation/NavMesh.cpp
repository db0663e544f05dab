/*
 * Forwards surface queries and rebuilds to the current world's navigation service, turning a
 * missing world into a logged warning and a false result.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/core/World.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationWorld.h"

namespace verdant {
namespace {

NavigationWorld* CurrentNavigation(const char* caller) {
    if (!World::HasCurrent()) {
        Log::Warning(std::string("[NavMesh] ") + caller + " without a current world");
        return nullptr;
    }
    return &World::Current().GetOrAddService<NavigationWorld>();
}

}  // namespace

bool NavMesh::SamplePosition(Vec3 source, NavMeshHit& hit, float maxDistance) {
    // Cleared before the world is looked up, so a failed call cannot leave an earlier answer in
    // hit.
    hit = NavMeshHit{};
    NavigationWorld* nav = CurrentNavigation("SamplePosition");
    return nav && nav->SamplePosition(source, hit, maxDistance);
}

bool NavMesh::Build() {
    NavigationWorld* nav = CurrentNavigation("Build");
    return nav && nav->Build();
}

}  // namespace verdant
