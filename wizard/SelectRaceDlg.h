#pragma once
// The race page: a built-in race, searched in the game's master file, or a
// custom race searched in the user's plugin.

#include <string>

#include "framework/Controls.h"
#include "wizard/BackNextPage.h"

namespace kestrova {

struct ConversionState;
class GameFolders;

class CSelectRaceDlg : public CBackNextPage {
public:
    CSelectRaceDlg(ConversionState& state, GameFolders& folders);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnInitDialog() override;
    bool OnKillActive() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void OnSelChangeRace();
    void OnBrowsePlugin();
    bool IsCustomRaceChosen() const;

    ConversionState& m_state;
    GameFolders& m_folders;
    CComboBox m_raceList;
    CStatic m_customRaceNameLabel;
    CStatic m_customRaceModLabel;
    CEdit m_customRaceName;
    CEdit m_customRaceMod;
    CButton m_browsePlugin;
};

}  // namespace kestrova
