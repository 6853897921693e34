#include "core/conversion/OpenedSave.h"

#include <cstring>

#include "core/conversion/SaveFile.h"

namespace kestrova {

namespace {

constexpr char kSignature[] = "TES4SAVEGAME";
constexpr std::size_t kSignatureLength = sizeof kSignature - 1;

}  // namespace

OpenedSave OpenSaveForConversion(const std::string& path) {
    OpenedSave save;
    save.path = path;
    auto file = std::make_unique<CMyFile>();
    if (!OpenSaveGame(path, *file, save.status)) return save;
    char start[kSignatureLength];
    save.signature =
        file->Read(start, kSignatureLength) == kSignatureLength && std::memcmp(start, kSignature, kSignatureLength) == 0;
    file->Seek(0, CMyFile::SeekFrom::Begin);
    save.reading = ReadSaveGame(*file);
    save.file = std::move(file);
    return save;
}

}  // namespace kestrova
