// src/platform/json/Json.h
// Saves and loads the game's plain records (garden, inventory, settings blobs) as compact JSON text.
//
// A record lists its fields once, in declaration order, with a member template:
//     struct SeedSaveData {
//         std::string itemId; Vec3 position; float timer = 0.0f;
//         void Fields(auto& f) { f("itemId", itemId); f("position", position); f("timer", timer); }
//     };
//     std::string text = Json::Write(seed);            // {"itemId":"A","position":{...},"timer":12.5}
//     if (JsonResult r = Json::Read(text, seed); !r) Log::Warning(r.error);
// Field types: bool, int, int64_t, float, double, std::string, Vec2 {"x","y"}, Vec3 {"x","y","z"},
// Quat {"x","y","z","w"}, std::vector of any of these (arrays), and nested records. Any other type
// (unsigned, enums, long long, ...) is a compile error, so a field can never be stored by accident
// in a form that does not read back. Write calls Fields through a const_cast, so Fields must do
// nothing but hand members to f.
//
// Written text is stable byte for byte, so saves can be compared and diffed:
//  - no white space; keys in declaration order;
//  - strings escape '"', '\\' and control characters (\b \f \n \r \t, the rest as \u00XX); all other
//    bytes pass through as they are: UTF-8 text, '/', and also bytes that are not UTF-8 (a name the
//    game got from elsewhere is kept, and Read gives it back unchanged);
//  - ints exact; floats and doubles as WriteFloat and WriteDouble describe; true/false.
//
// Reading:
//  - the whole text is parsed before the record is touched: malformed text (a failure whose error
//    names the byte offset, also logged as a warning) leaves the record exactly as it was;
//  - the root must be an object; nesting deeper than JsonTree::kMaxDepth is malformed, and so is a
//    number beyond the range of double (1e400);
//  - a key missing from the text leaves its field as it was before Read, so read into a freshly made
//    record to get the record's own defaults for missing keys. Array elements always start fresh;
//  - unknown keys are skipped, whatever they hold; of duplicate keys the first counts;
//  - a value of the wrong type, or null, sets the field to its type's default (T{}: 0, "", empty array,
//    a default record, identity for Quat). One warning per Read counts the wrong-typed values (null
//    is not counted) and names the first;
//  - int and int64_t fields take only integer text within their range: "2.5", "1e3" or an int field
//    given 3000000000 read as 0. float and double fields take any number, ints included, converted
//    straight from the text (never through another type), so every written value reads back bit for
//    bit; a number beyond the field's range reads as 0.
#pragma once

#include "platform/json/JsonFields.h"
#include "platform/json/JsonResult.h"
#include "platform/json/JsonTree.h"
#include "platform/json/JsonWriter.h"

#include <string>
#include <string_view>
#include <utility>

namespace verdant::Json {

/// The record as compact JSON text; never fails.
template <JsonRecord T>
std::string Write(const T& record) {
    JsonWriter writer;
    detail::WriteValue(writer, record);
    return writer.Take();
}

/// Replaces out with the record's text, reusing out's storage: saves written again and again (after
/// every harvest) then cost no allocation once out has grown to their size.
template <JsonRecord T>
void Write(const T& record, std::string& out) {
    JsonWriter writer(std::move(out));
    detail::WriteValue(writer, record);
    out = writer.Take();
}

/// Appends a value (a record, a list, a number...) to a writer, as Write would write it: for text
/// made in parts, such as a record whose lists come straight from elsewhere.
template <class T>
void Append(JsonWriter& writer, const T& value) {
    detail::WriteValue(writer, value);
}

/// Fills record from JSON text; see the top of this header for missing, unknown and wrong-typed values.
template <JsonRecord T>
JsonResult Read(std::string_view text, T& record) {
    JsonTree tree;
    JsonResult result = tree.Parse(text);
    if (!result) return result;
    detail::ReadContext context(tree);
    detail::ReadValue(context, 0, record);
    context.Report();
    return result;
}

/// Appends a float as the shortest text that reads back to the same float: plain decimal with at least
/// one fractional digit (0.0, -3.0, 0.8, 100.0) for magnitudes in [1e-5, 1e15), exponent form outside
/// (1e-07, 3.4028235e+38). Zero keeps its sign (-0.0); NaN and infinities, which JSON cannot hold,
/// are written as 0.0. From 2^24 up every float is whole and is written with its exact digits, as
/// std::to_chars does in plain notation: 1.1e10f is 11000000512.0.
void WriteFloat(std::string& out, float value);
/// Appends a double by the same rules as WriteFloat, with as many digits as the double needs.
void WriteDouble(std::string& out, double value);

}  // namespace verdant::Json
