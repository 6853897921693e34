#pragma once
// The program's texts are UTF-8; the Windows API's are UTF-16. These two are
// the only crossings between them, used where a text meets a system call.
//
// Both are strict: a text that is not valid in its own encoding (a stray or
// cut byte sequence, an overlong form, a lone surrogate) is refused, never
// turned into other characters, since a changed path names another file.

#include <string>

namespace kestrova {

// False, with wide emptied, when text is not valid UTF-8.
bool ToUtf16(const std::string& text, std::wstring& wide);
// False, with text emptied, when wide is not valid UTF-16.
bool FromUtf16(const std::wstring& wide, std::string& text);

}  // namespace kestrova
