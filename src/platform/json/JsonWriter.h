// src/platform/json/JsonWriter.h
// Builds compact JSON text: the output half of Json.h. Records are written through the templates of
// JsonFields.h; code that builds JSON by hand can use the writer directly.
// A garden save is written after every harvest, so tokens go straight into a growing buffer with
// one capacity check each; commas are placed from the last character written.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace verdant {

/// Writes JSON tokens without white space; Take() hands over the text.
class JsonWriter {
public:
    /// Starts empty, with room for capacityHint characters before the first growth.
    explicit JsonWriter(size_t capacityHint = 4096);
    /// Starts empty, writing into the storage of a string whose text is dropped (reuses its capacity).
    explicit JsonWriter(std::string&& storage);

    /// The text written so far; the writer is empty afterwards.
    std::string Take();

    /// Opens an object, as the root or as a value after Key or Element.
    void BeginObject() { Put('{'); }
    /// Closes the innermost object.
    void EndObject() { Put('}'); }
    /// Opens an array, as the root or as a value after Key or Element.
    void BeginArray() { Put('['); }
    /// Closes the innermost array.
    void EndArray() { Put(']'); }
    /// Starts a member of the open object; the member's value follows.
    void Key(std::string_view key);
    /// Key for a key written in the code ("slotIndex"): with its length known when compiling, the
    /// copy and the escape check are a few instructions (a garden save writes ~60,000 keys).
    template <size_t N>
    void Key(const char (&key)[N]) {
        constexpr size_t length = N - 1;
        if constexpr (length == 0 || length > 24) {
            Key(std::string_view(key));
        } else {
            bool plain = key[length] == '\0';
            for (size_t i = 0; i < length; ++i) {
                const auto c = static_cast<unsigned char>(key[i]);
                plain &= c >= 0x20 && c != '"' && c != '\\';
            }
            if (!plain) {
                Key(std::string_view(key));  // escapes, or not a whole literal: the general way
                return;
            }
            char* at = Room(length + 4);
            char* const start = at;
            if (used != 0 && buffer[used - 1] != '{') *at++ = ',';
            *at++ = '"';
            std::memcpy(at, key, length);
            at += length;
            *at++ = '"';
            *at++ = ':';
            used += static_cast<size_t>(at - start);
        }
    }
    /// Starts an element of the open array; the element's value follows.
    void Element() {
        if (used != 0 && buffer[used - 1] != '[') Put(',');
    }

    /// true or false.
    void Bool(bool value) {
        char* at = Room(5);
        std::memcpy(at, value ? "true" : "false", value ? 4 : 5);
        used += value ? 4 : 5;
    }
    /// An int, exactly.
    void Int(int value);
    /// A 64-bit int, exactly.
    void Int64(int64_t value);
    /// A float in the shortest form that reads back to the same value (see Json::WriteFloat).
    void Float(float value);
    /// A double in the shortest form that reads back to the same value (see Json::WriteDouble).
    void Double(double value);
    /// A string, escaped.
    void String(std::string_view value);

private:
    // Where the next count characters may go; used is advanced by the caller.
    char* Room(size_t count) {
        if (buffer.size() - used < count) Grow(count);
        return buffer.data() + used;
    }
    void Put(char c) {
        *Room(1) = c;
        ++used;
    }
    void Grow(size_t count);

    std::string buffer;  // sized to its capacity; the text is buffer[0, used)
    size_t used = 0;
};

}  // namespace verdant
