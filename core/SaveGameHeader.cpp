#include "core/SaveGameHeader.h"

#include <vector>

#include "core/GameText.h"
#include "core/MyFile.h"

namespace kestrova {

namespace {

constexpr std::int64_t kPlayerNameOffset = 42;

// A text preceded by its length byte, which counts a terminating zero; the text
// ends at its first zero byte. Given in UTF-8.
bool ReadCountedText(CMyFile& file, std::string& text) {
    std::uint8_t count = 0;
    if (file.Read(&count, 1) != 1) return false;
    std::vector<char> bytes(count);
    if (file.Read(bytes.data(), bytes.size()) != bytes.size()) return false;
    const std::string gameText(bytes.begin(), bytes.end());
    text = FromGameText(gameText.substr(0, gameText.find('\0')));
    return true;
}

}  // namespace

bool ReadSaveGameHeader(CMyFile& saveFile, SaveGameHeader& header) {
    saveFile.Seek(kPlayerNameOffset, CMyFile::SeekFrom::Begin);
    std::uint8_t level[2];
    if (!ReadCountedText(saveFile, header.playerName) || saveFile.Read(level, sizeof level) != sizeof level) {
        return false;
    }
    header.playerLevel = static_cast<std::uint16_t>(level[0] | level[1] << 8);
    return ReadCountedText(saveFile, header.location);
}

}  // namespace kestrova
