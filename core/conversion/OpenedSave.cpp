/*
 * Opens a save game once and takes its status, signature and structure from that one open file.
 */
#include "core/conversion/OpenedSave.h"

#include "core/conversion/SaveFile.h"

namespace kestrova {

OpenedSave OpenSaveForConversion(const std::string& path) {
    OpenedSave save;
    save.path = path;
    auto file = std::make_unique<CMyFile>();
    if (!OpenSaveGame(path, *file, save.status)) return save;
    save.signature = HasSaveGameSignature(*file);
    file->Seek(0, CMyFile::SeekFrom::Begin);
    save.reading = ReadSaveGame(*file);
    // Until here the local pointer owns the file.
    save.file = std::move(file);
    return save;
}

}  // namespace kestrova
