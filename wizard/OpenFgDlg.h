#pragma once
// The FaceGen file page: the first page, and the only one always shown. It
// takes a FaceGen file or a save game, known by its content: then the face is
// its player's face block plus the own values of its player's race, from the
// installed game, and the page names that player and race.

#include <string>

#include "framework/Controls.h"
#include "framework/PropertyPage.h"

namespace kestrova {

struct ConversionState;
struct FaceStep;
class CWizard;
class GameFolders;

class COpenFgDlg : public CPropertyPage {
public:
    COpenFgDlg(ConversionState& state, GameFolders& folders);

    void DoDataExchange(CDataExchange* dx) override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    bool OnCommand(int id, int notifyCode) override;

private:
    void OnBrowse();
    // Whether the face step planned the face; otherwise its message is shown.
    bool Taken(const FaceStep& step, const std::string& path);
    CWizard& Wizard() const;

    ConversionState& m_state;
    GameFolders& m_folders;
    CEdit m_path;
    CStatic m_source;
};

}  // namespace kestrova
