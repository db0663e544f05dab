/*
 * Compares the stored frame number with the current one on each request, so the count restarts
 * with a new frame's first request and needs no per-frame update.
 */
#include "garden/RefillBudget.h"

namespace verdant {

bool RefillBudget::Take() {
    const uint64_t now = Time::frameCount();
    if (now != frame) {
        frame = now;
        made = 0;
    }
    if (made >= fruitsPerFrame) return false;
    ++made;
    return true;
}

RefillBudget* RefillBudget::For(Transform* parent) {
    if (!parent) return nullptr;
    GameObject& holder = parent->gameObject();
    if (RefillBudget* budget = holder.GetComponent<RefillBudget>()) return budget;
    return &holder.AddComponent<RefillBudget>();
}

}  // namespace verdant
