#include "cli/Json.h"

#include <cstdio>

namespace kestrova {

namespace {

// The length of the valid UTF-8 sequence at text[i], or 0 when none starts there.
std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned lead = byte(i);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned low = 0x80, high = 0xBF;  // the second byte's range, narrowed against overlongs and surrogates
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (text.size() - i < length) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    }
    return length;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", c);
            out += escaped;
            ++i;
        } else if (const std::size_t length = Utf8SequenceLength(text, i)) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";  // U+FFFD
            ++i;
        }
    }
    return out + "\"";
}

JsonValue JsonValue::Bool(bool value) {
    JsonValue json;
    json.m_kind = Kind::Bool;
    json.m_bool = value;
    return json;
}

JsonValue JsonValue::Number(std::int64_t value) {
    JsonValue json;
    json.m_kind = Kind::Number;
    json.m_number = value;
    return json;
}

JsonValue JsonValue::String(std::string text) {
    JsonValue json;
    json.m_kind = Kind::String;
    json.m_string = std::move(text);
    return json;
}

JsonValue JsonValue::Array() {
    JsonValue json;
    json.m_kind = Kind::Array;
    return json;
}

JsonValue JsonValue::Object() {
    JsonValue json;
    json.m_kind = Kind::Object;
    return json;
}

JsonValue& JsonValue::Set(const std::string& key, JsonValue value) {
    for (auto& member : m_members) {
        if (member.first == key) {
            member.second = std::move(value);
            return *this;
        }
    }
    m_members.emplace_back(key, std::move(value));
    return *this;
}

JsonValue& JsonValue::Append(JsonValue value) {
    m_elements.push_back(std::move(value));
    return *this;
}

std::string JsonValue::Text() const {
    std::string out;
    Write(out);
    return out;
}

void JsonValue::Write(std::string& out) const {
    switch (m_kind) {
    case Kind::Null:
        out += "null";
        break;
    case Kind::Bool:
        out += m_bool ? "true" : "false";
        break;
    case Kind::Number:
        out += std::to_string(m_number);
        break;
    case Kind::String:
        out += JsonString(m_string);
        break;
    case Kind::Array:
        out += '[';
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            if (i > 0) out += ',';
            m_elements[i].Write(out);
        }
        out += ']';
        break;
    case Kind::Object:
        out += '{';
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            if (i > 0) out += ',';
            out += JsonString(m_members[i].first);
            out += ':';
            m_members[i].second.Write(out);
        }
        out += '}';
        break;
    }
}

}  // namespace kestrova
