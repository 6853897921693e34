#pragma once
// The converter's exit codes, one per kind of outcome; the help text and the
// README list them.

namespace kestrova {

enum class ExitCode {
    Done = 0,             // converted, or a dry run found everything in order
    Unexpected = 1,       // a failure the program does not foresee (out of memory)
    Usage = 2,            // options missing, unknown or contradictory; an output onto another file
                          // of the run or of the game, or onto an existing texture without --replace
    FaceFile = 3,         // the face file does not open or is not one
    Race = 4,             // no game folder, the plugin does not open or lacks the race
    SaveGame = 5,         // the save game does not open or is not one
    FaceNotFound = 6,     // the player's face block is not in the save game
    BackupRefused = 7,    // no backup could be made and --without-backup was not given
    FileError = 8,        // a read or write failed on a file that did open
    RaceMismatch = 9,     // the save's player is of another race, and --any-race was not given
    RestoreRefused = 10,  // --restore: no backup, another player's, or a structure not readable
};

}  // namespace kestrova
