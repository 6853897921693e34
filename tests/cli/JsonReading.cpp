/*
 * Turns JSON text into a tree of Json values by recursive descent, and gives the checked look-ups
 * that read the tree. One cursor runs forward through the text: the value reader picks a branch
 * from the next character, and arrays and objects call it again for what they hold. White space is
 * skipped by the callers around a value, not by the value reader itself. The first breach of the
 * grammar throws with the cursor's offset, so no partial tree comes back.
 */
#include "tests/cli/JsonReading.h"

#include "tests/fixtures/Utf8Text.h"

namespace kestrova {

namespace {

class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    Json Document() {
        SkipSpace();
        Json value = Value();
        SkipSpace();
        if (m_at != m_text.size()) Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("not JSON at offset " + std::to_string(m_at) + ": " + what);
    }

    bool AtEnd() const { return m_at >= m_text.size(); }
    // Gives '\0' at the end, which no branch of the grammar accepts, so callers can test the next
    // character without a bounds check and cut-off text ends in a refusal.
    char Peek() const { return AtEnd() ? '\0' : m_text[m_at]; }

    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r')) ++m_at;
    }

    // Matches a prefix only: for "nullx" it accepts "null" and leaves the x for the caller to
    // refuse. Near the end compare takes just the characters that remain, so "nul" is unequal.
    void Expect(const std::string& word) {
        if (m_text.compare(m_at, word.size(), word) != 0) Fail("expected " + word);
        m_at += word.size();
    }

    // Must be called with the cursor on the value's first character. Whatever opens no other kind
    // goes to Number, which refuses it, the end of the text included.
    Json Value() {
        Json value;
        switch (Peek()) {
        case 'n':
            Expect("null");
            return value;
        case 't':
            Expect("true");
            value.kind = Json::Kind::Bool;
            value.boolean = true;
            return value;
        case 'f':
            Expect("false");
            value.kind = Json::Kind::Bool;
            return value;
        case '"':
            value.kind = Json::Kind::String;
            value.string = String();
            return value;
        case '[':
            return Array();
        case '{':
            return Object();
        default:
            return Number();
        }
    }

    // Checks the form and keeps the digits as written, so nothing is rounded or overflows here.
    // After a leading 0 no further digit is taken: "01" yields 0, and the 1 left over is refused
    // by the caller.
    Json Number() {
        const std::size_t start = m_at;
        if (Peek() == '-') ++m_at;
        if (Peek() == '0') {
            ++m_at;
        } else if (Peek() >= '1' && Peek() <= '9') {
            while (Peek() >= '0' && Peek() <= '9') ++m_at;
        } else {
            Fail("no value");
        }
        if (Peek() == '.') {
            ++m_at;
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("a fraction without digits");
            while (Peek() >= '0' && Peek() <= '9') ++m_at;
        }
        if (Peek() == 'e' || Peek() == 'E') {
            ++m_at;
            if (Peek() == '+' || Peek() == '-') ++m_at;
            if (!(Peek() >= '0' && Peek() <= '9')) Fail("an exponent without digits");
            while (Peek() >= '0' && Peek() <= '9') ++m_at;
        }
        Json value;
        value.kind = Json::Kind::Number;
        value.number = m_text.substr(start, m_at - start);
        return value;
    }

    // Each digit shifts the value by four bits, so "00e9" gives 0xE9. The cursor moves digit by
    // digit, so a failure names the offset of the character that is wrong.
    unsigned Hex4() {
        unsigned value = 0;
        for (int i = 0; i < 4; ++i, ++m_at) {
            const char c = Peek();
            value <<= 4;
            if (c >= '0' && c <= '9') {
                value |= static_cast<unsigned>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                value |= static_cast<unsigned>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                value |= static_cast<unsigned>(c - 'A' + 10);
            } else {
                Fail("a \\u escape without four hexadecimal digits");
            }
        }
        return value;
    }

    // Expects a code point that is no surrogate, which String ensures. U+00E9 takes the two-byte
    // branch: 0xC0 | 3 is 0xC3 and 0x80 | 0x29 is 0xA9.
    static void AppendUtf8(std::string& out, char32_t c) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }

    std::string String() {
        ++m_at;  // the opening quote
        std::string out;
        std::string raw;  // the characters as written, between escapes
        // Each raw run is checked on its own, so a multi-byte character cannot be split by an
        // escape: 0xC3, an escaped n and 0xA9 are refused.
        const auto flush = [&] {
            if (!IsValidUtf8(raw)) Fail("a string that is not valid UTF-8");
            out += raw;
            raw.clear();
        };
        for (;;) {
            if (AtEnd()) Fail("a string without its closing quote");
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                flush();
                return out;
            }
            // Without the cast, bytes from 0x80 up would be negative where char is signed, and
            // UTF-8 text would be taken for control characters.
            if (static_cast<unsigned char>(c) < 0x20) Fail("a raw control character in a string");
            if (c != '\\') {
                raw += c;
                ++m_at;
                continue;
            }
            // The text before the escape has to reach out first, or the decoded character would
            // land ahead of it.
            flush();
            ++m_at;
            const char escaped = Peek();
            ++m_at;
            switch (escaped) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                char32_t character = Hex4();
                if (character >= 0xDC00 && character <= 0xDFFF) Fail("a lone low surrogate");
                if (character >= 0xD800 && character <= 0xDBFF) {
                    Expect("\\u");
                    const unsigned low = Hex4();
                    if (low < 0xDC00 || low > 0xDFFF) Fail("a high surrogate without its low one");
                    // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) +
                    // 0x200 = 0x1F600.
                    character = 0x10000 + ((character - 0xD800) << 10) + (low - 0xDC00);
                }
                AppendUtf8(out, character);
                break;
            }
            default:
                Fail("an unknown escape");
            }
        }
    }

    Json Array() {
        ++m_at;
        Json value;
        value.kind = Json::Kind::Array;
        SkipSpace();
        if (Peek() == ']') {
            ++m_at;
            return value;
        }
        for (;;) {
            SkipSpace();
            // After a comma a value must follow, so "[1,]" fails here on the bracket.
            value.elements.push_back(Value());
            SkipSpace();
            if (Peek() == ']') {
                ++m_at;
                return value;
            }
            Expect(",");
        }
    }

    Json Object() {
        ++m_at;
        Json value;
        value.kind = Json::Kind::Object;
        SkipSpace();
        if (Peek() == '}') {
            ++m_at;
            return value;
        }
        for (;;) {
            SkipSpace();
            if (Peek() != '"') Fail("a member without a string key");
            std::string key = String();
            if (value.Has(key)) Fail("the key \"" + key + "\" twice");
            SkipSpace();
            Expect(":");
            SkipSpace();
            value.members.emplace_back(std::move(key), Value());
            SkipSpace();
            if (Peek() == '}') {
                ++m_at;
                return value;
            }
            Expect(",");
        }
    }

    // Held by reference, so the text must outlive the parser; ParseJson uses its parser up within
    // one expression.
    const std::string& m_text;
    std::size_t m_at = 0;
};

}  // namespace

bool Json::Has(const std::string& key) const {
    for (const auto& member : members) {
        if (member.first == key) return true;
    }
    return false;
}

// The reference points into this value's own members and lasts no longer than they do.
const Json& Json::operator[](const std::string& key) const {
    if (kind == Kind::Object) {
        for (const auto& member : members) {
            if (member.first == key) return member.second;
        }
    }
    throw std::out_of_range("no member \"" + key + "\"");
}

const Json& Json::operator[](std::size_t index) const {
    if (kind != Kind::Array || index >= elements.size()) throw std::out_of_range("no element " + std::to_string(index));
    return elements[index];
}

const std::string& Json::Text() const {
    if (kind != Kind::String) throw std::logic_error("not a string");
    return string;
}

// Goes by the spelling, not the amount: "2.0" and "1e2" are refused though whole. A number beyond
// 64 bits makes stoll throw std::out_of_range, itself a std::logic_error.
std::int64_t Json::Integer() const {
    if (kind != Kind::Number || number.find_first_of(".eE") != std::string::npos) {
        throw std::logic_error("not a whole number");
    }
    return std::stoll(number);
}

std::vector<std::string> Json::Keys() const {
    std::vector<std::string> keys;
    for (const auto& member : members) keys.push_back(member.first);
    return keys;
}

Json ParseJson(const std::string& text) { return Parser(text).Document(); }

}  // namespace kestrova
