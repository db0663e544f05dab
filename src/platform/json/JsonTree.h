// src/platform/json/JsonTree.h
// Parsed JSON text as one flat array of nodes: the input half of Json.h. Records are read from it
// through the templates of JsonFields.h.
//
// Nodes are stored in text order; each node knows the index just past its subtree, so a reader
// steps over a member it does not want (an unknown key holding a whole nested object) in one jump.
// Strings and numbers stay text inside the tree's own copy of the input: numbers are converted only
// when a field asks for them, straight into the field's type, so floats read back bit for bit and
// 64-bit ints are never squeezed through a double.
#pragma once

#include "platform/json/JsonResult.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// What a node of a JsonTree holds.
enum class JsonKind : uint8_t { Null, False, True, Number, String, Key, Object, Array };

/// One value, or one member name, of a JsonTree.
struct JsonNode {
    uint32_t begin;   ///< Offset of the node's text (strings, keys, numbers) or of its token in the input.
    uint32_t length;  ///< Length of the text; for objects and arrays the number of members or elements.
    uint32_t end;     ///< Index of the first node after this node's subtree.
    JsonKind kind;    ///< What the node holds.
};

/// A parsed JSON document whose root is an object.
class JsonTree {
public:
    /// Returned by FindMember when the key is absent.
    static constexpr uint32_t kNone = UINT32_MAX;
    /// Deeper nesting is rejected as malformed; the game's saves nest a handful of levels.
    static constexpr int kMaxDepth = 128;

    /// Parses text, replacing what the tree held; a failure names the offset and is logged as a warning.
    JsonResult Parse(std::string_view text);

    /// The node at index; the root object is index 0.
    const JsonNode& At(uint32_t index) const { return nodes[index]; }
    /// The text of a string, key or number node (strings unescaped).
    std::string_view Text(const JsonNode& node) const { return {buffer.data() + node.begin, node.length}; }

    /// Index of the value of the first member named key of the object at index, or kNone.
    uint32_t FindMember(uint32_t object, std::string_view key) const {
        const uint32_t end = nodes[object].end;
        for (uint32_t i = object + 1; i < end; i = nodes[i + 1].end) {
            const JsonNode& name = nodes[i];
            if (name.length == key.size() &&
                (key.empty() || std::memcmp(buffer.data() + name.begin, key.data(), key.size()) == 0))
                return i + 1;
        }
        return kNone;
    }

    /// Reads a number node holding an integer in int range; false otherwise.
    bool ToInt(const JsonNode& node, int& value) const;
    /// Reads a number node holding an integer in int64_t range; false otherwise.
    bool ToInt64(const JsonNode& node, int64_t& value) const;
    /// Reads a number node into the nearest float; false when the number is beyond float range.
    bool ToFloat(const JsonNode& node, float& value) const;
    /// Reads a number node into the nearest double; false when the number is beyond double range.
    bool ToDouble(const JsonNode& node, double& value) const;

private:
    std::string buffer;  // the input, unescaped in place while parsing
    std::vector<JsonNode> nodes;
};

}  // namespace verdant
