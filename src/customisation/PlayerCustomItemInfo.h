// src/customisation/PlayerCustomItemInfo.h
// The wardrobe's two catalogues: outfits (whole character looks) and accessories (worn one at a
// time on top of any outfit). Every array is indexed by outfit or accessory index, the number
// shown to the store being index + 1; the content fills the editor data, the wardrobe fills the
// model slots when it is created.
#pragma once

#include "platform/core/Engine.h"

#include <string>
#include <vector>

namespace verdant {

class PlayerInfo;

/// The outfit catalogue.
struct PlayerCustomItemInfo {
    std::vector<int> costMoney;          ///< price of each outfit; 0: free
    std::vector<std::string> names;      ///< display names
    std::vector<bool> isVip;             ///< special outfits: VIP styling, owned from the start
    std::vector<bool> isShow;            ///< false hides the card (the arrows still reach it)
    std::vector<std::string> sprites;    ///< card icon sprite names
    std::vector<Ref<GameObject>> models;              ///< preview copies, filled when the wardrobe is created
    std::vector<Ref<GameObject>> modelsOnSceneInfos;  ///< worn copies, filled when the wardrobe is created
};

/// The accessory catalogue and the accessory holders of every outfit's two copies.
struct SmileItemCustomItemInfo {
    std::vector<int> costMoney;          ///< price of each accessory; 0: free
    std::vector<std::string> names;      ///< display names
    std::vector<bool> isVip;             ///< VIP styling, owned from the start
    std::vector<bool> isShow;            ///< false hides the card
    std::vector<std::string> sprites;    ///< card icon sprite names
    std::vector<Ref<PlayerInfo>> playerInfos;              ///< per outfit: the holder on its preview copy
    std::vector<Ref<PlayerInfo>> playerInfosOnSceneInfos;  ///< per outfit: the holder on its worn copy
};

}  // namespace verdant
