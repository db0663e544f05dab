// src/app/ScriptGardenAnswers.h
// The automation script's answers about the garden beyond seeds and about the goods shops:
//   print shop tools|decor  {"shop":[{"id":...,"count":N,"price":P,"rarity":R}],"next_restock_s":S}
//   print plots             {"plots":[{"name":N,"unlocked":B,"price":P,"x":X,"z":Z}]}
//   print obstacles         {"obstacles":[{"name":N,"kind":"stone"|"tree","tool":T,"x":X,"y":Y,"z":Z}]}
// Each writes its members into an object already begun; false with error set when the scene has none.
#pragma once

#include <map>
#include <string>

namespace verdant {

class JsonWriter;

namespace ScriptGardenAnswers {
/// The tool ("tools") or decoration ("decor") shop's stock, in the shop's order.
bool WriteGoodsShop(JsonWriter& w, const std::string& which, std::string& error);
/// Writes "shop" (every stocked item in catalogue order: id, count, price, rarity) and "next_restock_s",
/// the answer of every `print shop`.
void WriteStock(JsonWriter& w, const std::map<std::string, int, std::less<>>& stock, float nextRefreshTime);
/// Every plot of the player's garden: free ones unlocked at price 0, then as the scene lists them.
bool WritePlots(JsonWriter& w, std::string& error);
/// Every stone and tree still standing in the garden.
bool WriteObstacles(JsonWriter& w, std::string& error);
}  // namespace ScriptGardenAnswers

}  // namespace verdant
