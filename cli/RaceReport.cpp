/*
 * Puts the outcome of looking up a race into words: a text line and a JSON field when it was
 * found, a failure with its exit code when not. RaceChoiceOf turns the options into the race to
 * look for; the resulting RaceStep comes back to ReportRaceStep, which splits by whether the race
 * was named or is the save game's own. A RaceWording carries the words that differ, so the same
 * code reports the conversion's race and that of a save game taken as the face. CheckRaceMatch
 * then decides whether differing races stop the run.
 */
#include "cli/RaceReport.h"

#include <cctype>

#include "cli/SaveFacts.h"
#include "core/plugins/FormId.h"
#include "messages/Messages.h"
#include "messages/SpecialFileTexts.h"

namespace kestrova {

namespace {

// The top byte of the form IDs of forms the game made while playing.
constexpr std::uint8_t kCreatedFormIndex = 0xFF;

// A sentence that follows another after a semicolon: its first letter small.
std::string AfterSemicolon(std::string sentence) {
    // The cast is needed because tolower is undefined for a negative char, which a byte above 127
    // may be. An empty sentence stays empty.
    if (!sentence.empty()) sentence[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[0])));
    return sentence;
}

const char* FoundByName(const RaceStep& step) {
    if (step.byBytes) return "bytes";
    return step.byFormId ? "formId" : "name";
}

// The form ID is passed in because the two callers take it from different members of the step; a
// null value is written as null, so the member is there either way.
void ReportFound(const RaceStep& step, const RaceWording& wording, Report& report, const std::string& text,
                 JsonValue formId) {
    report.Line(wording.label, text);
    // Set returns a reference to the temporary object, so fields has to be a copy; held as a
    // reference it would dangle after this statement. The members are written in the order set
    // here.
    JsonValue fields = JsonValue::Object()
                           .Set("name", JsonValue::String(step.name))
                           .Set("foundIn", JsonValue::String(step.file))
                           .Set("formId", std::move(formId))
                           .Set("foundBy", JsonValue::String(FoundByName(step)))
                           .Set("fromSave", JsonValue::Bool(step.fromSave));
    // Found by the byte search: why the plugin's records could not be read.
    if (step.byBytes) fields.Set("recordsUnreadable", JsonValue::String(step.problem));
    report.Field(wording.key, std::move(fields));
}

// A built-in race from the game's master file, or a custom race from its plugin.
ExitCode ReportTypedRace(const RaceStep& step, const RaceWording& wording, Report& report) {
    const std::string& name = step.name;
    const std::string& plugin = step.file;
    // Holds true only when step.byBytes is set, and is used only then.
    const std::string unreadable = "the plugin's records cannot be read: " + step.problem;
    switch (step.outcome) {
    case RaceStepOutcome::NotBuiltIn:
        return report.Fail(ExitCode::Race, "'" + name +
                                               "' is not one of the game's races; name the plugin of a custom "
                                               "race with --plugin");
    case RaceStepOutcome::NameTooLong:
        return report.Fail(ExitCode::Race, "a race's name has at most 254 characters");
    case RaceStepOutcome::NotInCodePage:
        return report.Fail(ExitCode::Race, std::string(texts::kNameOutsideGameCodePage) + " (race '" + name + "')");
    case RaceStepOutcome::FileNotOpened:
        return report.Fail(ExitCode::Race, plugin, UnableToOpenText(texts::kUnableToOpenFile, plugin));
    case RaceStepOutcome::NotAPlugin:
        return report.Fail(ExitCode::Race, plugin, texts::kNotAPluginFile);
    case RaceStepOutcome::RaceRefused:
        return report.Fail(ExitCode::Race, plugin,
                           std::string(texts::kRaceNotReadable) + " (race '" + name + "'; " + step.problem + ")");
    case RaceStepOutcome::RaceNotFound: {
        // With no problem nothing is added after the name. Otherwise the reason follows a
        // semicolon, introduced as unreadable records when the bytes were searched, and as it
        // stands when they were not.
        const std::string problem = step.problem.empty() ? "" : "; " + (step.byBytes ? unreadable : step.problem);
        return report.Fail(ExitCode::Race, plugin,
                           std::string(texts::kRaceNotFound) + " (race '" + name + "'" + problem + ")");
    }
    // Any outcome without a case above is reported as a race found, so a new kind of failure needs
    // its own case.
    default:
        break;
    }
    const std::string found = step.byFormId  ? " by its form ID " + FormIdText(step.foundFormId)
                              : step.byBytes ? " by searching its bytes for the name, as " + unreadable
                                             : "";
    // A race found without an identity is still a success; its formId is then null in the JSON.
    ReportFound(step, wording, report, name + ", found in " + plugin + found,
                step.identity ? JsonValue::String(FormIdText(step.identity->formId)) : JsonValue());
    return ExitCode::Done;
}

// Why the race of a save game's player was not loaded from the file that defines it.
ExitCode FailSaveRaceLookup(const RaceStep& step, const RaceWording& wording, Report& report) {
    const std::string& path = wording.savePath;
    const std::string& advice = wording.advice;
    // Read without a test: the step must hold the save game's race, though its lookup failed.
    const SaveRace& saveRace = *step.saveRace;
    const SaveRaceLookup& lookup = step.saveLookup;
    const std::string id = FormIdText(saveRace.formId);
    const std::string defines = " (the save game's race " + id + " is to be found there)";
    // While the fault lies in the save game's own data the failure names the save game; once a
    // plugin was picked out, it names that plugin's path.
    switch (lookup.outcome) {
    case SaveRaceOutcome::NoSuchPlugin:
        // A form ID's top byte of 0xFF is no plugin's: the game made the form while playing.
        if (FormIdFileIndex(saveRace.formId) == kCreatedFormIndex) {
            return report.Fail(
                ExitCode::Race, path,
                "The save game's race " + id + " is a form made in this save, which no plugin defines. " + advice);
        }
        // Plugins count from 0, so with 5 plugins listed the last is 4, and a race whose form ID
        // has the top byte 5 is reported as "of plugin 5" against a list of 5.
        return report.Fail(ExitCode::Race, path,
                           "The save game's race " + id + " is of plugin " +
                               std::to_string(FormIdFileIndex(saveRace.formId)) + " of its load order, but its " +
                               "plugin list names " + std::to_string(saveRace.plugins.size()) + " plugins.");
    case SaveRaceOutcome::NotAFileName:
        return report.Fail(ExitCode::Race, path,
                           "The save game's plugin list names \"" + lookup.pluginName + "\" as the file of its race " +
                               id + ", which is no file name of the Data folder: " + lookup.problem +
                               ". Nothing was read from it; " + AfterSemicolon(advice));
    case SaveRaceOutcome::FileNotOpened:
        return report.Fail(ExitCode::Race, lookup.pluginPath,
                           UnableToOpenText(texts::kUnableToOpenFile + defines, lookup.pluginPath));
    case SaveRaceOutcome::NotFound:
        return report.Fail(ExitCode::Race, lookup.pluginPath, texts::kRaceNotFound + defines);
    case SaveRaceOutcome::Malformed:
        return report.Fail(
            ExitCode::Race, lookup.pluginPath,
            std::string(texts::kRaceNotReadable) + " (the save game's race " + id + "; " + lookup.problem + ")");
    case SaveRaceOutcome::Loaded:
        break;
    }
    // Reached when the lookup says Loaded although the step says the race was not. No race has
    // been reported by then, so this must not be Done.
    return ExitCode::Unexpected;
}

// The race of a save game's player, from the file that defines it.
ExitCode ReportSaveOwnRace(const RaceStep& step, const RaceWording& wording, Report& report) {
    switch (step.outcome) {
    case RaceStepOutcome::SaveRaceUnknown:
        return report.Fail(ExitCode::Race, wording.savePath,
                           "The save game does not tell its player's race: " + step.problem + ". " + wording.advice);
    case RaceStepOutcome::SaveRaceNotLoaded:
        return FailSaveRaceLookup(step, wording, report);
    default:
        break;
    }
    const std::string id = FormIdText(step.saveRace->formId);
    // The text line shows the form ID from the save game, the JSON the one in step.foundFormId, so
    // the two need not be equal.
    ReportFound(step, wording, report, step.name + ", " + wording.whose + " (" + id + "), found in " + step.file,
                JsonValue::String(FormIdText(step.foundFormId)));
    return ExitCode::Done;
}

const char* MatchName(RaceMatch match) {
    switch (match) {
    case RaceMatch::Same:
        return "same";
    case RaceMatch::Different:
        return "different";
    case RaceMatch::Unknown:
        break;
    }
    return "unknown";
}

}  // namespace

// The save's own race is tested first. ParseOptions has refused it together with --plugin, so no
// plugin is dropped here; --game does not affect the choice.
RaceChoice RaceChoiceOf(const Options& options) {
    if (options.raceName == kSaveRace) return {RaceChoice::Kind::SaveOwn, {}, {}};
    if (options.pluginPath.empty()) return {RaceChoice::Kind::BuiltIn, options.raceName, {}};
    return {RaceChoice::Kind::Custom, options.raceName, options.pluginPath};
}

// The advice must be a whole sentence with a capital and a full stop: it is put after a full stop
// as it is, and after a semicolon with its first letter made small.
RaceWording ConversionRaceWording(const Options& options) {
    return {options.savePath, "Race", "race", "the save game's own", "Name the race with --race NAME."};
}

// The face's path stands where the save game's does above, so failures name the save game that the
// face was to come from.
RaceWording FaceRaceWording(const Options& options) {
    return {options.facePath, "Face race", "faceRace", "the face's save game's own",
            "Its face cannot be taken without its race's own values."};
}

ExitCode ReportRaceStep(const RaceStep& step, const RaceWording& wording, Report& report) {
    // Has to come before the split: neither function below has a case for it, and both would go on
    // as if the race had been found.
    if (step.outcome == RaceStepOutcome::NoMasterFile) return report.Fail(ExitCode::Race, step.problem);
    return step.kind == RaceChoice::Kind::SaveOwn ? ReportSaveOwnRace(step, wording, report)
                                                  : ReportTypedRace(step, wording, report);
}

// The field is written for every match, so the JSON shows the result even when the run stops.
// Unknown does not stop it; only a proven difference does.
ExitCode CheckRaceMatch(const Options& options, Report& report, RaceMatch match, const RaceStep& race,
                        const SaveRaceTold& saveRace) {
    report.Field("raceCheck", JsonValue::String(MatchName(match)));
    if (match != RaceMatch::Different) return ExitCode::Done;
    // saveRace.race is read only past the test above, when both races were known well enough to
    // differ.
    const std::string differ = "the save game's player is " + SaveRaceText(*saveRace.race) +
                               ", and the face is being fitted to " + race.description;
    if (!options.anyRace) {
        return report.Fail(ExitCode::RaceMismatch, options.savePath,
                           "The face is made for another race: " + differ +
                               ". Nothing was written; --any-race converts all the same.");
    }
    report.Line("Race check", differ + "; going on all the same (--any-race)");
    return ExitCode::Done;
}

}  // namespace kestrova
