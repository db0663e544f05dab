// src/app/ScriptOutfit.h
// The automation script's `print outfit`: {"outfit":{"worn":I,"name":N,"accessory":J,"owned":[...]}},
// the worn outfit's index and name, the worn accessory's index and the indices of the owned outfits.
#pragma once

#include <string>

namespace verdant {

class JsonWriter;

namespace ScriptOutfit {
/// Writes the "outfit" member into an open object; false with error when the scene has no wardrobe.
bool Write(JsonWriter& w, std::string& error);
}  // namespace ScriptOutfit

}  // namespace verdant
