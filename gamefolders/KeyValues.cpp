#include "gamefolders/KeyValues.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <utility>

namespace kestrova {

namespace {

// Steam's files nest three deep; this only stops hostile input from
// exhausting the stack.
constexpr int kMaxDepth = 64;

enum class TokenKind { Text, Open, Close, Condition, End, Bad };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
};

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

class Tokenizer {
public:
    explicit Tokenizer(const std::string& text) : m_text(text) {}

    Token Next() {
        SkipSpaceAndComments();
        if (m_pos >= m_text.size()) return {TokenKind::End, {}};
        const char c = m_text[m_pos];
        if (c == '{') return Single(TokenKind::Open);
        if (c == '}') return Single(TokenKind::Close);
        if (c == '"') return Quoted();
        if (c == '[') return Condition();
        return Bare();
    }

    // Whether a condition comes next, read without reading what follows.
    bool ConditionNext() {
        SkipSpaceAndComments();
        return m_pos < m_text.size() && m_text[m_pos] == '[';
    }

private:
    void SkipSpaceAndComments() {
        while (m_pos < m_text.size()) {
            if (IsSpace(m_text[m_pos])) {
                ++m_pos;
            } else if (m_text[m_pos] == '/' && m_pos + 1 < m_text.size() && m_text[m_pos + 1] == '/') {
                const std::size_t end = m_text.find('\n', m_pos);
                m_pos = end == std::string::npos ? m_text.size() : end + 1;
            } else {
                return;
            }
        }
    }

    Token Single(TokenKind kind) {
        ++m_pos;
        return {kind, {}};
    }

    Token Quoted() {
        std::string text;
        for (++m_pos; m_pos < m_text.size(); ++m_pos) {
            // The plain characters up to the next quote or backslash, at once.
            const std::size_t special = std::min(m_text.find_first_of("\"\\", m_pos), m_text.size());
            text.append(m_text, m_pos, special - m_pos);
            m_pos = special;
            if (m_pos == m_text.size()) break;
            const char c = m_text[m_pos];
            if (c == '"') {
                ++m_pos;
                return {TokenKind::Text, std::move(text)};
            }
            if (c == '\\' && m_pos + 1 < m_text.size()) {
                const char escaped = m_text[++m_pos];
                switch (escaped) {
                case '\\': text += '\\'; break;
                case '"': text += '"'; break;
                case 'n': text += '\n'; break;
                case 't': text += '\t'; break;
                // A single backslash, as in a path typed by hand, stays as it is.
                default:
                    text += '\\';
                    text += escaped;
                    break;
                }
                continue;
            }
            text += c;
        }
        return {TokenKind::Bad, {}};
    }

    Token Condition() {
        const std::size_t end = m_text.find(']', m_pos);
        if (end == std::string::npos) return {TokenKind::Bad, {}};
        Token token{TokenKind::Condition, m_text.substr(m_pos, end + 1 - m_pos)};
        m_pos = end + 1;
        return token;
    }

    Token Bare() {
        const std::size_t start = m_pos;
        while (m_pos < m_text.size()) {
            const char c = m_text[m_pos];
            if (IsSpace(c) || c == '{' || c == '}' || c == '"') break;
            ++m_pos;
        }
        return {TokenKind::Text, m_text.substr(start, m_pos - start)};
    }

    const std::string& m_text;
    std::size_t m_pos = 0;
};

void SkipCondition(Tokenizer& tokens) {
    if (tokens.ConditionNext()) tokens.Next();
}

// Reads entries into block until its closing brace (or the end of the text at the top).
bool ParseEntries(Tokenizer& tokens, KeyValues& block, int depth) {
    for (;;) {
        Token token = tokens.Next();
        switch (token.kind) {
        case TokenKind::End: return depth == 0;
        case TokenKind::Close: return depth > 0;
        case TokenKind::Text: break;
        default: return false;
        }
        KeyValues entry;
        entry.key = std::move(token.text);
        SkipCondition(tokens);
        Token value = tokens.Next();
        if (value.kind == TokenKind::Open) {
            if (depth + 1 > kMaxDepth) return false;
            entry.isBlock = true;
            if (!ParseEntries(tokens, entry, depth + 1)) return false;
        } else if (value.kind == TokenKind::Text) {
            entry.value = std::move(value.text);
            SkipCondition(tokens);
        } else {
            return false;
        }
        block.children.push_back(std::move(entry));
    }
}

bool EqualIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

}  // namespace

const KeyValues* KeyValues::Find(const std::string& name) const {
    for (const KeyValues& child : children) {
        if (EqualIgnoringCase(child.key, name)) return &child;
    }
    return nullptr;
}

bool ParseKeyValues(const std::string& text, KeyValues& root) {
    root = KeyValues{};
    root.isBlock = true;
    Tokenizer tokens(text);
    return ParseEntries(tokens, root, 0);
}

}  // namespace kestrova
