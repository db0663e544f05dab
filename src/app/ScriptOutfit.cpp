/*
 * Reports the wardrobe's current state as one JSON object, failing before anything is written when
 * there is no wardrobe.
 */
#include "app/ScriptOutfit.h"

#include "customisation/PlayerCustomManager.h"
#include "platform/json/Json.h"

namespace verdant::ScriptOutfit {

bool Write(JsonWriter& w, std::string& error) {
    const PlayerCustomManager* wardrobe = PlayerCustomManager::Instance.Get();
    if (!wardrobe) {
        error = "there is no wardrobe in this scene";
        return false;
    }
    const auto& names = wardrobe->playerCustomItemInfos.names;
    const int worn = wardrobe->currentPlayer;
    w.Key("outfit");
    w.BeginObject();
    w.Key("worn");
    w.Int(worn);
    w.Key("name");
    // An index outside the names gives an empty name: with 3 names, 3 or -1 prints "" while "worn"
    // still shows the raw index.
    w.String(worn >= 0 && static_cast<size_t>(worn) < names.size() ? names[static_cast<size_t>(worn)] : "");
    w.Key("accessory");
    w.Int(wardrobe->currentItem);
    w.Key("owned");
    w.BeginArray();
    // Lists indices, so owning only the first and third outfits gives [0,2].
    for (int i = 0; i < wardrobe->OutfitCount(); ++i) {
        if (!wardrobe->IsOwned(i)) continue;
        w.Element();
        w.Int(i);
    }
    w.EndArray();
    w.EndObject();
    return true;
}

}  // namespace verdant::ScriptOutfit
