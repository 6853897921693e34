#pragma once
// Undoing a conversion: the backup's face block put back into the save game,
// and nothing else of it changed, so that play saved over the file since the
// conversion is kept. Both face blocks are found by the structure of their
// files; a file whose structure is not readable is never written by a guess.

#include <string>

namespace kestrova {

enum class RestoreOutcome {
    Restored,      // the backup's face block is written into the save game
    CannotOpen,    // the save game does not open; nothing was done
    NotASaveGame,  // the save game is none; nothing was done
    NoBackup,      // no backup lies beside it, or it does not open; nothing was written
    Damaged,       // the save game's or the backup's structure is not readable, or holds no
                   // face block, or the backup is no save game; nothing was written
    OtherPlayer,   // the backup is of another player (another name); nothing was written
    FileFailed,    // a read, write or status change failed; the old block was put back as far as possible
};

struct RestoreResult {
    RestoreOutcome outcome = RestoreOutcome::CannotOpen;
    // With Restored: whether the save game is now the backup byte for byte;
    // then it has the backup's times and attributes, else its own of before.
    bool sameAsBackup = false;
    std::string backupPath;
    // The file a refusal or failure concerns, and why (with Damaged the save
    // reader's sentence; with FileFailed the system's reason).
    std::string file;
    std::string problem;
    // The players' names as the headers hold them, in the game's code page;
    // with OtherPlayer they differ.
    std::string savePlayer;
    std::string backupPlayer;
};

// The backup is the save path followed by ".kstrv_bak". Both files are opened
// and closed within the call.
RestoreResult RestoreFaceFromBackup(const std::string& savePath);

}  // namespace kestrova
