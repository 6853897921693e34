// Any input read as a save game: the header alone, then the whole structure.
// Checked on every input against a model worked out over the bytes in memory:
// whether the header and the structure are readable, and every field that each
// gives, the screenshot's pixels included; a structure that is not readable
// says why; the file is never changed.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SaveGameModel.h"
#include "fuzz/SaveGameMutator.h"

namespace kestrova {

namespace {

void CheckHeader(const SaveGameHeader& header, const ModelSaveGame& model, const Bytes& file) {
    FUZZ_CHECK(header.playerName == model.playerName);
    FUZZ_CHECK(header.playerLevel == model.playerLevel);
    FUZZ_CHECK(header.location == model.location);
    FUZZ_CHECK(header.saveNumber == model.saveNumber);
    FUZZ_CHECK(header.screenshot.width == model.screenshotWidth);
    FUZZ_CHECK(header.screenshot.height == model.screenshotHeight);
    const SaveGameScreenshot& shot = header.screenshot;
    FUZZ_CHECK(shot.rgb.size() == std::size_t{shot.width} * shot.height * 3);
    FUZZ_CHECK(shot.rgb.empty() || std::memcmp(shot.rgb.data(), &file[model.screenshotOffset], shot.rgb.size()) == 0);
}

void CheckStructure(const SaveGameStructure& structure, const ModelSaveGame& model) {
    FUZZ_CHECK(structure.plugins == model.plugins);
    FUZZ_CHECK(structure.changeRecordCount == model.changeRecordCount);
    FUZZ_CHECK(structure.firstChangeRecordOffset == model.firstChangeRecord);
    FUZZ_CHECK(structure.changeRecordsEnd == model.changeRecordsEnd);
    FUZZ_CHECK(structure.formIdArrayOffset == model.formIdArrayOffset);
    FUZZ_CHECK(structure.formIdCount == model.formIdCount);
    const SavePlayerRecord& player = structure.player;
    FUZZ_CHECK(player.dataBegin == model.playerBegin && player.dataEnd == model.playerEnd);
    FUZZ_CHECK(player.faceBlockOffset.has_value() == model.faceBlock.has_value());
    FUZZ_CHECK(!model.faceBlock || *player.faceBlockOffset == *model.faceBlock);
    FUZZ_CHECK(player.raceFormId == model.race && player.hairFormId == model.hair && player.eyesFormId == model.eyes);
}

}  // namespace

// Mutations that keep the save game's sizes agreeing with what they count.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return MutateSaveGame(data, size, maxSize, seed);
}

// libFuzzer finds the entry point by its C name, in any namespace.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    const Bytes file(input, input + size);
    const TempDir& folder = FuzzFolder();
    const std::string savePath = folder.Path("save.ess");
    WriteFileBytes(savePath, file);
    const ModelSaveGame model = ModelReadSaveGame(file);

    CMyFile saveFile;
    FUZZ_CHECK(saveFile.Open(savePath, CMyFile::Mode::Read));
    const std::optional<SaveGameHeader> header = ReadSaveGameHeader(saveFile);
    FUZZ_CHECK(header.has_value() == model.headerReadable);
    if (header) CheckHeader(*header, model, file);

    const SaveGameReading reading = ReadSaveGame(saveFile);
    saveFile.Close();
    FUZZ_CHECK(reading.header.has_value() == model.headerReadable);
    if (reading.header) CheckHeader(*reading.header, model, file);
    FUZZ_CHECK(reading.structure.has_value() == model.structureReadable);
    FUZZ_CHECK(reading.structure.has_value() == reading.problem.empty());
    if (reading.structure) CheckStructure(*reading.structure, model);

    FUZZ_CHECK(ReadFileBytes(savePath) == file);
    FUZZ_CHECK(FolderEntries(folder.Root()) == std::vector<std::string>{"save.ess"});
    return 0;
}

}  // namespace kestrova
