// Any input as a save game, taken through the result page's steps: open it,
// back it up (answering Yes to rewriting the backup left by the previous
// input), and patch the player's face. The input's first byte picks one of the
// nine pairs of blend modes; the rest is the save game.
//
// Checked on every input: the backup is an exact copy; when the face is not
// found, or a file error ends the patch, the save game is byte for byte
// unchanged; when it is found, only the 520 bytes of the face block differ, and
// they hold the blended face. When the model reads the save game's structure,
// the block is the one the name leads to inside the player's record, wholly
// inside it; otherwise the one the name leads to in the whole file. Nothing
// else is written.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFile.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SaveGameModel.h"
#include "fuzz/SaveGameMutator.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"

namespace kestrova {

namespace {

constexpr std::size_t kNameLengthOffset = 42;
constexpr std::size_t kFaceBlockDistance = 542;
constexpr std::size_t kFaceBlockSize = 520;

const BlendMode kModes[] = {BlendMode::Keep, BlendMode::AllowRacial, BlendMode::ForceFaceGen};

enum class Outcome { NotFound, Found, BeforeStart };

struct ExpectedPatch {
    Outcome outcome = Outcome::NotFound;
    std::size_t blockOffset = 0;
};

// Where the face block is in a save game whose structure is not readable:
// after the header's name, the first later copy of the name that has the
// header's length byte just before it, a zero byte just after it and then
// anything but "MODL" (a copy too near the end to show those bytes is passed
// over), 542 bytes before it.
ExpectedPatch ExpectedPatchByNameAlone(const Bytes& save) {
    ExpectedPatch expected;
    if (save.size() <= kNameLengthOffset) {
        return expected;
    }
    const std::uint8_t lengthByte = save[kNameLengthOffset];
    const auto nameLength = static_cast<std::uint8_t>(lengthByte - 1);
    const std::size_t nameEnd = kNameLengthOffset + 1 + nameLength;
    if (nameLength == 0 || nameEnd > save.size()) {
        return expected;
    }
    const Bytes name(save.begin() + kNameLengthOffset + 1, save.begin() + static_cast<std::ptrdiff_t>(nameEnd));
    const std::uint8_t marker[] = {'M', 'O', 'D', 'L'};
    std::size_t from = nameEnd;
    for (;;) {
        const std::int64_t found = ModelFind(save, from, name);
        if (found < 0) {
            return expected;
        }
        const auto after = static_cast<std::size_t>(found);
        // A match of leading zero bytes can begin before from, never before the header's name.
        const std::size_t first = after - nameLength;
        const bool stored = save[first - 1] == lengthByte && after < save.size() && save[after] == 0;
        if (stored && after + 5 <= save.size() && std::memcmp(&save[after + 1], marker, sizeof marker) != 0) {
            if (after < kFaceBlockDistance + nameLength) {
                expected.outcome = Outcome::BeforeStart;
            } else {
                expected.outcome = Outcome::Found;
                expected.blockOffset = first - kFaceBlockDistance;
            }
            return expected;
        }
        from = after;
    }
}

// With the structure readable, the model's face block inside the player's record, or none.
ExpectedPatch ExpectedPatchOf(const Bytes& save) {
    const ModelSaveGame model = ModelReadSaveGame(save);
    if (!model.structureReadable) {
        return ExpectedPatchByNameAlone(save);
    }
    ExpectedPatch expected;
    if (model.faceBlock) {
        FUZZ_CHECK(*model.faceBlock >= model.playerBegin && *model.faceBlock + kFaceBlockSize <= model.playerEnd);
        expected.outcome = Outcome::Found;
        expected.blockOffset = *model.faceBlock;
    }
    return expected;
}

void StoreFloat(std::uint8_t* at, float value) { std::memcpy(at, &value, sizeof value); }

Bytes BlendedBlock(const std::uint8_t* block, BlendMode shapeMode, BlendMode toneMode, const FaceValues& faceGen,
                   const FaceValues& race) {
    Bytes blended(block, block + kFaceBlockSize);
    for (int i = 0; i < kFaceValueCount; ++i) {
        const BlendMode mode = i < kShapeValueCount ? shapeMode : toneMode;
        std::uint8_t* at = blended.data() + 4 * i;
        if (mode == BlendMode::AllowRacial) {
            StoreFloat(at, faceGen[i]);
        } else if (mode == BlendMode::ForceFaceGen) {
            StoreFloat(at, faceGen[i] - race[i]);
        }
    }
    return blended;
}

FaceValues FaceGenValues() {
    const FaceCoefficients coefficients = SampleCoefficients(11);
    FaceValues values{};
    for (int i = 0; i < kFaceValueCount; ++i) {
        values[i] = static_cast<float>(coefficients[i] / 1000.0);
    }
    return values;
}

}  // namespace

// Mutations that keep the save game's sizes agreeing with what they count,
// past the blend modes' byte.
extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned seed) {
    return MutateSaveGameAfterFirstByte(data, size, maxSize, seed);
}

// libFuzzer finds the entry point by its C name, in any namespace.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const BlendMode shapeMode = kModes[input[0] % 9 / 3];
    const BlendMode toneMode = kModes[input[0] % 3];
    const Bytes save(input + 1, input + size);
    static const FaceValues faceGen = FaceGenValues();
    static const FaceValues race = SampleRaceValues(4);

    const TempDir& folder = FuzzFolder();
    const std::string savePath = folder.Path("save.ess");
    const std::string backupPath = BackupPath(savePath);
    WriteFileBytes(savePath, save);
    const bool backupExisted = PathExists(backupPath);

    CMyFile saveFile;
    FileStatus status;
    FUZZ_CHECK(OpenSaveGame(savePath, saveFile, status));
    std::vector<std::string> captions;
    const BackupResult backup = BackupSaveFile(savePath, saveFile, [&](const std::string&, const std::string& caption) {
        captions.push_back(caption);
        return true;
    });
    FUZZ_CHECK(backup.outcome == BackupResult::Made);
    FUZZ_CHECK(captions ==
               (backupExisted ? std::vector<std::string>{"Rewrite confirmation"} : std::vector<std::string>{}));
    FUZZ_CHECK(saveFile.IsOpen() && saveFile.GetPosition() == 0);
    FUZZ_CHECK(ReadFileBytes(backupPath) == save);

    const ExpectedPatch expected = ExpectedPatchOf(save);
    Outcome outcome = Outcome::BeforeStart;
    try {
        const PatchResult result =
            PatchPlayerFace(saveFile, savePath, status, faceGen, race, shapeMode, toneMode, NameAloneSearch::Allowed);
        outcome = result == PatchResult::Found ? Outcome::Found : Outcome::NotFound;
    } catch (const FileError&) {
        // Allowed only for a face block that would begin before the file does.
    }
    FUZZ_CHECK(outcome == expected.outcome);
    FUZZ_CHECK(saveFile.IsOpen() == (outcome != Outcome::Found));
    saveFile.Close();

    const Bytes after = ReadFileBytes(savePath);
    if (outcome == Outcome::Found) {
        const std::size_t block = expected.blockOffset;
        FUZZ_CHECK(after.size() == save.size() && block + kFaceBlockSize <= save.size());
        FUZZ_CHECK(std::memcmp(after.data(), save.data(), block) == 0);
        FUZZ_CHECK(std::memcmp(after.data() + block + kFaceBlockSize, save.data() + block + kFaceBlockSize,
                               save.size() - block - kFaceBlockSize) == 0);
        const Bytes blended = BlendedBlock(save.data() + block, shapeMode, toneMode, faceGen, race);
        FUZZ_CHECK(std::memcmp(after.data() + block, blended.data(), kFaceBlockSize) == 0);
    } else {
        FUZZ_CHECK(after == save);
    }
    FUZZ_CHECK(ReadFileBytes(backupPath) == save);
    FUZZ_CHECK((FolderEntries(folder.Root()) == std::vector<std::string>{"save.ess", "save.ess.kstrv_bak"}));
    return 0;
}

}  // namespace kestrova
