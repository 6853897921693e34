#pragma once
// The masters a plugin builds on, from its header record "TES4": one "MAST"
// subrecord per master, its file name up to a zero byte, each followed by a
// "DATA" subrecord. In a plugin's own file the top byte of a form ID is the
// index, in this list, of the master that defines the form, or the number of
// masters for a form the plugin defines itself.

#include <optional>
#include <string>
#include <vector>

namespace kestrova {

class PluginReader;

// A form ID's top byte can index 255 files besides the plugin itself.
constexpr std::size_t kMaxPluginMasters = 255;

struct PluginMastersReading {
    // The masters' file names as stored, in the game's code page, in the
    // file's order; nullopt when the header is not readable.
    std::optional<std::vector<std::string>> masters;
    std::string problem;  // then why, in a sentence's words
};

// Reads the header record, which must be the reader's first entry, and leaves
// the reader after it. Not readable: the file does not begin with a "TES4"
// record, its subrecords break the layout, or it names more than
// kMaxPluginMasters masters. A read error of the file throws FileError.
PluginMastersReading ReadPluginMasters(PluginReader& reader);

}  // namespace kestrova
