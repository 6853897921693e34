#pragma once
// Reading a FaceGen face file (.fg) and writing its detail texture as a .jpg file.

#include <array>
#include <cstdint>
#include <string>

#include "core/facegen/FaceTypes.h"

namespace kestrova {

// What a face file read fills in.
struct FaceGenData {
    std::array<std::int16_t, kFaceValueCount> rawCoefficients{};  // as stored, in thousandths
    FaceValues faceGenValues{};
    RawTexture texture;
};

enum class FaceGenReadResult {
    OpenFailed,          // the file cannot be opened; nothing changed
    ReadWithoutTexture,  // coefficients read, nothing followed them; texture count 0
    ReadWithTexture,     // coefficients and texture read
    Malformed,           // shorter than 300 bytes, a cut count field, or a texture count
                         // the file does not hold or memory cannot; nothing changed
};

// Offsets in the face file.
constexpr std::uint64_t kFaceGenCoefficientsOffset = 40;
constexpr std::uint64_t kFaceGenTextureCountOffset = 300;

FaceGenReadResult ReadFaceGenFile(const std::string& path, FaceGenData& data);

// Writes the texture to path, with ".jpg" appended unless the path already ends
// in it (in any casing). False only when the file cannot be created or opened.
bool WriteRawTexture(const std::string& path, const RawTexture& texture);

// The name WriteRawTexture writes to.
std::string TextureFileName(const std::string& path);

}  // namespace kestrova
