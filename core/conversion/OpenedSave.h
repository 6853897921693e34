#pragma once
// A save game opened for its conversion: held for reading and writing, without
// sharing, from the moment it is opened to the conversion's end, its status
// noted at once, and its structure read once from that open file, so that what
// is checked is what is converted.

#include <memory>
#include <string>

#include "core/files/FileStatus.h"
#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

struct OpenedSave {
    std::string path;
    std::unique_ptr<CMyFile> file;  // open, or null when the save game did not open
    FileStatus status;              // as found when it was opened
    bool signature = false;         // whether it begins with "TES4SAVEGAME"
    SaveGameReading reading;        // its header and structure, as ReadSaveGame gives them

    bool IsOpen() const { return file && file->IsOpen(); }
};

// Opens path as above and reads it; the result is not open when the file
// cannot be opened for reading and writing. A failed read throws FileError,
// with the file closed again.
OpenedSave OpenSaveForConversion(const std::string& path);

}  // namespace kestrova
