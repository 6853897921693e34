// Any input read as a face file, and the texture found in it written out again.
// The result, the coefficients and the texture must be what the file holds; a
// file the reader refuses leaves the caller's data as it was.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/facegen/FaceGenFile.h"
#include "core/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"

namespace kestrova {

namespace {

constexpr std::int16_t kUntouchedCoefficient = 0x5A5A;
constexpr float kUntouchedValue = -7.25f;

struct Expected {
    FaceGenReadResult result = FaceGenReadResult::Malformed;
    Bytes texture;
};

std::uint32_t LoadU32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

Expected ExpectedRead(const Bytes& file) {
    Expected expected;
    const std::size_t countOffset = kFaceGenTextureCountOffset;
    if (file.size() == countOffset) {
        expected.result = FaceGenReadResult::ReadWithoutTexture;
    } else if (file.size() >= countOffset + 4) {
        const std::uint64_t count = LoadU32(file, countOffset);
        if (count <= file.size() - (countOffset + 4)) {
            expected.result = FaceGenReadResult::ReadWithTexture;
            const auto first = file.begin() + static_cast<std::ptrdiff_t>(countOffset + 4);
            expected.texture.assign(first, first + static_cast<std::ptrdiff_t>(count));
        }
    }
    return expected;
}

void CheckCoefficients(const Bytes& file, const FaceGenData& data) {
    for (int i = 0; i < kFaceValueCount; ++i) {
        const std::size_t at = kFaceGenCoefficientsOffset + 2 * static_cast<std::size_t>(i);
        const auto raw = static_cast<std::int16_t>(static_cast<std::uint16_t>(file[at] | file[at + 1] << 8));
        FUZZ_CHECK(data.rawCoefficients[i] == raw);
        FUZZ_CHECK(data.faceGenValues[i] == static_cast<float>(static_cast<double>(raw) / 1000.0));
    }
}

}  // namespace

// libFuzzer finds the entry point by its C name, in any namespace.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size) {
    const Bytes file(input, input + size);
    const TempDir& folder = FuzzFolder();
    const std::string facePath = folder.Path("face.fg");
    const std::string texturePath = folder.Path("texture.jpg");
    WriteFileBytes(facePath, file);
    RemoveFileQuietly(texturePath);

    FaceGenData data;
    data.rawCoefficients.fill(kUntouchedCoefficient);
    data.faceGenValues.fill(kUntouchedValue);
    const FaceGenReadResult result = ReadFaceGenFile(facePath, data);
    const Expected expected = ExpectedRead(file);
    FUZZ_CHECK(result == expected.result);
    FUZZ_CHECK(ReadFileBytes(facePath) == file);

    if (result == FaceGenReadResult::Malformed) {
        for (int i = 0; i < kFaceValueCount; ++i) {
            FUZZ_CHECK(data.rawCoefficients[i] == kUntouchedCoefficient);
            FUZZ_CHECK(data.faceGenValues[i] == kUntouchedValue);
        }
        FUZZ_CHECK(!data.texture.HasBuffer() && data.texture.count == 0);
        FUZZ_CHECK(FolderEntries(folder.Root()) == std::vector<std::string>{"face.fg"});
        return 0;
    }

    CheckCoefficients(file, data);
    FUZZ_CHECK(data.texture.count == expected.texture.size());
    FUZZ_CHECK(expected.texture.empty() ||
               std::memcmp(data.texture.buffer.get(), expected.texture.data(), expected.texture.size()) == 0);

    FUZZ_CHECK(WriteRawTexture(folder.Path("texture"), data.texture));
    FUZZ_CHECK(ReadFileBytes(texturePath) == expected.texture);
    FUZZ_CHECK((FolderEntries(folder.Root()) == std::vector<std::string>{"face.fg", "texture.jpg"}));
    return 0;
}

}  // namespace kestrova
