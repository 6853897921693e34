#include "cli/CommandLineConversion.h"

#include <cctype>
#include <optional>
#include <string>

#include "cli/FlagAnswers.h"
#include "cli/MasterFile.h"
#include "core/Conversion.h"
#include "core/FaceGenFile.h"
#include "core/FacePatch.h"
#include "core/FileError.h"
#include "core/GameText.h"
#include "core/MyFile.h"
#include "core/RaceLookup.h"
#include "core/SaveFile.h"
#include "core/SaveGameReader.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

namespace {

const char kOperationFailed[] = "The operation could not be completed: ";

// The race lookup takes names of at most this many characters.
constexpr std::size_t kMaxRaceNameLength = 254;

// The characters of a UTF-8 text: each begins with a byte that does not continue another.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    for (char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    }
    return count;
}

bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// A built-in race as the game spells it, whatever the case typed; empty when
// the name is none of them.
std::string BuiltInRace(const std::string& name) {
    for (const char* race : texts::kBuiltInRaces) {
        if (SameLetters(name, race)) return race;
    }
    return {};
}

struct Checked {
    FaceGenData face;
    bool hasTexture = false;
    FaceValues raceValues{};
};

ExitCode ReadFace(const Options& options, Report& report, Checked& checked) {
    switch (ReadFaceGenFile(options.facePath, checked.face)) {
    case FaceGenReadResult::OpenFailed:
        return report.Fail(ExitCode::FaceFile, options.facePath, texts::kUnableToOpenFile);
    case FaceGenReadResult::Malformed:
        return report.Fail(ExitCode::FaceFile, options.facePath, texts::kNotAFaceGenFile);
    case FaceGenReadResult::ReadWithoutTexture:
        report.Line("Face file", options.facePath + " (no texture)");
        break;
    case FaceGenReadResult::ReadWithTexture:
        checked.hasTexture = true;
        report.Line("Face file",
                    options.facePath + " (with a texture of " + std::to_string(checked.face.texture.count) + " bytes)");
        break;
    }
    return ExitCode::Done;
}

ExitCode LoadRace(const Options& options, Report& report, Checked& checked) {
    std::string name = options.raceName;
    std::string plugin = options.pluginPath;
    if (plugin.empty()) {
        name = BuiltInRace(options.raceName);
        if (name.empty()) {
            return report.Fail(ExitCode::Race, "'" + options.raceName +
                                                   "' is not one of the game's races; name the plugin of a custom "
                                                   "race with --plugin");
        }
        std::string problem;
        if (!options.gameFolder.empty()) {
            plugin = MasterFileInFolder(options.gameFolder);
        } else if (!FindInstalledMasterFile(plugin, problem)) {
            return report.Fail(ExitCode::Race, problem);
        }
    }
    if (CharacterCount(name) > kMaxRaceNameLength) {
        return report.Fail(ExitCode::Race, "a race's name has at most 254 characters");
    }
    // The game's files hold the name in their own code page.
    std::string gameName;
    if (!ToGameText(name, gameName)) {
        return report.Fail(ExitCode::Race, std::string(texts::kNameOutsideGameCodePage) + " (race '" + name + "')");
    }
    switch (LoadRaceFaceValues(plugin, gameName, checked.raceValues)) {
    case RaceLookupResult::FileNotOpened:
        return report.Fail(ExitCode::Race, plugin, texts::kUnableToOpenFile);
    case RaceLookupResult::RaceNotFound:
        return report.Fail(ExitCode::Race, plugin, std::string(texts::kRaceNotFound) + " (race '" + name + "')");
    case RaceLookupResult::Loaded:
        break;
    }
    report.Line("Race", name + ", found in " + plugin);
    report.Line("Shape", BlendModeName(options.shapeMode));
    report.Line("Tone", BlendModeName(options.toneMode));
    return ExitCode::Done;
}

// Reads the header and finds the face block, as the conversion will, writing nothing.
ExitCode CheckSave(const Options& options, Report& report) {
    const std::string& path = options.savePath;
    switch (CheckSaveFile(path)) {
    case SaveCheckResult::CannotOpen:
        return report.Fail(ExitCode::SaveGame, path, texts::kUnableToOpenFile);
    case SaveCheckResult::NotSaveGame:
        return report.Fail(ExitCode::SaveGame, path, texts::kNotASaveFile);
    case SaveCheckResult::Valid:
        break;
    }
    CMyFile save;
    if (!save.Open(path, CMyFile::Mode::Read)) return report.Fail(ExitCode::SaveGame, path, texts::kUnableToOpenFile);
    report.Line("Save game", path);
    if (const std::optional<SaveGameHeader> header = ReadSaveGameHeader(save)) {
        report.Line("Player",
                    header->playerName + ", level " + std::to_string(header->playerLevel) + ", in " + header->location);
    } else {
        report.Line("Player", "not told: the header is not readable");
    }
    const FaceBlockSearch search = FindFaceBlock(save, path);
    if (!search.structureRead) {
        report.Line("Structure", "not checked, as it is not readable (" + search.structureProblem +
                                     "): the face block is found by the player's name alone");
    }
    if (search.result == PatchResult::NotFound) {
        return report.Fail(ExitCode::FaceNotFound, path, texts::kFaceNotFound);
    }
    save.Close();
    report.Line("Face block", "at offset " + std::to_string(search.offset) + " (520 bytes)");
    return ExitCode::Done;
}

ExitCode WriteTexture(const Options& options, Report& report, const Checked& checked) {
    if (options.texturePath.empty()) return ExitCode::Done;
    const std::string written = TextureFileName(options.texturePath);
    if (!checked.hasTexture) {
        report.Line("Texture", "none in the face file; nothing written");
    } else if (options.dryRun) {
        report.Line("Texture", "would be written to " + written);
    } else if (!WriteRawTexture(options.texturePath, checked.face.texture)) {
        return report.Fail(ExitCode::FileError, written, texts::kTextureNotWritten);
    } else {
        report.Line("Texture", "written to " + written);
    }
    return ExitCode::Done;
}

ExitCode Convert(const Options& options, Report& report, const Checked& checked) {
    const std::string& path = options.savePath;
    const std::string backupPath = BackupPath(path);
    FlagAnswers answers(options.rewriteBackup, options.withoutBackup);
    const ConversionResult result = ConvertSaveGame(path, checked.face.faceGenValues, checked.raceValues,
                                                    options.shapeMode, options.toneMode, answers);
    if (result.backup && result.backup->outcome == BackupResult::Made) {
        report.Line("Backup", backupPath);
    } else if (answers.existingBackupKept) {
        report.Line("Backup", "none made; the existing " + backupPath + " is kept (--rewrite-backup replaces it)");
    } else if (answers.noBackupPossible && options.withoutBackup) {
        report.Line("Backup", "none made: " + backupPath + " cannot be written (--without-backup)");
    }

    switch (result.outcome) {
    case ConversionOutcome::Converted:
        report.Done("Converted: the face is written into the save game.");
        return ExitCode::Done;
    case ConversionOutcome::CannotOpen:
        return report.Fail(ExitCode::SaveGame, path, texts::kUnableToOpenFile);
    case ConversionOutcome::Abandoned:
        return report.Fail(ExitCode::BackupRefused, backupPath,
                           "The program was unable to create a backup of your save file. Nothing was written; "
                           "--without-backup converts without one.");
    case ConversionOutcome::FaceNotFound:
        return report.Fail(ExitCode::FaceNotFound, path, texts::kFaceNotFound);
    case ConversionOutcome::FileFailed:
        return report.Fail(ExitCode::FileError, result.failedFile, kOperationFailed + result.failureReason);
    }
    return ExitCode::Unexpected;
}

ExitCode Run(const Options& options, Report& report) {
    Checked checked;
    ExitCode code = ReadFace(options, report, checked);
    if (code == ExitCode::Done) code = LoadRace(options, report, checked);
    if (code == ExitCode::Done) code = CheckSave(options, report);
    if (code == ExitCode::Done) code = WriteTexture(options, report, checked);
    if (code != ExitCode::Done) return code;
    if (options.dryRun) {
        report.Line("Backup", "none made (dry run)");
        report.Done("Dry run: everything is in order; nothing was written.");
        return ExitCode::Done;
    }
    return Convert(options, report, checked);
}

}  // namespace

ExitCode RunCommandLineConversion(const Options& options, Report& report) {
    try {
        return Run(options, report);
    } catch (const FileError& error) {
        return report.Fail(ExitCode::FileError, error.Path(), kOperationFailed + error.Reason());
    }
}

}  // namespace kestrova
