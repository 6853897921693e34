#pragma once
// What the program says of a folder, a FIFO, a device or a socket given in the
// place of a file, after the text of a file that does not open: the texts,
// and the sentence made of them.

#include <string>

#include "core/files/MyFile.h"

namespace kestrova {
namespace texts {

constexpr char kIsAFolder[] = "It is a folder, not a file.";
constexpr char kIsANamedPipe[] = "It is a named pipe (FIFO), not a file.";
constexpr char kIsADevice[] = "It is a device, not a file.";
constexpr char kIsASocket[] = "It is a socket, not a file.";

}  // namespace texts

// The sentence for what stands at path, or "" for a file or nothing.
inline std::string SpecialFileText(const std::string& path) {
    switch (SpecialFileAt(path)) {
    case SpecialFile::Folder:
        return texts::kIsAFolder;
    case SpecialFile::NamedPipe:
        return texts::kIsANamedPipe;
    case SpecialFile::Device:
        return texts::kIsADevice;
    case SpecialFile::Socket:
        return texts::kIsASocket;
    case SpecialFile::None:
        break;
    }
    return {};
}

// text, the message of a file at path that did not open, followed on the same
// line by what stands there when it is no file, after a full stop when text
// ends without one: "Unable to open file. It is a folder, not a file."
inline std::string UnableToOpenText(const std::string& text, const std::string& path) {
    const std::string why = SpecialFileText(path);
    if (why.empty()) return text;
    return text + (!text.empty() && text.back() == '.' ? " " : ". ") + why;
}

// The same for a message box: what stands there on a line of its own.
inline std::string UnableToOpenBoxText(const std::string& text, const std::string& path) {
    const std::string why = SpecialFileText(path);
    return why.empty() ? text : text + "\n" + why;
}

}  // namespace kestrova
