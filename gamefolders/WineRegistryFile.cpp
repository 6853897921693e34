#include "gamefolders/WineRegistryFile.h"

#include <cctype>
#include <cstddef>
#include <cstdint>

#include "gamefolders/Registry.h"

namespace kestrova {

namespace {

constexpr unsigned long kBinaryType = 3;       // REG_BINARY
constexpr unsigned long kDwordType = 4;        // REG_DWORD
constexpr unsigned long kMultiStringType = 7;  // REG_MULTI_SZ

const char kHeader[] = "WINE REGISTRY Version 2";

bool IsStringType(unsigned long type) {
    return type == kRegistryStringType || type == kRegistryExpandStringType || type == kMultiStringType;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads up to maxDigits hex digits from pos into number; returns how many it read.
int ReadHex(const std::string& line, std::size_t& pos, int maxDigits, std::uint32_t& number) {
    number = 0;
    int digits = 0;
    for (; digits < maxDigits && pos < line.size() && HexDigit(line[pos]) >= 0; ++digits, ++pos)
        number = number * 16 + static_cast<std::uint32_t>(HexDigit(line[pos]));
    return digits;
}

void AppendCodePoint(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

constexpr std::uint32_t kReplacement = 0xFFFD;

// UTF-16 code units to UTF-8, joining surrogate pairs; a lone surrogate
// becomes U+FFFD.
class Utf16ToUtf8 {
public:
    explicit Utf16ToUtf8(std::string& out) : m_out(out) {}

    void Unit(std::uint32_t unit) {
        if (m_high != 0 && unit >= 0xDC00 && unit <= 0xDFFF) {
            AppendCodePoint(0x10000 + ((m_high - 0xD800) << 10) + (unit - 0xDC00), m_out);
            m_high = 0;
            return;
        }
        Flush();
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            m_high = unit;
        } else {
            AppendCodePoint(unit >= 0xDC00 && unit <= 0xDFFF ? kReplacement : unit, m_out);
        }
    }
    // A byte of the file taken as it is (Wine writes only ASCII; a file edited
    // by hand may hold UTF-8).
    void RawByte(char byte) {
        Flush();
        m_out += byte;
    }
    void Flush() {
        if (m_high != 0) AppendCodePoint(kReplacement, m_out);
        m_high = 0;
    }

private:
    std::string& m_out;
    std::uint32_t m_high = 0;
};

// Reads an escaped text from pos up to the unescaped delimiter, and leaves pos
// after the delimiter. False when the line ends first.
bool ParseEscapedText(const std::string& line, std::size_t& pos, char delimiter, std::string& text) {
    Utf16ToUtf8 out(text);
    while (pos < line.size()) {
        const char c = line[pos++];
        if (c == delimiter) {
            out.Flush();
            return true;
        }
        if (c != '\\' || pos >= line.size()) {
            out.RawByte(c);
            continue;
        }
        const char escaped = line[pos++];
        switch (escaped) {
        case 'a': out.Unit('\a'); break;
        case 'b': out.Unit('\b'); break;
        case 'e': out.Unit(0x1B); break;
        case 'f': out.Unit('\f'); break;
        case 'n': out.Unit('\n'); break;
        case 'r': out.Unit('\r'); break;
        case 't': out.Unit('\t'); break;
        case 'v': out.Unit('\v'); break;
        case 'x': {
            std::uint32_t unit = 0;
            out.Unit(ReadHex(line, pos, 4, unit) == 0 ? 'x' : unit);
            break;
        }
        default:
            if (escaped >= '0' && escaped <= '7') {
                std::uint32_t unit = static_cast<std::uint32_t>(escaped - '0');
                for (int digits = 1; digits < 3 && pos < line.size() && line[pos] >= '0' && line[pos] <= '7';
                     ++digits, ++pos)
                    unit = unit * 8 + static_cast<std::uint32_t>(line[pos] - '0');
                out.Unit(unit);
            } else {
                out.Unit(static_cast<unsigned char>(escaped));
            }
            break;
        }
    }
    return false;
}

void SkipSpaces(const std::string& line, std::size_t& pos) {
    while (pos < line.size() && std::isspace(static_cast<unsigned char>(line[pos]))) ++pos;
}

bool StartsWith(const std::string& line, std::size_t pos, const char* prefix) {
    return line.compare(pos, std::char_traits<char>::length(prefix), prefix) == 0;
}

// The file's lines, without their line ends. Of a line longer than
// kMaxWineRegistryLine only its first kMaxWineRegistryLine bytes are given,
// with tooLong set.
class Lines {
public:
    explicit Lines(const std::string& text) : m_text(text) {}

    bool Next(std::string& line, bool& tooLong) {
        if (m_pos >= m_text.size()) return false;
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string::npos) end = m_text.size();
        std::size_t length = end - m_pos;
        if (length > 0 && m_text[end - 1] == '\r') --length;
        tooLong = length > kMaxWineRegistryLine;
        line = m_text.substr(m_pos, tooLong ? kMaxWineRegistryLine : length);
        m_pos = end + 1;
        return true;
    }

    // The next line that is not too long.
    bool Next(std::string& line) {
        bool tooLong = false;
        return Next(line, tooLong) && !tooLong;
    }

private:
    const std::string& m_text;
    std::size_t m_pos = 0;
};

// Comma-separated bytes in hex, continued on the next line after a final backslash.
bool ParseHexBytes(const std::string& first, std::size_t pos, Lines& lines, std::string& bytes) {
    std::string line = first;
    for (;;) {
        SkipSpaces(line, pos);
        while (pos < line.size() && HexDigit(line[pos]) >= 0) {
            std::uint32_t value = 0;
            if (ReadHex(line, pos, 3, value) > 2) return false;
            bytes += static_cast<char>(value);
            SkipSpaces(line, pos);
            if (pos < line.size() && line[pos] == ',') ++pos;
            SkipSpaces(line, pos);
        }
        if (pos == line.size()) return true;
        if (line[pos] != '\\' || !lines.Next(line)) return false;
        pos = 0;
    }
}

// The data of a string type stored as bytes: UTF-16LE units, as the ANSI query
// would convert them.
std::string TextOfUtf16Bytes(const std::string& bytes) {
    if (bytes.size() % 2 != 0) return bytes;
    std::string text;
    Utf16ToUtf8 out(text);
    for (std::size_t i = 0; i < bytes.size(); i += 2)
        out.Unit(static_cast<unsigned char>(bytes[i]) |
                 (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8));
    out.Flush();
    return text;
}

bool ParseData(const std::string& line, std::size_t pos, Lines& lines, WineRegistryValue& value) {
    struct Tag {
        const char* text;
        unsigned long type;
    };
    static const Tag kTextTags[] = {{"\"", kRegistryStringType},
                                    {"str:\"", kRegistryStringType},
                                    {"str(2):\"", kRegistryExpandStringType},
                                    {"str(7):\"", kMultiStringType}};
    for (const Tag& tag : kTextTags) {
        if (!StartsWith(line, pos, tag.text)) continue;
        pos += std::char_traits<char>::length(tag.text);
        value.type = tag.type;
        if (!ParseEscapedText(line, pos, '"', value.data)) return false;
        value.data += '\0';
        return true;
    }
    if (StartsWith(line, pos, "dword:")) {
        pos += 6;
        std::uint32_t number = 0;
        const int digits = ReadHex(line, pos, 9, number);
        if (digits == 0 || digits > 8) return false;
        value.type = kDwordType;
        for (int i = 0; i < 4; ++i) value.data += static_cast<char>((number >> (8 * i)) & 0xFF);
        return true;
    }
    if (StartsWith(line, pos, "hex:")) {
        value.type = kBinaryType;
        return ParseHexBytes(line, pos + 4, lines, value.data);
    }
    if (StartsWith(line, pos, "hex(")) {
        pos += 4;
        std::uint32_t type = 0;
        const int digits = ReadHex(line, pos, 9, type);
        if (digits == 0 || digits > 8 || !StartsWith(line, pos, "):")) return false;
        if (!ParseHexBytes(line, pos + 2, lines, value.data)) return false;
        value.type = type;
        if (IsStringType(type)) value.data = TextOfUtf16Bytes(value.data);
        return true;
    }
    return false;
}

// A value line: "name"=data or @=data for the key's default value.
bool ParseValue(const std::string& line, std::size_t pos, Lines& lines, std::string& name, WineRegistryValue& value) {
    if (line[pos] == '@') {
        ++pos;
    } else {
        ++pos;
        if (!ParseEscapedText(line, pos, '"', name)) return false;
    }
    SkipSpaces(line, pos);
    if (pos >= line.size() || line[pos] != '=') return false;
    ++pos;
    SkipSpaces(line, pos);
    return ParseData(line, pos, lines, value);
}

}  // namespace

const WineRegistryValues* WineRegistryFile::FindKey(const std::string& path) const {
    if (const auto found = keys.find(path); found != keys.end()) return &found->second;
    // The keys under path follow path + "\\" in the map's order, the first of them at its lower bound.
    static const WineRegistryValues kNoValues;
    const std::string parent = path + '\\';
    const auto next = keys.lower_bound(parent);
    if (next != keys.end() && next->first.compare(0, parent.size(), parent) == 0) return &kNoValues;
    return nullptr;
}

std::string LowerRegistryName(std::string name) {
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

bool ParseWineRegistryFile(const std::string& text, WineRegistryFile& file) {
    file = WineRegistryFile{};
    Lines lines(text);
    std::string line;
    if (!lines.Next(line) || line != kHeader) return false;

    WineRegistryValues* key = nullptr;
    bool tooLong = false;
    while (lines.Next(line, tooLong)) {
        std::size_t pos = 0;
        SkipSpaces(line, pos);
        if (tooLong) {
            // Left out; when it may be a key, the values under it belong to none of the keys read.
            if (pos == line.size() || line[pos] == '[') key = nullptr;
            continue;
        }
        if (pos == line.size()) continue;
        const char first = line[pos];
        if (first == '[') {
            ++pos;
            std::string path;
            key = ParseEscapedText(line, pos, ']', path) ? &file.keys[LowerRegistryName(path)] : nullptr;
        } else if ((first == '"' || first == '@') && key != nullptr) {
            std::string name;
            WineRegistryValue value;
            if (ParseValue(line, pos, lines, name, value)) (*key)[LowerRegistryName(name)] = std::move(value);
        } else if (first == '#' && key == nullptr) {
            if (line.compare(pos, std::string::npos, "#arch=win32") == 0) file.win32 = true;
        }
    }
    return true;
}

}  // namespace kestrova
