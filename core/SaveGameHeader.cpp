#include "core/SaveGameHeader.h"

#include <vector>

#include "core/GameText.h"
#include "core/MyFile.h"

namespace kestrova {

namespace {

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

std::size_t PlayerNameLength(std::uint8_t lengthByte) { return static_cast<std::uint8_t>(lengthByte - 1); }

SaveHeaderRead ReadSaveGameHeader(CMyFile& saveFile, SaveGameHeader& header) {
    saveFile.Seek(kPlayerNameLengthOffset, CMyFile::SeekFrom::Begin);
    if (saveFile.Read(&header.nameLengthByte, 1) != 1) return SaveHeaderRead::EndsEarly;

    // The name and the zero after it.
    std::vector<char> stored(PlayerNameLength(header.nameLengthByte) + 1);
    if (saveFile.Read(stored.data(), stored.size()) != stored.size()) return SaveHeaderRead::EndsEarly;
    const std::string name(stored.begin(), stored.end() - 1);
    if (name.find('\0') != std::string::npos || stored.back() != '\0') return SaveHeaderRead::NameUnstored;
    header.playerName = FromGameText(name);

    std::uint8_t level[2];
    if (saveFile.Read(level, sizeof level) != sizeof level) return SaveHeaderRead::EndsEarly;
    header.playerLevel = static_cast<std::uint16_t>(level[0] | level[1] << 8);
    return ReadCountedText(saveFile, header.location) ? SaveHeaderRead::Read : SaveHeaderRead::EndsEarly;
}

}  // namespace kestrova
