#pragma once
// JSON values as the converter writes them (RFC 8259): null, true and false,
// whole numbers, strings, arrays, and objects whose members keep the order in
// which they were first set. The text written is always valid JSON in UTF-8:
// strings escape the quote, the backslash and every control character (as
// \u00XX), and any byte of a string that is not part of a valid UTF-8
// sequence is written as U+FFFD.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

class JsonValue {
public:
    JsonValue() = default;  // null
    static JsonValue Bool(bool value);
    static JsonValue Number(std::int64_t value);
    static JsonValue String(std::string text);
    static JsonValue Array();
    static JsonValue Object();

    // An object's member: replaces the value of a key already set, else adds
    // the key at the end. Returns the object.
    JsonValue& Set(const std::string& key, JsonValue value);
    // An array's next element. Returns the array.
    JsonValue& Append(JsonValue value);

    // The value on one line, without spaces.
    std::string Text() const;

private:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    void Write(std::string& out) const;

    Kind m_kind = Kind::Null;
    bool m_bool = false;
    std::int64_t m_number = 0;
    std::string m_string;
    std::vector<JsonValue> m_elements;
    std::vector<std::pair<std::string, JsonValue>> m_members;
};

// A JSON string's text, quotes included.
std::string JsonString(const std::string& text);

}  // namespace kestrova
