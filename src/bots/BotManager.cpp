/*
 * Keeps one manager reachable through Instance and turns the children of one parent object into
 * the shared list of watch points.
 */
#include "bots/BotManager.h"

#include "bots/BotState.h"
#include "platform/log/Log.h"

namespace verdant {


Vec3 BotManager::GetRandomWatchPoint() const {
    if (watchPoints.empty()) return Vec3::zero;
    const Transform* point = watchPoints[static_cast<size_t>(Random::Range(0, static_cast<int>(watchPoints.size())))].Get();
    // A list entry whose object is gone gives the zero vector, just as an empty list does.
    return point ? point->position() : Vec3::zero;
}

void BotManager::Awake() {
    if (BotManager* other = Instance.Get(); other && other != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    if (!watchPointsParent) {
        Log::Warning("[BotManager] watchPointsParent не задан: точек наблюдения нет");
        return;
    }
    watchPoints.clear();
    for (Transform* child : watchPointsParent->Children()) watchPoints.emplace_back(child);
}

void BotManager::OnDestroy() {
    // A rejected duplicate also ends up here and must not clear the first manager's registration.
    if (Instance.Get() == this) Instance = nullptr;
}

}  // namespace verdant
