#pragma once
// Valve's KeyValues text, the format of Steam's library list: keys, quoted or
// bare, each followed by a value or by a { } block of more keys.

#include <string>
#include <vector>

namespace kestrova {

struct KeyValues {
    std::string key;
    std::string value;                // empty for a block
    std::vector<KeyValues> children;  // a block's entries, in the file's order
    bool isBlock = false;

    // The first entry of the block whose key matches name in any ASCII case, or nullptr.
    const KeyValues* Find(const std::string& name) const;
};

// Reads text into root's children. Quoted strings take the escapes \\, \", \n
// and \t; "//" starts a comment; a condition such as [$WIN32] after a key or a
// value is skipped. False for text that is not well formed: a string left
// open, a block left open or closed twice, a key without a value, or blocks
// nested deeper than any Steam file.
bool ParseKeyValues(const std::string& text, KeyValues& root);

}  // namespace kestrova
