// src/bots/BotManager.h
// The points every bot of the scene shares: the watch points (children of one parent object, where
// bots stand or dance), and the points at the sell counter and at the seed shop. One per scene;
// bots copy the lists when they first start, so the lists are built when the manager is created.
#pragma once

#include "platform/core/Engine.h"

#include <vector>

namespace verdant {

/// The scene's shared bot destinations.
class BotManager : public Component {
public:
    static inline Ref<BotManager> Instance;  ///< the scene's manager

    Ref<Transform> watchPointsParent;          ///< its direct children are the watch points
    std::vector<Ref<Transform>> sellShopPoints;  ///< points at the sell counter
    std::vector<Ref<Transform>> buyShopPoints;   ///< points at the seed shop
    std::vector<Ref<Transform>> watchPoints;     ///< children of watchPointsParent, built when created

    /// The watch points.
    const std::vector<Ref<Transform>>& GetAllPoints() const { return watchPoints; }
    /// Position of a random watch point, or the zero vector when there is none.
    Vec3 GetRandomWatchPoint() const;

    /// Becomes the scene's manager (a second one removes its object) and builds the watch points.
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace verdant
