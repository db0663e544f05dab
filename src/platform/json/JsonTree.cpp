#include "platform/json/JsonTree.h"

#include "platform/log/Log.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

#include <charconv>

namespace verdant {

namespace {

// Receives the reader's events and lays the nodes down in text order. The text is parsed in
// place, so strings and numbers are offsets into the tree's buffer and nothing is copied.
class TreeBuilder {
public:
    TreeBuilder(std::vector<JsonNode>& nodes, const char* base, rapidjson::InsituStringStream& stream)
        : nodes(nodes), base(base), stream(stream) {}

    bool Null() { return Scalar(JsonKind::Null, Here() - 4, 0); }
    bool Bool(bool value) {
        return value ? Scalar(JsonKind::True, Here() - 4, 0) : Scalar(JsonKind::False, Here() - 5, 0);
    }
    // Numbers arrive as text (RawNumber); the typed events never come.
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        return Scalar(JsonKind::Number, Offset(text), length);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        return Scalar(JsonKind::String, Offset(text), length);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        return Scalar(JsonKind::Key, Offset(text), length);
    }
    bool StartObject() { return Open(JsonKind::Object); }
    bool EndObject(rapidjson::SizeType members) { return Close(members); }
    bool StartArray() { return Open(JsonKind::Array); }
    bool EndArray(rapidjson::SizeType elements) { return Close(elements); }

    /// True when parsing stopped at the depth limit.
    bool TooDeep() const { return tooDeep; }

private:
    uint32_t Here() const { return static_cast<uint32_t>(stream.Tell()); }
    uint32_t Offset(const char* text) const { return static_cast<uint32_t>(text - base); }
    uint32_t Count() const { return static_cast<uint32_t>(nodes.size()); }

    bool Scalar(JsonKind kind, uint32_t begin, uint32_t length) {
        nodes.push_back({begin, length, Count() + 1, kind});
        return true;
    }
    bool Open(JsonKind kind) {
        if (open.size() >= static_cast<size_t>(JsonTree::kMaxDepth)) {
            tooDeep = true;
            return false;
        }
        open.push_back(Count());
        nodes.push_back({Here() - 1, 0, 0, kind});  // the reader has taken the bracket
        return true;
    }
    bool Close(uint32_t count) {
        JsonNode& node = nodes[open.back()];
        open.pop_back();
        node.length = count;
        node.end = Count();
        return true;
    }

    std::vector<JsonNode>& nodes;
    std::vector<uint32_t> open;
    const char* base;
    rapidjson::InsituStringStream& stream;  // Tell() is not const
    bool tooDeep = false;
};

JsonResult Failure(size_t offset, std::string_view reason) {
    JsonResult result;
    result.ok = false;
    result.error = "malformed JSON at offset " + std::to_string(offset) + ": " + std::string(reason);
    Log::Warning("[Json] " + result.error);
    return result;
}

// The number text was checked by the parser; a conversion that stops short means the text is not of
// the field's type (a fraction or an exponent for an int).
template <class Number>
bool Convert(std::string_view text, Number& value) {
    Number parsed{};
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace

JsonResult JsonTree::Parse(std::string_view text) {
    nodes.clear();
    if (text.size() >= UINT32_MAX) return Failure(0, "text larger than 4 GB");
    buffer.assign(text.data(), text.size());
    // Saves run to about one node per 7 characters; reserving a little more avoids regrowth.
    nodes.reserve(text.size() / 6 + 4);

    rapidjson::InsituStringStream stream(buffer.data());
    TreeBuilder builder(nodes, buffer.data(), stream);
    rapidjson::Reader reader;
    // The recursive reader is faster than the iterative one, and the builder's depth limit bounds its
    // stack. Numbers come as text, converted later straight into the field's type.
    constexpr unsigned kFlags = rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag;
    const rapidjson::ParseResult parsed = reader.Parse<kFlags>(stream, builder);
    if (parsed.IsError()) {
        if (builder.TooDeep())
            return Failure(parsed.Offset(), "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return Failure(parsed.Offset(), rapidjson::GetParseError_En(parsed.Code()));
    }
    // The in-place reader takes a NUL byte for the end of the text.
    if (stream.Tell() != text.size()) return Failure(stream.Tell(), "NUL byte in the text");
    if (nodes.front().kind != JsonKind::Object) return Failure(0, "the root is not an object");
    return {};
}

bool JsonTree::ToInt(const JsonNode& node, int& value) const { return Convert(Text(node), value); }

bool JsonTree::ToInt64(const JsonNode& node, int64_t& value) const { return Convert(Text(node), value); }

bool JsonTree::ToFloat(const JsonNode& node, float& value) const { return Convert(Text(node), value); }

bool JsonTree::ToDouble(const JsonNode& node, double& value) const { return Convert(Text(node), value); }

}  // namespace verdant
