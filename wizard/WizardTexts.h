#pragma once
// The wizard's own texts: its title, the file dialogs' filters, the messages of
// its pages and the result page's texts. The tests spell them out on their own,
// so that a changed text shows up there.

namespace kestrova {
namespace texts {

constexpr char kWizardTitle[] = "Kestrova Exporter";
constexpr char kErrorCaption[] = "Error";

// The FaceGen file page and the save file page.
constexpr char kEmptyEditBox[] = "You shouldn't leave the edit box empty.";
constexpr char kUnableToOpenFile[] = "Unable to open file.";
constexpr char kNotAFaceGenFile[] = "This is not a valid FaceGen file.";
constexpr char kNotASaveFile[] = "This is not an Oblivion save file.";
constexpr char kFaceGenFilter[] = "FaceGen files (*.fg)|*.fg||";
constexpr char kSaveFileFilter[] = "Oblivion save files (*.ess)|*.ess||";

// The texture page.
constexpr char kTextureFilter[] = "JPEG files (*.jpg)|*.jpg||";
constexpr char kTextureNotWritten[] = "Unable to open file";
constexpr char kReplaceQuestionEnd[] = " already exists.\nDo you want to replace it?";  // after the file's name
constexpr char kReplaceCaption[] = "Confirm Save As";

// The race page: after the built-in races (core/BuiltInRaces.h), the custom race.
constexpr char kCustomRace[] = "Custom Race";
constexpr char kStartRace[] = "Imperial";
constexpr char kPluginFilter[] = "Oblivion plugin files (*.esp;*.esm)|*.esp;*.esm||";
constexpr char kEmptyCustomRaceName[] = "You haven't filled the custom race's name edit box!";
constexpr char kEmptyCustomRaceMod[] = "You haven't filled the custom race's mod edit box!";
constexpr char kRaceNotFound[] = "The selected race is not found in this file!";
// The game's files hold names in their own code page, which lacks a character of the name.
constexpr char kNameOutsideGameCodePage[] = "The race's name contains a character that the game's files cannot hold!";
constexpr char kGameKeyNotOpened[] =
    "It seems that Oblivion is not installed on your computer or the "
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion registry key is not accessible.";
constexpr char kGameValueNotRead[] =
    "It seems that Oblivion is not installed on your computer or the "
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bethesda Softworks\\Oblivion\\Installed Path registry value "
    "is not accessible.";
// On Linux, where there is no registry: followed by the places searched, one per line.
constexpr char kGameNotFoundOnLinux[] =
    "It seems that Oblivion is not installed on your computer: no installed game was found in any of these "
    "places:";

// The race page and the result page: followed by the file's path.
constexpr char kUnableToOpenFileColon[] = "Unable to open file: ";

// The result page.
constexpr char kFaceNotFound[] = "The necessary data was not found in this file.";
constexpr char kConverted[] = "successfull.";
constexpr char kBackedUpAs[] = "been backed up as:\n";
constexpr char kNotBackedUp[] = "not been backed up.";

}  // namespace texts
}  // namespace kestrova
