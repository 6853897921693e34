#include "cli/CommandLineConversion.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/FlagAnswers.h"
#include "cli/KnownGame.h"
#include "cli/OutputFile.h"
#include "cli/RaceReport.h"
#include "cli/SaveFacts.h"
#include "core/conversion/Conversion.h"
#include "core/conversion/FacePatch.h"
#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/files/GameDataFiles.h"
#include "core/files/GameText.h"
#include "core/files/RunFiles.h"
#include "core/plan/ConversionPlan.h"
#include "core/plan/FaceStep.h"
#include "core/plan/OutputCheck.h"
#include "core/plan/PlanExecution.h"
#include "core/plan/RaceStep.h"
#include "core/plan/SaveStep.h"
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

// What the run has planned so far, step by step.
struct Planned {
    ConversionPlan plan;
    MasterLocation master;
    RaceStep race;
    std::optional<SaveStep> save;  // from the save's step on: the save game held open
};

// A save game as the face: its player's face, read from its structure, and
// its player's race, with its own values.
ExitCode ReportSaveAsFace(const Options& options, Report& report, const FaceStep& step) {
    const std::string& path = options.facePath;
    switch (step.outcome) {
    case FaceStepOutcome::CannotOpen:
        return report.Fail(ExitCode::FaceFile, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    case FaceStepOutcome::NotAFaceFile:
        return report.Fail(ExitCode::FaceFile, path, texts::kNotAFaceGenFile);
    case FaceStepOutcome::SaveDamaged:
        return report.Fail(ExitCode::FaceFile, path,
                           "the save game taken as the face is damaged: " + step.problem +
                               ". Nothing was written; a face is taken from a readable structure alone.");
    case FaceStepOutcome::FaceNotFound:
        return report.Fail(ExitCode::FaceFile, path, texts::kFaceNotFound);
    case FaceStepOutcome::RaceNotPlanned:
    case FaceStepOutcome::Planned:
        break;
    }
    const std::string player = FromGameText(step.save.playerName);
    report.Line("Face file", path + " (a save game, of " + player + ")");
    report.Field("faceFile", JsonValue::Object()
                                 .Set("path", JsonValue::String(path))
                                 .Set("textureBytes", JsonValue())
                                 .Set("player", JsonValue::String(player)));
    return ReportRaceStep(step.race, FaceRaceWording(options), report);
}

ExitCode PlanTheFace(const Options& options, Report& report, Planned& run) {
    const FaceStep face = PlanFace(run.plan, options.facePath, [&run] { return run.master; });
    if (face.isSaveGame) return ReportSaveAsFace(options, report, face);
    const ConversionPlan& plan = run.plan;
    switch (face.outcome) {
    case FaceStepOutcome::CannotOpen:
        return report.Fail(ExitCode::FaceFile, options.facePath,
                           UnableToOpenText(texts::kUnableToOpenFile, options.facePath));
    case FaceStepOutcome::Planned:
        break;
    default:
        return report.Fail(ExitCode::FaceFile, options.facePath, texts::kNotAFaceGenFile);
    }
    report.Line("Face file", options.facePath + (plan.hasTexture ? " (with a texture of " +
                                                                       std::to_string(plan.texture.count) + " bytes)"
                                                                 : " (no texture)"));
    report.Field("faceFile",
                 JsonValue::Object()
                     .Set("path", JsonValue::String(options.facePath))
                     .Set("textureBytes", plan.hasTexture ? JsonValue::Number(plan.texture.count) : JsonValue()));
    return ExitCode::Done;
}

// Opens the save game for the conversion, once: a failure that lets nothing
// of it be read ends the run at once.
ExitCode OpenTheSave(const Options& options, Report& report, Planned& run) {
    if (run.save) return ExitCode::Done;
    run.plan.saveFilePath = options.savePath;
    run.plan.nameAlone = NameAloneOf(options);
    run.save = PlanSave(run.plan);
    const std::string& path = options.savePath;
    switch (run.save->outcome) {
    case SaveStepOutcome::CannotOpen:
        return report.Fail(ExitCode::SaveGame, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    case SaveStepOutcome::NotSaveGame:
        return report.Fail(ExitCode::SaveGame, path, texts::kNotASaveFile);
    default:
        return ExitCode::Done;
    }
}

ExitCode PlanTheRace(const Options& options, Report& report, Planned& run) {
    const RaceChoice choice = RaceChoiceOf(options);
    SaveRaceTold saveRace;
    if (choice.kind == RaceChoice::Kind::SaveOwn) {
        if (const ExitCode code = OpenTheSave(options, report, run); code != ExitCode::Done) return code;
        saveRace = run.save->Race();
    }
    run.race = PlanRace(run.plan, choice, run.master, saveRace);
    return ReportRaceStep(run.race, ConversionRaceWording(options), report);
}

void PlanTheModes(const Options& options, Report& report, ConversionPlan& plan) {
    plan.shapeMode = options.shapeMode;
    plan.toneMode = options.toneMode;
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

// The save game's header, structure and face block, as the conversion will
// find them, writing nothing.
ExitCode PlanTheSave(const Options& options, Report& report, Planned& run) {
    if (const ExitCode code = OpenTheSave(options, report, run); code != ExitCode::Done) return code;
    const std::string& path = options.savePath;
    const SaveStep& save = *run.save;
    const SaveGameReading& reading = save.save.reading;
    report.Line("Save game", path);
    report.Field("saveGame", JsonValue::String(path));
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
    ReportSaveRace(report, reading, save.Race().race);
    if (save.outcome == SaveStepOutcome::FileFailed) {
        return report.Fail(ExitCode::FileError, save.failedFile, kOperationFailed + save.failureReason);
    }
    const FaceBlockSearch& search = save.block;
    if (!search.structureRead && options.byName) {
        report.Line("Structure", "not checked, as it is not readable (" + search.structureProblem +
                                     "): the face block is found by the player's name alone");
    }
    report.Field("structure",
                 JsonValue::Object()
                     .Set("readable", JsonValue::Bool(search.structureRead))
                     .Set("problem", search.structureRead ? JsonValue() : JsonValue::String(search.structureProblem)));
    if (save.outcome == SaveStepOutcome::Damaged) return FailDamaged(report, path, search.structureProblem);
    if (save.outcome == SaveStepOutcome::FaceNotFound) {
        return report.Fail(ExitCode::FaceNotFound, path, texts::kFaceNotFound);
    }
    report.Line("Face block", "at offset " + std::to_string(search.offset) + " (520 bytes)");
    report.Field("faceBlockOffset", JsonValue::Number(static_cast<std::int64_t>(search.offset)));
    return ExitCode::Done;
}

// The game's files of the data folder the run knows of, with the save's plugins.
std::vector<RunFile> GameFilesOf(const Options& options, const Planned& run) {
    const std::optional<SaveGameStructure>& structure = run.save->save.reading.structure;
    return GameDataFiles(KnownDataFolder(options), structure ? structure->plugins : std::vector<std::string>{});
}

// The files the run writes (the texture, when one is written, and the backup)
// may be none of those it reads, nor each other, nor one of the game's files,
// under any name or link; an existing texture file is replaced only when asked.
ExitCode CheckOutputs(const Options& options, Report& report, Planned& run) {
    if (run.plan.hasTexture && !options.texturePath.empty()) {
        run.plan.texturePaths = {TextureFileName(options.texturePath)};
    }
    const OutputCheck check =
        CheckPlannedOutputs(run.plan, GameFilesOf(options, run), options.replace, options.rewriteBackup);
    switch (check.outcome) {
    case OutputCheck::Outcome::SameFile:
        return report.Fail(ExitCode::Usage, check.output,
                           SameFileText(check.role, *check.same) + " " + texts::kNothingWritten);
    case OutputCheck::Outcome::Exists:
        return report.Fail(ExitCode::Usage, check.output, std::string(kOutputExists) + " " + texts::kNothingWritten);
    case OutputCheck::Outcome::Clear:
        break;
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
ExitCode TakeTextureFile(const Options& options, Report& report, const ConversionPlan& plan, OutputFile& texture) {
    if (options.texturePath.empty()) return ExitCode::Done;
    const std::string written = TextureFileName(options.texturePath);
    if (!plan.hasTexture) {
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
ExitCode Convert(const Options& options, Report& report, Planned& run, OutputFile& texture) {
    const std::string& path = options.savePath;
    const std::string backupPath = BackupPath(path);
    FlagAnswers answers(options.rewriteBackup, options.withoutBackup);
    const auto writeTexture = [&] {
        if (texture.IsTaken()) texture.Write(run.plan.texture);
    };
    const ConversionResult result = CarryOutPlan(run.plan, *run.save, answers, GameFilesOf(options, run), writeTexture);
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
    Planned run;
    run.master = MasterLocationOf(options);
    OutputFile texture;
    report.Field("dryRun", JsonValue::Bool(options.dryRun));
    ExitCode code = PlanTheFace(options, report, run);
    if (code == ExitCode::Done) code = PlanTheRace(options, report, run);
    if (code == ExitCode::Done) PlanTheModes(options, report, run.plan);
    if (code == ExitCode::Done) code = PlanTheSave(options, report, run);
    if (code == ExitCode::Done) {
        code = CheckRaceMatch(options, report, MatchOf(run.plan, *run.save), run.race, run.save->Race());
    }
    if (code == ExitCode::Done) code = CheckOutputs(options, report, run);
    if (code == ExitCode::Done) code = TakeTextureFile(options, report, run.plan, texture);
    if (code != ExitCode::Done) return code;
    if (options.dryRun) {
        ReportBackup(report, "none made (dry run)", JsonValue(), false);
        report.Done("Dry run: everything is in order; nothing was written.");
        return ExitCode::Done;
    }
    return Convert(options, report, run, texture);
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
