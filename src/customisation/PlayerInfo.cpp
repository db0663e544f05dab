/*
 * Shows one accessory per model through the objects' active flags, which are the only record of
 * the choice.
 */
#include "customisation/PlayerInfo.h"

namespace verdant {

void PlayerInfo::ShowOnly(int index) {
    for (size_t i = 0; i < itemObjs.size(); ++i) {
        if (GameObject* item = itemObjs[i].Get()) item->SetActive(static_cast<int>(i) == index);
    }
    // An index beyond coversHead counts as no hat, so with -1 the outfit's headwear comes back.
    const bool hat = index >= 0 && static_cast<size_t>(index) < coversHead.size() && coversHead[static_cast<size_t>(index)];
    for (const Ref<GameObject>& part : headwear) {
        if (GameObject* go = part.Get()) go->SetActive(!hat);
    }
}

int PlayerInfo::Shown() const {
    for (size_t i = 0; i < itemObjs.size(); ++i) {
        if (const GameObject* item = itemObjs[i].Get(); item && item->activeSelf()) return static_cast<int>(i);
    }
    return -1;
}

}  // namespace verdant
