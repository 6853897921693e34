#pragma once
// The wizard's own texts: its title, the file dialogs' filters, the messages of
// its pages and the result page's texts. The texts it shares with
// kestrova-convert are in messages/Messages.h, the game lookup's in
// gamefolders/LookupTexts.h. The tests spell them out on their own, so that a
// changed text shows up there.

#include "messages/Messages.h"

namespace kestrova {
namespace texts {

constexpr char kWizardTitle[] = "Kestrova Exporter";
constexpr char kErrorCaption[] = "Error";

// The FaceGen file page and the save file page.
constexpr char kEmptyEditBox[] = "You shouldn't leave the edit box empty.";
constexpr char kFaceGenFilter[] =
    "FaceGen files (*.fg)|*.fg|Oblivion save files (*.ess;*.kstrv_bak)|*.ess;*.kstrv_bak|All files (*.*)|*.*||";
// The FaceGen page, for a save game taken as the face: the label's start, then
// the player's name, kFaceSourceRace and the race.
constexpr char kFaceSourceStart[] = "The face of ";
constexpr char kFaceSourceRace[] = ", of the race ";
// ... when it cannot be taken: the start, then why.
constexpr char kFaceSaveDamaged[] = "The face cannot be taken from this save file, as it is damaged: ";
constexpr char kFaceSaveRaceNotFound[] =
    "The race of this save file's player cannot be found, so its face cannot be taken:\n";
constexpr char kSaveFileFilter[] = "Oblivion save files (*.ess)|*.ess||";

// The texture page.
constexpr char kTextureFilter[] = "JPEG files (*.jpg)|*.jpg||";
constexpr char kReplaceQuestionEnd[] = " already exists.\nDo you want to replace it?";  // after the file's name
constexpr char kReplaceCaption[] = "Confirm Save As";

// The race page: after the built-in races (core/races/BuiltInRaces.h), the custom race.
constexpr char kCustomRace[] = "Custom Race";
constexpr char kStartRace[] = "Imperial";
constexpr char kPluginFilter[] = "Oblivion plugin files (*.esp;*.esm)|*.esp;*.esm||";
constexpr char kEmptyCustomRaceName[] = "You haven't filled the custom race's name edit box!";
constexpr char kEmptyCustomRaceMod[] = "You haven't filled the custom race's mod edit box!";

// The save file page, when the save's player is of another race than the one
// the face is fitted to: the start, each race, the end; a race of a plugin is
// named with the file, "Kestrova Highlander (from Highlands.esp)".
constexpr char kRaceQuestionCaption[] = "Race confirmation";
constexpr char kRaceQuestionSaveRace[] =
    "The player of this save file is of another race than the one the face is being fitted to.\n"
    "The player's race: ";
constexpr char kRaceQuestionFaceRace[] = "\nThe face's race: ";
constexpr char kRaceQuestionEnd[] = "\nDo you wish to continue?";
constexpr char kRaceFromPlugin[] = "from ";  // before the file name of the plugin that defines a race

// The save file page, when the save's structure is not readable: the start,
// the save reader's reason, the end.
constexpr char kDamagedSaveCaption[] = "Damaged save file";
constexpr char kDamagedSaveStart[] = "This save file is damaged: ";
constexpr char kDamagedSaveEnd[] =
    ".\nThe face can only be found by the player's name alone, which may write it in the wrong place.\n"
    "Do you wish to write the face by the player's name alone?";
// The save page's preview of a damaged save, after the header's line.
constexpr char kDamagedSuffix[] = " (damaged)";

// The race page and the result page: followed by the file's path.
constexpr char kUnableToOpenFileColon[] = "Unable to open file: ";

// The result page.
constexpr char kConverted[] = "successfull.";
constexpr char kBackedUpAs[] = "been backed up as:\n";
constexpr char kNotBackedUp[] = "not been backed up.";

}  // namespace texts
}  // namespace kestrova
