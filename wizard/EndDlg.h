#pragma once
// The result page: entering it backs the save game up and writes the face.

#include "framework/Controls.h"
#include "framework/PropertyPage.h"

namespace kestrova {

struct BackupResult;
struct ConversionState;
class GameFolders;

class CEndDlg : public CPropertyPage {
public:
    // folders: where the game's files are, none of which the backup may replace.
    CEndDlg(ConversionState& state, GameFolders& folders);

    // Runs the conversion; refuses the activation when it does not complete.
    bool OnSetActive() override;
    // Releases the texture read from the face file.
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange* dx) override;

private:
    // Completes the sentence about the backup with what the backup step gave.
    void ShowBackup(const BackupResult& backup);

    ConversionState& m_state;
    GameFolders& m_folders;
    CStatic m_resultText;
    CStatic m_backupText;
    CStatic m_backupName;
};

}  // namespace kestrova
