#pragma once
// The texts that both front ends show, the wizard in its message boxes and
// kestrova-convert on its report line: what went wrong with the face file, the
// plugin, the race and the save game. The tests
// spell them out on their own, so that a changed text shows up there.

namespace kestrova {
namespace texts {

// Any of the files that does not open.
constexpr char kUnableToOpenFile[] = "Unable to open file.";

// The face file and the save game.
constexpr char kNotAFaceGenFile[] = "This is not a valid FaceGen file.";
constexpr char kNotASaveFile[] = "This is not an Oblivion save file.";

// The texture's file, when it cannot be written.
constexpr char kTextureNotWritten[] = "Unable to open file";

// The plugin of the races, when it does not begin with a plugin's header record.
constexpr char kNotAPluginFile[] = "This is not a plugin file";

// The races (their names: core/races/BuiltInRaces.h).
constexpr char kRaceNotFound[] = "The selected race is not found in this file!";
// The race's record lacks a face subrecord or holds one of another size, or
// the races' records break the plugin's layout.
constexpr char kRaceNotReadable[] = "The selected race's record cannot be read from this file!";
// The game's files hold names in their own code page, which lacks a character of the name.
constexpr char kNameOutsideGameCodePage[] = "The race's name contains a character that the game's files cannot hold!";

// The save game without the player's face block.
constexpr char kFaceNotFound[] = "The necessary data was not found in this file.";

}  // namespace texts
}  // namespace kestrova
