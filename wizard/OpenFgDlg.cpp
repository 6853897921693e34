#include "wizard/OpenFgDlg.h"

#include "core/FaceGenFile.h"
#include "framework/FileDialog.h"
#include "framework/UiConstants.h"
#include "messages/SpecialFileTexts.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

COpenFgDlg::COpenFgDlg(ConversionState& state) : CPropertyPage(IDD_OPEN_FG), m_state(state) {}

void COpenFgDlg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_FACEGEN_PATH, m_path);
}

bool COpenFgDlg::OnSetActive() {
    CPropertyPage::OnSetActive();
    Wizard().Trim();
    Wizard().SetWizardButtons(ui::kWizardNext);
    return true;
}

bool COpenFgDlg::OnKillActive() {
    const std::string path = m_path.GetWindowText();
    if (path.empty()) {
        MessageBox(texts::kEmptyEditBox, texts::kErrorCaption, ui::kErrorOk);
        return false;
    }
    const FaceGenReadResult result = ReadFaceGenFile(path, m_state);
    switch (result) {
    case FaceGenReadResult::OpenFailed:
        MessageBox(UnableToOpenBoxText(texts::kUnableToOpenFile, path), texts::kErrorCaption, ui::kErrorOk);
        return false;
    case FaceGenReadResult::Malformed:
        MessageBox(texts::kNotAFaceGenFile, texts::kErrorCaption, ui::kErrorOk);
        return false;
    case FaceGenReadResult::ReadWithoutTexture:
    case FaceGenReadResult::ReadWithTexture:
        break;
    }
    m_state.faceFilePath = path;
    // The pages that follow exist only now, and the sheet moves on by the list
    // as this check leaves it.
    Wizard().Extend(result);
    return CPropertyPage::OnKillActive();
}

bool COpenFgDlg::OnCommand(int id, int notifyCode) {
    if (id == IDC_BROWSE_FACEGEN && notifyCode == ui::kButtonClicked) {
        OnBrowse();
        return true;
    }
    return CPropertyPage::OnCommand(id, notifyCode);
}

void COpenFgDlg::OnBrowse() {
    CFileDialog dialog(true, nullptr, nullptr, ui::kFileHideReadOnly | ui::kFileOverwritePrompt,
                       texts::kFaceGenFilter, this);
    if (dialog.DoModal() == ui::kAnswerOk) m_path.SetWindowText(dialog.GetPathName());
}

CWizard& COpenFgDlg::Wizard() const { return *static_cast<CWizard*>(GetParentSheet()); }

}  // namespace kestrova
