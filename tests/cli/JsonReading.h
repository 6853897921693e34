#pragma once
// JSON read strictly (RFC 8259), written apart from the program's writer, for
// checking what the converter writes: one value with nothing but white space
// around it; strings of valid UTF-8 with no raw control character, escapes of
// the standard's eight and \uXXXX (surrogates only in pairs); numbers without
// leading zeros; no trailing commas; no key twice in one object.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kestrova {

struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string number;  // as written
    std::string string;  // decoded, in UTF-8
    std::vector<Json> elements;
    std::vector<std::pair<std::string, Json>> members;

    bool IsNull() const { return kind == Kind::Null; }
    bool Has(const std::string& key) const;
    // The member or element; throws std::out_of_range when there is none, or
    // the value is no object or array.
    const Json& operator[](const std::string& key) const;
    const Json& operator[](std::size_t index) const;
    // The value of a string, of a whole number; throws std::logic_error for another kind.
    const std::string& Text() const;
    std::int64_t Integer() const;
    // The keys of an object, in their order.
    std::vector<std::string> Keys() const;
};

// Throws std::runtime_error, naming the offset, when text is not JSON.
Json ParseJson(const std::string& text);

}  // namespace kestrova
