/*
 * Decodes the start of a save game in one forward pass and gives a result only when every field
 * was read and the sizes agree. ReadSaveGameHeaderPart checks the signature, takes the fields in
 * file order through the small helpers, and ends with the screenshot, whose last byte must be the
 * header's last. Its reads depend on the reader's position, so their order is the file's layout.
 */
#include "core/savegame/SaveGameHeaderPart.h"

#include <cstring>

#include "core/files/ForwardReader.h"
#include "core/files/MyFile.h"
#include "core/savegame/SaveGameReader.h"

namespace kestrova {

namespace {

const char kSignature[] = "TES4SAVEGAME";
// sizeof counts the literal's closing zero, which the file does not hold: 13 - 1 = 12.
constexpr std::size_t kSignatureSize = sizeof kSignature - 1;
// The screenshot's size counts its width and height too.
constexpr std::uint64_t kScreenshotSizeFields = 8;

// The eight values go into SaveGameTime by position, so its members must stay in the file's order.
std::optional<SaveGameTime> ReadTime(CForwardReader& in) {
    std::uint16_t fields[8];
    for (std::uint16_t& field : fields) {
        const std::optional<std::uint16_t> value = in.U16();
        if (!value) return std::nullopt;
        field = *value;
    }
    return SaveGameTime{fields[0], fields[1], fields[2], fields[3], fields[4], fields[5], fields[6], fields[7]};
}

// A length byte, then as many bytes: the name and the location hold their zero
// in them.
std::optional<std::string> ReadCountedBytes(CForwardReader& in) {
    const std::optional<std::uint8_t> count = in.U8();
    if (!count) return std::nullopt;
    std::string bytes(*count, '\0');
    if (!in.Read(bytes.data(), bytes.size())) return std::nullopt;
    return bytes;
}

// Without a zero, find gives npos and substr keeps the whole text.
std::string UpToZero(const std::string& bytes) { return bytes.substr(0, bytes.find('\0')); }

bool ReadScreenshot(CForwardReader& in, std::uint64_t headerEnd, SaveGameScreenshot& screenshot) {
    const std::optional<std::uint32_t> size = in.U32();
    const std::optional<std::uint32_t> width = in.U32();
    const std::optional<std::uint32_t> height = in.U32();
    // The sides are limited before they are multiplied, which keeps the pixels to 1024 × 1024 × 3
    // = 3,145,728 bytes.
    if (!size || !width || !height || *width > kMaxScreenshotSide || *height > kMaxScreenshotSide) return false;
    const std::uint64_t pixels = std::uint64_t{*width} * *height * 3;
    // For 256 × 144 the pixels take 110,592 bytes, so the size field must hold 110,600 and the
    // pixels must end exactly at headerEnd.
    if (*size != kScreenshotSizeFields + pixels || in.Position() + pixels != headerEnd) return false;
    screenshot.width = *width;
    screenshot.height = *height;
    screenshot.rgb.resize(static_cast<std::size_t>(pixels));
    return in.Read(screenshot.rgb.data(), screenshot.rgb.size());
}

}  // namespace

bool HasSaveGameSignature(CMyFile& file) {
    char signature[kSignatureSize];
    // The count is tested first, so a short read never gets its unfilled bytes compared.
    return file.Read(signature, kSignatureSize) == kSignatureSize &&
           std::memcmp(signature, kSignature, kSignatureSize) == 0;
}

bool ReadSaveSignature(CForwardReader& in) {
    char signature[kSignatureSize];
    return in.Read(signature, kSignatureSize) && std::memcmp(signature, kSignature, kSignatureSize) == 0;
}

std::optional<SaveGameHeaderPart> ReadSaveGameHeaderPart(CForwardReader& in) {
    if (!ReadSaveSignature(in)) return std::nullopt;
    SaveGameHeaderPart part;
    SaveGameHeader& header = part.header;
    // A failed read does not stop the ones after it; the optionals are tested together before a
    // value is used.
    const auto major = in.U8();
    const auto minor = in.U8();
    const auto executableTime = ReadTime(in);
    const auto headerVersion = in.U32();
    const auto headerSize = in.U32();
    if (!major || !minor || !executableTime || !headerVersion || !headerSize || *headerSize > in.Remaining()) {
        return std::nullopt;
    }
    // The size counts from here: 12 + 2 + 16 + 4 + 4 = 38 bytes are read, so a size of 110,664
    // puts the end at 110,702.
    const std::uint64_t headerEnd = in.Position() + *headerSize;
    const auto saveNumber = in.U32();
    const auto name = ReadCountedBytes(in);
    const auto level = in.U16();
    const auto location = ReadCountedBytes(in);
    const auto gameDays = in.F32();
    const auto gameTicks = in.U32();
    const auto saveTime = ReadTime(in);
    // The screenshot is read inside this condition, last, because the reader stands at its size
    // field only when all the fields before it were read.
    if (!saveNumber || !name || !level || !location || !gameDays || !gameTicks || !saveTime ||
        !ReadScreenshot(in, headerEnd, header.screenshot)) {
        return std::nullopt;
    }
    header.majorVersion = *major;
    header.minorVersion = *minor;
    header.executableTime = *executableTime;
    header.headerVersion = *headerVersion;
    header.headerSize = *headerSize;
    header.saveNumber = *saveNumber;
    header.playerName = UpToZero(*name);
    header.playerLevel = *level;
    header.location = UpToZero(*location);
    header.gameDays = *gameDays;
    header.gameTicks = *gameTicks;
    header.saveTime = *saveTime;
    // The size came from one byte, so the cast loses nothing. For "Ann" and its zero this is 4 and
    // storedName is "Ann"; unlike playerName, storedName keeps zeros inside the text.
    part.nameLengthByte = static_cast<std::uint8_t>(name->size());
    part.storedName = name->empty() ? std::string() : name->substr(0, name->size() - 1);
    return part;
}

}  // namespace kestrova
