#include "wizard/SavePreview.h"

#include <cstdio>
#include <utility>

#include "core/files/GameText.h"
#include "core/files/MyFile.h"

namespace kestrova {

namespace {

// The year, month, day, hour and minute, as stored, however far out of range.
std::string TimeText(const SaveGameTime& time) {
    char text[40];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u", unsigned{time.year}, unsigned{time.month},
                  unsigned{time.day}, unsigned{time.hour}, unsigned{time.minute});
    return text;
}

}  // namespace

std::optional<SaveGameHeader> ReadSavePreview(const std::string& path) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) return std::nullopt;
    return ReadSaveGameHeader(file);
}

std::optional<std::string> ReadSaveDamage(const std::string& path) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) return std::nullopt;
    SaveGameReading reading = ReadSaveGame(file);
    if (reading.structure) return std::nullopt;
    return std::move(reading.problem);
}

std::string SaveSummary(const SaveGameHeader& header) {
    return FromGameText(header.playerName) + ", level " + std::to_string(header.playerLevel) + ", " +
           FromGameText(header.location) + ", " + TimeText(header.saveTime);
}

}  // namespace kestrova
