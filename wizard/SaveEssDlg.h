#pragma once
// The save file page: the save game to convert.

#include "framework/Controls.h"
#include "wizard/BackNextPage.h"

namespace kestrova {

struct ConversionState;
class GameFolders;

class CSaveEssDlg : public CBackNextPage {
public:
    CSaveEssDlg(ConversionState& state, GameFolders& folders);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnKillActive() override;
    bool OnWizardNext() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void OnBrowse();

    ConversionState& m_state;
    GameFolders& m_folders;
    CEdit m_path;
};

}  // namespace kestrova
