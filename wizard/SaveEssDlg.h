#pragma once
// The save file page: the save game to convert, and what it holds (its
// player, level, location, time and screenshot) as soon as the edit names it.

#include <optional>
#include <string>

#include "core/savegame/SaveGameReader.h"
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
    // Shows what the save game the edit names holds, or nothing when it names none.
    void ShowPreview();
    // True when the user answers Yes to the question; No is the default button.
    bool Asked(const std::string& question, const std::string& caption);

    ConversionState& m_state;
    GameFolders& m_folders;
    CEdit m_path;
    CStatic m_summary;
    CPicture m_screenshot;
    // The save game as the last leave check read it, for the questions of Next.
    std::optional<SaveGameReading> m_checked;
};

}  // namespace kestrova
