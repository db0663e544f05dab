// src/platform/json/JsonFields.h
// The templates behind Json::Write and Json::Read: they walk a record's Fields list and move each
// field through JsonWriter or out of a JsonTree. Include Json.h rather than this header.
#pragma once

#include "platform/json/JsonTree.h"
#include "platform/json/JsonWriter.h"
#include "platform/math/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace verdant {

namespace Json::detail {

/// Accepts any field; only used to recognise records.
struct FieldProbe {
    template <class V>
    void operator()(std::string_view, V&) {}
};

}  // namespace Json::detail

/// A type stored as a JSON object: it lists its fields, in order, with `void Fields(auto& f)`.
template <class T>
concept JsonRecord = requires(T& record, Json::detail::FieldProbe& probe) { record.Fields(probe); };

namespace Json::detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class Allocator>
struct IsVector<std::vector<T, Allocator>> : std::true_type {};

template <class T>
inline constexpr bool kIsComponents = std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Quat>;

template <class>
inline constexpr bool kUnsupported = false;

// The math types are stored as small objects of their components.
template <class F>
void ComponentFields(Vec2& v, F& f) {
    f("x", v.x);
    f("y", v.y);
}
template <class F>
void ComponentFields(Vec3& v, F& f) {
    f("x", v.x);
    f("y", v.y);
    f("z", v.z);
}
template <class F>
void ComponentFields(Quat& q, F& f) {
    f("x", q.x);
    f("y", q.y);
    f("z", q.z);
    f("w", q.w);
}

template <class T>
void WriteValue(JsonWriter& writer, const T& value);

/// Passed to Fields when writing: writes each field as a member.
class FieldWriter {
public:
    explicit FieldWriter(JsonWriter& writer) : writer(writer) {}

    template <class V>
    void operator()(std::string_view key, const V& value) {
        writer.Key(key);
        WriteValue(writer, value);
    }
    /// Keys written in the code take the writer's quick way.
    template <size_t N, class V>
    void operator()(const char (&key)[N], const V& value) {
        writer.Key(key);
        WriteValue(writer, value);
    }

private:
    JsonWriter& writer;
};

template <class T>
void WriteValue(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_same_v<T, int>) {
        writer.Int(value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        writer.Int64(value);
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (kIsComponents<T>) {
        writer.BeginObject();
        FieldWriter fields(writer);
        ComponentFields(const_cast<T&>(value), fields);  // Fields lists members for reading and writing alike
        writer.EndObject();
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        for (const auto& element : value) {
            writer.Element();
            WriteValue(writer, element);
        }
        writer.EndArray();
    } else if constexpr (JsonRecord<T>) {
        writer.BeginObject();
        FieldWriter fields(writer);
        const_cast<T&>(value).Fields(fields);
        writer.EndObject();
    } else {
        static_assert(kUnsupported<T>,
                      "JSON fields are bool, int, int64_t, float, double, std::string, Vec2, Vec3, Quat, "
                      "std::vector of these, or records with Fields");
    }
}

/// State of one Read: the tree, and the values that had to fall back to defaults.
class ReadContext {
public:
    explicit ReadContext(const JsonTree& tree) : tree(tree) {}

    /// The tree being read.
    const JsonTree& Tree() const { return tree; }
    /// Remembers which member is being read, for the report.
    void SetKey(std::string_view name) { key = name; }
    /// The member being read.
    std::string_view CurrentKey() const { return key; }
    /// Notes a value of the wrong type; null is a plain "no value" and is not noted.
    void Defaulted(const JsonNode& node) {
        if (node.kind == JsonKind::Null) return;
        if (defaulted++ == 0) {
            firstKey = key;
            firstOffset = node.kind == JsonKind::String ? node.begin - 1 : node.begin;  // at the quote
        }
    }
    /// Logs one warning when some values had the wrong type.
    void Report() const;

private:
    const JsonTree& tree;
    std::string_view key;
    std::string_view firstKey;
    uint32_t firstOffset = 0;
    int defaulted = 0;
};

template <class T>
void ReadValue(ReadContext& context, uint32_t index, T& value);

/// Passed to Fields when reading: fills each field whose key the object has.
class FieldReader {
public:
    FieldReader(ReadContext& context, uint32_t object) : context(context), object(object) {}

    template <class V>
    void operator()(std::string_view key, V& value) {
        const uint32_t member = context.Tree().FindMember(object, key);
        if (member == JsonTree::kNone) return;
        context.SetKey(key);
        ReadValue(context, member, value);
    }

private:
    ReadContext& context;
    uint32_t object;
};

template <class T>
void ReadValue(ReadContext& context, uint32_t index, T& value) {
    const JsonTree& tree = context.Tree();
    const JsonNode& node = tree.At(index);
    bool ok = false;
    if constexpr (std::is_same_v<T, bool>) {
        ok = node.kind == JsonKind::True || node.kind == JsonKind::False;
        if (ok) value = node.kind == JsonKind::True;
    } else if constexpr (std::is_same_v<T, int>) {
        ok = node.kind == JsonKind::Number && tree.ToInt(node, value);
    } else if constexpr (std::is_same_v<T, int64_t>) {
        ok = node.kind == JsonKind::Number && tree.ToInt64(node, value);
    } else if constexpr (std::is_same_v<T, float>) {
        ok = node.kind == JsonKind::Number && tree.ToFloat(node, value);
    } else if constexpr (std::is_same_v<T, double>) {
        ok = node.kind == JsonKind::Number && tree.ToDouble(node, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ok = node.kind == JsonKind::String;
        if (ok) value.assign(tree.Text(node));
    } else if constexpr (kIsComponents<T>) {
        ok = node.kind == JsonKind::Object;
        if (ok) {
            FieldReader fields(context, index);
            ComponentFields(value, fields);
        }
    } else if constexpr (IsVector<T>::value) {
        ok = node.kind == JsonKind::Array;
        if (ok) {
            // Elements start from scratch: nothing of an old element leaks into a new one.
            value.clear();
            value.resize(node.length);
            const std::string_view key = context.CurrentKey();
            uint32_t element = index + 1;
            for (size_t i = 0; i < value.size(); ++i, element = tree.At(element).end) {
                context.SetKey(key);
                if constexpr (std::is_same_v<typename T::value_type, bool>) {
                    bool flag = false;  // std::vector<bool> hands out proxies, not bool&
                    ReadValue(context, element, flag);
                    value[i] = flag;
                } else {
                    ReadValue(context, element, value[i]);
                }
            }
        }
    } else if constexpr (JsonRecord<T>) {
        ok = node.kind == JsonKind::Object;
        if (ok) {
            FieldReader fields(context, index);
            value.Fields(fields);
        }
    } else {
        static_assert(kUnsupported<T>,
                      "JSON fields are bool, int, int64_t, float, double, std::string, Vec2, Vec3, Quat, "
                      "std::vector of these, or records with Fields");
    }
    if (!ok) {
        value = T();  // T{} trips a false -Wmaybe-uninitialized in g++ 12 for records holding vectors
        context.Defaulted(node);
    }
}

}  // namespace Json::detail

}  // namespace verdant
