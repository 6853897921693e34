#include "cli/FaceExportCommand.h"

#include <optional>
#include <string>
#include <vector>

#include "cli/KnownGame.h"
#include "cli/OutputFile.h"
#include "cli/RaceReport.h"
#include "core/conversion/SaveFace.h"
#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceGenExport.h"
#include "core/files/FileError.h"
#include "core/files/GameDataFiles.h"
#include "core/files/GameText.h"
#include "core/files/MyFile.h"
#include "core/files/RunFiles.h"
#include "core/plan/OutputCheck.h"
#include "core/plan/RaceStep.h"
#include "messages/Messages.h"
#include "messages/RunFileTexts.h"
#include "messages/SpecialFileTexts.h"

namespace kestrova {

namespace {


ExitCode ReadFace(const Options& options, Report& report, SaveFace& face) {
    const std::string& path = options.savePath;
    CMyFile save;
    if (!save.Open(path, CMyFile::Mode::Read)) {
        return report.Fail(ExitCode::SaveGame, path, UnableToOpenText(texts::kUnableToOpenFile, path));
    }
    SaveFaceReading reading = ReadSaveFace(save);
    switch (reading.outcome) {
    case SaveFaceOutcome::NotASaveGame:
        return report.Fail(ExitCode::SaveGame, path, texts::kNotASaveFile);
    case SaveFaceOutcome::Damaged:
        return report.Fail(ExitCode::SaveGame, path,
                           "the save game is damaged: " + reading.problem +
                               ". Nothing was written; a face is exported from a readable structure alone.");
    case SaveFaceOutcome::FaceNotFound:
        return report.Fail(ExitCode::FaceNotFound, path, texts::kFaceNotFound);
    case SaveFaceOutcome::Read:
        break;
    }
    face = std::move(reading.face);
    report.Line("Save game", path);
    report.Field("saveGame", JsonValue::String(path));
    report.Line("Player", FromGameText(face.playerName));
    report.Field("player", JsonValue::Object().Set("name", JsonValue::String(FromGameText(face.playerName))));
    return ExitCode::Done;
}

// The exported file may be none of the files the run reads, nor the save's
// backup, nor one of the game's, under any name or link; a file already there
// is replaced only when asked.
ExitCode CheckOutput(const Options& options, Report& report, const RaceStep& race, const SaveFace& face) {
    std::vector<RunFile> others = {{RunFileRole::SaveGame, options.savePath},
                                   {RunFileRole::RaceFile, race.file},
                                   {RunFileRole::Backup, BackupPath(options.savePath)}};
    const std::vector<RunFile> gameFiles = GameDataFiles(KnownDataFolder(options), face.plugins);
    others.insert(others.end(), gameFiles.begin(), gameFiles.end());
    const OutputCheck check = CheckOutput(RunFileRole::ExportedFace, options.exportFacePath, others, options.replace);
    switch (check.outcome) {
    case OutputCheck::Outcome::SameFile:
        return report.Fail(ExitCode::Usage, check.output,
                           SameFileText(RunFileRole::ExportedFace, *check.same) + " " + texts::kNothingWritten);
    case OutputCheck::Outcome::Exists:
        return report.Fail(ExitCode::Usage, check.output, std::string(kOutputExists) + " " + texts::kNothingWritten);
    case OutputCheck::Outcome::Clear:
        break;
    }
    return ExitCode::Done;
}

// "3 values (12, 85, 90)".
std::string ClampedText(const std::vector<int>& clamped) {
    std::string text = std::to_string(clamped.size()) + (clamped.size() == 1 ? " value (" : " values (");
    for (std::size_t i = 0; i < clamped.size(); ++i) text += (i > 0 ? ", " : "") + std::to_string(clamped[i]);
    return text + ")";
}

ExitCode Export(const Options& options, Report& report) {
    SaveFace face;
    RaceStep race;
    ExitCode code = ReadFace(options, report, face);
    if (code == ExitCode::Done) {
        race = FindRace(RaceChoiceOf(options), MasterLocationOf(options), {face.race, face.whyRaceUnknown});
        code = ReportRaceStep(race, ConversionRaceWording(options), report);
    }
    if (code == ExitCode::Done) code = CheckOutput(options, report, race, face);
    if (code != ExitCode::Done) return code;

    const FaceGenCoefficients coefficients = CoefficientsOf(FaceGenFaceOf(face.values, race.values));
    const std::string& output = options.exportFacePath;
    OutputFile file;
    if (!file.Take(output, options.replace)) {
        return report.Fail(ExitCode::FileError, output, UnableToOpenText(texts::kUnableToOpenFile, output));
    }
    file.Write(FaceGenFileBytes(coefficients.raw));

    JsonValue clamped = JsonValue::Array();
    for (const int index : coefficients.clamped) clamped.Append(JsonValue::Number(index));
    if (!coefficients.clamped.empty()) {
        report.Line("Clamped", ClampedText(coefficients.clamped) +
                                   " outside what the file's 16 bits hold, stored as the nearest they hold");
    }
    report.Line("Face file", "written to " + output + (file.Replaces() ? ", replacing the file there" : ""));
    report.Field("exportedFace", JsonValue::Object()
                                     .Set("path", JsonValue::String(output))
                                     .Set("replaces", JsonValue::Bool(file.Replaces()))
                                     .Set("clamped", std::move(clamped)));
    report.Done("Exported: the save game's face is written as a FaceGen file.");
    return ExitCode::Done;
}

}  // namespace

ExitCode RunFaceExport(const Options& options, Report& report) {
    try {
        return Export(options, report);
    } catch (const FileError& error) {
        return report.Fail(ExitCode::FileError, error.Path(), kOperationFailed + error.Reason());
    }
}

}  // namespace kestrova
