/*
 * Reads a face file into coefficients, float values and an optional texture, and writes such a
 * texture to a file of its own. The read runs in two phases: everything is first checked and held
 * in locals, and only after the file is closed is the caller's data changed. The texture's bytes
 * pass through as they are.
 */
#include "core/facegen/FaceGenFile.h"

#include <new>

#include "core/files/MyFile.h"

namespace kestrova {

namespace {

constexpr std::size_t kCoefficientBytes = kFaceValueCount * 2;
constexpr std::uint64_t kTextureOffset = kFaceGenTextureCountOffset + 4;

// Changes only the ASCII letters, so the result does not depend on the locale and the bytes of
// other UTF-8 characters stay as they are.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

}  // namespace

FaceGenReadResult ReadFaceGenFile(const std::string& path, FaceGenData& data) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) {
        return FaceGenReadResult::OpenFailed;
    }

    // Everything is read into locals first: a file that turns out malformed
    // leaves the caller's face and texture exactly as they were.
    const std::uint64_t length = file.GetLength();
    // 300 is the 40 header bytes plus 130 values of 2 bytes, so a file that passes is long enough
    // for all coefficients.
    if (length < kFaceGenTextureCountOffset) {
        return FaceGenReadResult::Malformed;
    }
    file.Seek(static_cast<std::int64_t>(kFaceGenCoefficientsOffset), CMyFile::SeekFrom::Begin);
    std::uint8_t coefficientBytes[kCoefficientBytes];
    if (file.Read(coefficientBytes, sizeof coefficientBytes) != sizeof coefficientBytes) {
        return FaceGenReadResult::Malformed;
    }

    FaceGenReadResult result = FaceGenReadResult::ReadWithoutTexture;
    std::unique_ptr<std::uint8_t[]> textureBuffer;
    std::uint32_t textureCount = 0;
    // A file of exactly 300 bytes ends here, as the output of FaceGenFileBytes does, and counts as
    // one without a texture.
    if (file.GetPosition() != file.GetLength()) {
        std::uint8_t countBytes[4];
        if (file.Read(countBytes, sizeof countBytes) != sizeof countBytes) {
            return FaceGenReadResult::Malformed;
        }
        textureCount = static_cast<std::uint32_t>(countBytes[0]) | static_cast<std::uint32_t>(countBytes[1]) << 8 |
                       static_cast<std::uint32_t>(countBytes[2]) << 16 |
                       static_cast<std::uint32_t>(countBytes[3]) << 24;
        // Checked before the allocation, so that a wild count cannot ask for gigabytes. The
        // texture starts at 304: a file of 1000 bytes allows a count up to 696. Bytes left after
        // the texture are ignored.
        if (textureCount > file.GetLength() - kTextureOffset) {
            return FaceGenReadResult::Malformed;
        }
        // The nothrow form gives null instead of an exception. A count of 0 still yields a
        // non-null buffer, so it ends as ReadWithTexture.
        textureBuffer.reset(new (std::nothrow) std::uint8_t[textureCount]);
        if (!textureBuffer) {
            return FaceGenReadResult::Malformed;
        }
        if (file.Read(textureBuffer.get(), textureCount) != textureCount) {
            return FaceGenReadResult::Malformed;
        }
        result = FaceGenReadResult::ReadWithTexture;
    }
    file.Close();

    for (int i = 0; i < kFaceValueCount; ++i) {
        // The low byte comes first: 18 FC gives 0xFC18, which as a signed number is -1000 and
        // becomes -1.0.
        const auto bits = static_cast<std::uint16_t>(coefficientBytes[2 * i] | coefficientBytes[2 * i + 1] << 8);
        const auto raw = static_cast<std::int16_t>(bits);
        data.rawCoefficients[i] = raw;
        data.faceGenValues[i] = static_cast<float>(static_cast<double>(raw) / 1000.0);
    }
    if (result == FaceGenReadResult::ReadWithTexture) {
        // Taking over the new buffer frees the one held before.
        data.texture.buffer = std::move(textureBuffer);
    }
    // Without a texture the old buffer stays allocated but is never used again.
    data.texture.count = textureCount;
    return result;
}

std::string TextureFileName(const std::string& path) {
    // Limited to the name's length, since the start of the substring would wrap around for names
    // under 4 bytes. "face.JPG" stays as it is, "face.png" becomes "face.png.jpg".
    const std::size_t tail = path.size() < 4 ? path.size() : 4;
    if (LowerAscii(path.substr(path.size() - tail)) == ".jpg") {
        return path;
    }
    return path + ".jpg";
}

bool WriteRawTexture(const std::string& path, const RawTexture& texture) {
    CMyFile file;
    if (!file.Open(TextureFileName(path), CMyFile::Mode::CreateWrite)) {
        return false;
    }
    // Without a buffer the count is not trusted: zero bytes are written, and the call still
    // returns true.
    file.Write(texture.buffer.get(), texture.HasBuffer() ? texture.count : 0);
    file.Close();
    return true;
}

}  // namespace kestrova
