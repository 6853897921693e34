// Any input checked as a save game: valid exactly when it begins with the
// signature, and never changed by the check; its header read as a model reads
// the bytes, the name as the face patch takes its length byte.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/MyFile.h"
#include "core/SaveFile.h"
#include "core/SaveGameHeader.h"
#include "fuzz/FuzzSupport.h"

namespace kestrova {

namespace {

// What the header holds, read from the bytes in memory: the name's length byte
// at 42 announces one byte less (0 announces 255), then the name's zero, the
// 16-bit level and the location's length byte, which counts its zero.
SaveHeaderRead ModelHeader(const Bytes& file, SaveGameHeader& header) {
    if (file.size() < 43) return SaveHeaderRead::EndsEarly;
    const std::size_t nameLength = file[42] == 0 ? 255 : file[42] - 1u;
    if (file.size() < 43 + nameLength + 1) return SaveHeaderRead::EndsEarly;
    for (std::size_t i = 43; i < 43 + nameLength; ++i) {
        if (file[i] == 0) return SaveHeaderRead::NameUnstored;
    }
    if (file[43 + nameLength] != 0) return SaveHeaderRead::NameUnstored;
    header.playerName.assign(file.begin() + 43, file.begin() + static_cast<std::ptrdiff_t>(43 + nameLength));
    const std::size_t level = 43 + nameLength + 1;
    if (file.size() < level + 3) return SaveHeaderRead::EndsEarly;
    header.playerLevel = static_cast<std::uint16_t>(file[level] | file[level + 1] << 8);
    const std::size_t count = file[level + 2];
    if (file.size() < level + 3 + count) return SaveHeaderRead::EndsEarly;
    header.location.clear();
    for (std::size_t i = level + 3; i < level + 3 + count && file[i] != 0; ++i)
        header.location += static_cast<char>(file[i]);
    return SaveHeaderRead::Read;
}

}  // namespace

// libFuzzer finds the entry point by its C name, in any namespace.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    const Bytes file(input, input + size);
    const TempDir& folder = FuzzFolder();
    const std::string savePath = folder.Path("save.ess");
    WriteFileBytes(savePath, file);

    const char signature[] = "TES4SAVEGAME";
    const bool hasSignature = size >= 12 && std::memcmp(input, signature, 12) == 0;
    const SaveCheckResult result = CheckSaveFile(savePath);
    FUZZ_CHECK(result == (hasSignature ? SaveCheckResult::Valid : SaveCheckResult::NotSaveGame));
    {
        CMyFile save;
        FUZZ_CHECK(save.Open(savePath, CMyFile::Mode::Read));
        SaveGameHeader header, model;
        const SaveHeaderRead read = ReadSaveGameHeader(save, header);
        FUZZ_CHECK(read == ModelHeader(file, model));
        if (read == SaveHeaderRead::Read) {
            FUZZ_CHECK(header.playerName == model.playerName);
            FUZZ_CHECK(header.playerLevel == model.playerLevel);
            FUZZ_CHECK(header.location == model.location);
        }
    }
    FUZZ_CHECK(ReadFileBytes(savePath) == file);
    FUZZ_CHECK(FolderEntries(folder.Root()) == std::vector<std::string>{"save.ess"});
    return 0;
}

}  // namespace kestrova
