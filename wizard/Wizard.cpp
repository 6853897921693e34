#include "wizard/Wizard.h"

#include "framework/UiConstants.h"
#include "gamefolders/GameFolders.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

CWizard::CWizard(ConversionState& state, GameFolders& folders)
    : CPropertySheet(texts::kWizardTitle, 0),
      m_openFgDlg(state, folders),
      m_exportJpgDlg(state, folders),
      m_selectRaceDlg(state, folders),
      m_settingsDlg(state),
      m_saveEssDlg(state, folders),
      m_endDlg(state, folders) {
    m_icon = IDI_KESTROVA;

    m_pshFlags &= ~ui::kSheetHasHelp;
    m_openFgDlg.m_pspFlags &= ~ui::kPageHasHelp;
    m_exportJpgDlg.m_pspFlags &= ~ui::kPageHasHelp;
    m_selectRaceDlg.m_pspFlags &= ~ui::kPageHasHelp;
    m_settingsDlg.m_pspFlags &= ~ui::kPageHasHelp;
    m_saveEssDlg.m_pspFlags &= ~ui::kPageHasHelp;
    m_endDlg.m_pspFlags &= ~ui::kPageHasHelp;

    SetWizardMode();
    AddPage(&m_openFgDlg);
}

// The lists that occur hold 1, 5 or 6 pages; each leaves the FaceGen page alone.
void CWizard::Trim() {
    if (GetPageCount() >= 4) {
        RemovePage(&m_endDlg);
        RemovePage(&m_saveEssDlg);
        RemovePage(&m_settingsDlg);
        RemovePage(&m_selectRaceDlg);
    }
    if (GetPageCount() == 2) RemovePage(&m_exportJpgDlg);
}

void CWizard::Extend(FaceGenReadResult result) {
    if (result == FaceGenReadResult::ReadWithTexture) AddPage(&m_exportJpgDlg);
    AddPage(&m_selectRaceDlg);
    AddPage(&m_settingsDlg);
    AddPage(&m_saveEssDlg);
    AddPage(&m_endDlg);
}

void CWizard::PreSubclassWindow() {
    ModifyStyle(ui::kStyleMinimizeBox);
    CPropertySheet::PreSubclassWindow();
}

bool CWizard::OnInitDialog() {
    CPropertySheet::OnInitDialog();
    SetIcon(m_icon, true);
    SetIcon(m_icon, false);
    return true;
}

}  // namespace kestrova
