/*
 * Combines canvas groups from the root down to one object, skipping disabled ones.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/GameObject.h"

#include <vector>

namespace verdant {

CanvasGroupState CanvasGroup::Apply(CanvasGroupState above) const {
    if (ignoreParentGroups) above = CanvasGroupState{};
    above.alpha *= alpha;
    above.interactable = above.interactable && interactable;
    above.blocksRaycasts = above.blocksRaycasts && blocksRaycasts;
    return above;
}

CanvasGroupState CanvasGroup::EffectiveAt(const GameObject& go) {
    std::vector<const CanvasGroup*> groups;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        for (const CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (g->enabled()) groups.push_back(g);
        }
    }
    CanvasGroupState s;
    // The groups were gathered from the object upwards, so they are applied in reverse: a group
    // with ignoreParentGroups must discard what lies above it, not below. Alphas 0.5 above and 0.8
    // below give 0.4, or 0.8 if the lower one ignores parents.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) s = (*it)->Apply(s);
    return s;
}

}  // namespace verdant
