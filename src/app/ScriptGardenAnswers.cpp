/*
 * Answers script queries by reading the live scene and writing JSON members into the object the
 * caller has opened. Both goods shops and the script runner's seed shop pass through WriteStock,
 * so their answers have one shape. A failure can come after members were written, so the caller
 * must drop the writer's text when it gets false.
 */
#include "app/ScriptGardenAnswers.h"

#include "content/GardenWorld.h"
#include "garden/GardenObstacle.h"
#include "garden/PlotUnlockable.h"
#include "items/InventoryManager.h"
#include "platform/core/Engine.h"
#include "platform/json/Json.h"
#include "shops/GoodsShop.h"

namespace verdant::ScriptGardenAnswers {

bool WriteGoodsShop(JsonWriter& w, const std::string& which, std::string& error) {
    GoodsShopManager* shop = nullptr;
    // Any other name leaves the pointer null and ends in the error below.
    if (which == "tools") shop = FindObjectOfType<ToolShopManager>(true);
    if (which == "decor") shop = FindObjectOfType<DecorShopManager>(true);
    if (!shop) {
        error = "there is no " + which + " shop in this scene";
        return false;
    }
    WriteStock(w, shop->currentStock, shop->NextRefreshTime());
    return true;
}

// The catalogue drives the loop and the stock is only looked up, so a stocked id without a
// definition is left out, while a stocked item with count 0 is still listed. Without an inventory
// the array is empty.
void WriteStock(JsonWriter& w, const std::map<std::string, int, std::less<>>& stock, float nextRefreshTime) {
    w.Key("shop");
    w.BeginArray();
    // In the shop's own order: catalogue order.
    if (const InventoryManager* inventory = InventoryManager::Instance) {
        for (const Item* item : inventory->itemDefinitions) {
            if (!item) continue;
            auto units = stock.find(item->def.id);
            if (units == stock.end()) continue;
            w.Element();
            w.BeginObject();
            w.Key("id");
            w.String(item->def.id);
            w.Key("count");
            w.Int(units->second);
            w.Key("price");
            w.Int(item->def.priceToBuy);
            w.Key("rarity");
            w.String(ToString(item->def.rarity));
            w.EndObject();
        }
    }
    w.EndArray();
    w.Key("next_restock_s");
    // Seconds left, not clamped: a refresh at 300 read at time 280 gives 20, and read at 305 gives
    // -5.
    w.Float(static_cast<float>(nextRefreshTime - Time::time()));
}

bool WritePlots(JsonWriter& w, std::string& error) {
    if (!World::HasCurrent()) {
        error = "there is no scene";
        return false;
    }
    w.Key("plots");
    w.BeginArray();
    bool any = false;
    for (std::string_view name : GardenWorld::PlotNames()) {
        const GameObject* plot = World::Current().Find(name);
        if (!plot) continue;
        any = true;
        // A plot without this component has nothing to unlock, so it reports unlocked with price
        // 0.
        const PlotUnlockable* unlock = plot->GetComponent<PlotUnlockable>();
        const Vec3 p = plot->transform().position();
        w.Element();
        w.BeginObject();
        w.Key("name");
        w.String(name);
        w.Key("unlocked");
        w.Bool(!unlock || unlock->isUnlocked);
        w.Key("price");
        w.Int(unlock ? unlock->unlockCost : 0);
        w.Key("x");
        w.Float(p.x);
        w.Key("z");
        w.Float(p.z);
        w.EndObject();
    }
    w.EndArray();
    // The empty array is already written here, so only the return value tells the caller to
    // discard it.
    if (!any) error = "there are no plots in this scene";
    return any;
}

// Unlike plots, a garden with no obstacles left is a success with an empty array.
bool WriteObstacles(JsonWriter& w, std::string& error) {
    if (!World::HasCurrent()) {
        error = "there is no scene";
        return false;
    }
    w.Key("obstacles");
    w.BeginArray();
    for (const GardenObstacle* obstacle : FindObjectsOfType<GardenObstacle>()) {
        if (obstacle->IsDestroyed()) continue;
        const Vec3 p = obstacle->transform().position();
        w.Element();
        w.BeginObject();
        w.Key("name");
        w.String(obstacle->gameObject().name());
        w.Key("kind");
        // Whatever is not stone is reported as a tree.
        w.String(obstacle->IsStone() ? "stone" : "tree");
        w.Key("tool");
        w.String(obstacle->idTool);
        w.Key("x");
        w.Float(p.x);
        w.Key("y");
        w.Float(p.y);
        w.Key("z");
        w.Float(p.z);
        w.EndObject();
    }
    w.EndArray();
    return true;
}

}  // namespace verdant::ScriptGardenAnswers
