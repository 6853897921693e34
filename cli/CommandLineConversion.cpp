#include "cli/CommandLineConversion.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/ConversionRace.h"
#include "cli/FlagAnswers.h"
#include "cli/KnownDataFolder.h"
#include "cli/SaveFacts.h"
#include "cli/OutputFile.h"
#include "core/conversion/Conversion.h"
#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFace.h"
#include "core/conversion/SaveFaceFit.h"
#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceGenExport.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/files/GameDataFiles.h"
#include "core/files/GameText.h"
#include "core/files/MyFile.h"
#include "core/files/RunFiles.h"
#include "core/races/RaceMatch.h"
#include "core/savegame/SaveGameReader.h"
#include "messages/Messages.h"
#include "messages/RunFileTexts.h"
#include "messages/SpecialFileTexts.h"

namespace kestrova {

namespace {

const char kReplacing[] = ", replacing the file there";

NameAloneSearch NameAloneOf(const Options& options) {
    return options.byName ? NameAloneSearch::Allowed : NameAloneSearch::Refused;
}

// A save game whose structure is not readable, refused without --by-name.
ExitCode FailDamaged(Report& report, const std::string& path, const std::string& problem) {
    return report.Fail(ExitCode::SaveGame, path,
                       "the save game is damaged: " + problem +
                           ". Nothing was written; --by-name writes the face where the player's name alone leads.");
}

struct Checked {
    FaceGenData face;
    bool hasTexture = false;
    // A save game taken as the face: its player's face, and its race's values.
    std::optional<SaveFace> faceSave;
    ConversionRace faceRace;
    ConversionRace race;
    std::optional<SaveRace> saveRace;
    std::vector<std::string> savePlugins;  // the save game's plugin list, when its structure is readable
};

// A save game as the face: its player's face block, read from its structure,
// and its player's race's own values.
ExitCode ReadSaveAsFace(const Options& options, Report& report, Checked& checked) {
    const std::string& path = options.facePath;
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) {
        return report.Fail(ExitCode::FaceFile, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    }
    SaveFaceReading reading = ReadSaveFace(file);
    file.Close();
    switch (reading.outcome) {
    case SaveFaceOutcome::NotASaveGame:
        return report.Fail(ExitCode::FaceFile, path, texts::kNotAFaceGenFile);
    case SaveFaceOutcome::Damaged:
        return report.Fail(ExitCode::FaceFile, path,
                           "the save game taken as the face is damaged: " + reading.problem +
                               ". Nothing was written; a face is taken from a readable structure alone.");
    case SaveFaceOutcome::FaceNotFound:
        return report.Fail(ExitCode::FaceFile, path, texts::kFaceNotFound);
    case SaveFaceOutcome::Read:
        break;
    }
    const std::string player = FromGameText(reading.face.playerName);
    report.Line("Face file", path + " (a save game, of " + player + ")");
    report.Field("faceFile", JsonValue::Object()
                                 .Set("path", JsonValue::String(path))
                                 .Set("textureBytes", JsonValue())
                                 .Set("player", JsonValue::String(player)));
    if (const ExitCode code = LoadFaceSaveRace(options, report, checked.faceRace); code != ExitCode::Done) {
        return code;
    }
    checked.face.faceGenValues = FaceGenFaceOf(reading.face.values, checked.faceRace.values);
    checked.faceSave = std::move(reading.face);
    return ExitCode::Done;
}

ExitCode ReadFace(const Options& options, Report& report, Checked& checked) {
    if (IsSaveGameFile(options.facePath)) return ReadSaveAsFace(options, report, checked);
    switch (ReadFaceGenFile(options.facePath, checked.face)) {
    case FaceGenReadResult::OpenFailed:
        return report.Fail(ExitCode::FaceFile, options.facePath,
                           UnableToOpenText(texts::kUnableToOpenFile, options.facePath));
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
    report.Field("faceFile", JsonValue::Object()
                                 .Set("path", JsonValue::String(options.facePath))
                                 .Set("textureBytes", checked.hasTexture ? JsonValue::Number(checked.face.texture.count)
                                                                         : JsonValue()));
    return ExitCode::Done;
}

void ReportModes(const Options& options, Report& report) {
    report.Line("Shape", BlendModeName(options.shapeMode));
    report.Line("Tone", BlendModeName(options.toneMode));
    report.Field("shape", JsonValue::String(BlendModeName(options.shapeMode)));
    report.Field("tone", JsonValue::String(BlendModeName(options.toneMode)));
}

// The save game's race, as the report gives it.
void ReportSaveRace(Report& report, const SaveGameReading& reading, const std::optional<SaveRace>& saveRace) {
    if (saveRace) {
        report.Line("Save race", SaveRaceText(*saveRace));
    } else if (!reading.structure) {
        report.Line("Save race", "not known, as the structure is not readable");
    } else {
        report.Line("Save race", "not known: " + WhySaveRaceIsUnknown(reading));
    }
    report.Field("saveRace", saveRace ? SaveRaceJson(*saveRace) : JsonValue());
}

// Reads the header and the structure and finds the face block, as the
// conversion will, writing nothing.
ExitCode CheckSave(const Options& options, Report& report, Checked& checked) {
    const std::string& path = options.savePath;
    switch (CheckSaveFile(path)) {
    case SaveCheckResult::CannotOpen:
        return report.Fail(ExitCode::SaveGame, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    case SaveCheckResult::NotSaveGame:
        return report.Fail(ExitCode::SaveGame, path, texts::kNotASaveFile);
    case SaveCheckResult::Valid:
        break;
    }
    CMyFile save;
    if (!save.Open(path, CMyFile::Mode::Read)) {
        return report.Fail(ExitCode::SaveGame, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    }
    report.Line("Save game", path);
    report.Field("saveGame", JsonValue::String(path));
    const SaveGameReading reading = ReadSaveGame(save);
    if (reading.structure) checked.savePlugins = reading.structure->plugins;
    if (const std::optional<SaveGameHeader>& header = reading.header) {
        report.Line("Player", PlayerText(*header));
        report.Field("player", JsonValue::Object()
                                   .Set("name", JsonValue::String(FromGameText(header->playerName)))
                                   .Set("level", JsonValue::Number(header->playerLevel))
                                   .Set("location", JsonValue::String(FromGameText(header->location))));
    } else {
        report.Line("Player", "not told: the header is not readable");
        report.Field("player", JsonValue());
    }
    checked.saveRace = SaveRaceOf(reading);
    ReportSaveRace(report, reading, checked.saveRace);
    const FaceBlockSearch search = FindFaceBlock(save, path, reading, NameAloneOf(options));
    if (!search.structureRead && options.byName) {
        report.Line("Structure", "not checked, as it is not readable (" + search.structureProblem +
                                     "): the face block is found by the player's name alone");
    }
    report.Field("structure",
                 JsonValue::Object()
                     .Set("readable", JsonValue::Bool(search.structureRead))
                     .Set("problem", search.structureRead ? JsonValue() : JsonValue::String(search.structureProblem)));
    if (search.result == PatchResult::Damaged) return FailDamaged(report, path, search.structureProblem);
    if (search.result == PatchResult::NotFound) {
        return report.Fail(ExitCode::FaceNotFound, path, texts::kFaceNotFound);
    }
    save.Close();
    report.Line("Face block", "at offset " + std::to_string(search.offset) + " (520 bytes)");
    report.Field("faceBlockOffset", JsonValue::Number(static_cast<std::int64_t>(search.offset)));
    return ExitCode::Done;
}

// The undo: a save game's backup taken as the face of that save game. An
// existing backup is then kept as it is, never rewritten, so it may be the face.
bool FaceMayBeTheBackup(const Options& options, const Checked& checked) {
    return checked.faceSave && !options.rewriteBackup;
}

// The files the run writes (the texture, when one is written, and the backup)
// may be none of those it reads, nor each other, nor one of the game's files,
// under any name or link; an existing texture file is replaced only when asked.
ExitCode CheckOutputs(const Options& options, Report& report, const Checked& checked) {
    const std::string backup = BackupPath(options.savePath);
    const std::string texture =
        checked.hasTexture && !options.texturePath.empty() ? TextureFileName(options.texturePath) : "";
    std::vector<RunFile> inputs = {{RunFileRole::FaceFile, options.facePath},
                                   {RunFileRole::RaceFile, checked.race.file},
                                   {RunFileRole::SaveGame, options.savePath}};
    const std::vector<RunFile> gameFiles = GameDataFiles(KnownDataFolder(options), checked.savePlugins);
    inputs.insert(inputs.end(), gameFiles.begin(), gameFiles.end());
    std::vector<RunFile> others = inputs;
    others.push_back({RunFileRole::Backup, backup});
    if (!texture.empty()) {
        if (const std::optional<RunFile> same = FindSameFile(texture, others)) {
            return report.Fail(ExitCode::Usage, texture,
                               SameFileText(RunFileRole::Texture, *same) + " " + texts::kNothingWritten);
        }
    }
    others = inputs;
    others.push_back({RunFileRole::Texture, texture});
    if (FaceMayBeTheBackup(options, checked)) others.erase(others.begin());
    if (const std::optional<RunFile> same = FindSameFile(backup, others)) {
        return report.Fail(ExitCode::Usage, backup,
                           SameFileText(RunFileRole::Backup, *same) + " " + texts::kNothingWritten);
    }
    if (!texture.empty() && FileExists(texture) && !options.replace) {
        return report.Fail(ExitCode::Usage, texture,
                           std::string(kOutputExists) + " " + texts::kNothingWritten);
    }
    return ExitCode::Done;
}

// The texture's file (null when the face file has none), whether it was
// written, and whether it replaces (or would replace) a file there.
JsonValue TextureJson(JsonValue path, bool written, bool replaces = false) {
    return JsonValue::Object()
        .Set("path", std::move(path))
        .Set("written", JsonValue::Bool(written))
        .Set("replaces", JsonValue::Bool(replaces));
}

// Says what becomes of the texture asked for; takes its file when it is to be written.
ExitCode TakeTextureFile(const Options& options, Report& report, const Checked& checked, OutputFile& texture) {
    if (options.texturePath.empty()) return ExitCode::Done;
    const std::string written = TextureFileName(options.texturePath);
    if (!checked.hasTexture) {
        report.Line("Texture", "none in the face file; nothing written");
        report.Field("texture", TextureJson(JsonValue(), false));
    } else if (options.dryRun) {
        const bool replaces = FileExists(written);
        report.Line("Texture", "would be written to " + written + (replaces ? kReplacing : ""));
        report.Field("texture", TextureJson(JsonValue::String(written), false, replaces));
    } else if (!texture.Take(written, options.replace)) {
        return report.Fail(ExitCode::FileError, written, UnableToOpenText(texts::kTextureNotWritten, written));
    }
    return ExitCode::Done;
}

void ReportBackup(Report& report, const std::string& text, JsonValue path, bool made) {
    report.Line("Backup", text);
    report.Field("backup", JsonValue::Object().Set("path", std::move(path)).Set("made", JsonValue::Bool(made)));
}

// The texture goes in once the backup has let the conversion go on, before the face.
ExitCode Convert(const Options& options, Report& report, const Checked& checked, OutputFile& texture) {
    const std::string& path = options.savePath;
    const std::string backupPath = BackupPath(path);
    FlagAnswers answers(options.rewriteBackup, options.withoutBackup);
    std::vector<RunFile> runFiles = {{RunFileRole::FaceFile, options.facePath},
                                     {RunFileRole::RaceFile, checked.race.file}};
    if (FaceMayBeTheBackup(options, checked)) runFiles.erase(runFiles.begin());
    if (checked.hasTexture && !options.texturePath.empty()) {
        runFiles.push_back({RunFileRole::Texture, TextureFileName(options.texturePath)});
    }
    const auto writeTexture = [&] {
        if (texture.IsTaken()) texture.Write(checked.face.texture);
    };
    FittedSaveFace face{checked.face.faceGenValues, options.shapeMode, options.toneMode};
    if (checked.faceSave) {
        face = FitSaveFace(checked.faceSave->values, checked.faceRace.values, checked.race.values, options.shapeMode,
                           options.toneMode);
    }
    const ConversionResult result =
        ConvertSaveGame(path, face.faceGenValues, checked.race.values, face.shapeMode, face.toneMode,
                        NameAloneOf(options), answers, runFiles, writeTexture);
    if (texture.IsWritten()) {
        const std::string written = TextureFileName(options.texturePath);
        report.Line("Texture", "written to " + written + (texture.Replaces() ? kReplacing : ""));
        report.Field("texture", TextureJson(JsonValue::String(written), true, texture.Replaces()));
    }
    if (result.backup && result.backup->outcome == BackupResult::Made) {
        ReportBackup(report, backupPath, JsonValue::String(backupPath), true);
    } else if (answers.existingBackupKept) {
        ReportBackup(report, "none made; the existing " + backupPath + " is kept (--rewrite-backup replaces it)",
                     JsonValue::String(backupPath), false);
    } else if (answers.noBackupPossible && options.withoutBackup) {
        ReportBackup(report, "none made: " + backupPath + " cannot be written (--without-backup)",
                     JsonValue::String(backupPath), false);
    }

    switch (result.outcome) {
    case ConversionOutcome::Converted:
        report.Done("Converted: the face is written into the save game.");
        return ExitCode::Done;
    case ConversionOutcome::CannotOpen:
        return report.Fail(ExitCode::SaveGame, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    case ConversionOutcome::Abandoned:
        return report.Fail(ExitCode::BackupRefused, backupPath,
                           "The program was unable to create a backup of your save file. Nothing was written; "
                           "--without-backup converts without one.");
    case ConversionOutcome::FaceNotFound:
        return report.Fail(ExitCode::FaceNotFound, path, texts::kFaceNotFound);
    case ConversionOutcome::FileFailed:
        return report.Fail(ExitCode::FileError, result.failedFile, kOperationFailed + result.failureReason);
    case ConversionOutcome::BackupIsInput:
        return report.Fail(ExitCode::Usage, backupPath,
                           SameFileText(RunFileRole::Backup, *result.backupTarget) + " " + texts::kSaveFileNotChanged);
    case ConversionOutcome::SaveDamaged:
        return FailDamaged(report, path, result.structureProblem);
    }
    return ExitCode::Unexpected;
}

ExitCode Run(const Options& options, Report& report) {
    Checked checked;
    OutputFile texture;
    report.Field("dryRun", JsonValue::Bool(options.dryRun));
    ExitCode code = ReadFace(options, report, checked);
    if (code == ExitCode::Done) code = LoadConversionRace(options, report, checked.race);
    if (code == ExitCode::Done) ReportModes(options, report);
    if (code == ExitCode::Done) code = CheckSave(options, report, checked);
    if (code == ExitCode::Done) code = CheckRaceMatch(options, report, checked.race, checked.saveRace);
    if (code == ExitCode::Done) code = CheckOutputs(options, report, checked);
    if (code == ExitCode::Done) code = TakeTextureFile(options, report, checked, texture);
    if (code != ExitCode::Done) return code;
    if (options.dryRun) {
        ReportBackup(report, "none made (dry run)", JsonValue(), false);
        report.Done("Dry run: everything is in order; nothing was written.");
        return ExitCode::Done;
    }
    return Convert(options, report, checked, texture);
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
