#include "wizard/OpenFgDlg.h"

#include "core/facegen/FaceGenFile.h"
#include "core/files/GameText.h"
#include "core/plan/FaceStep.h"
#include "core/plugins/FormId.h"
#include "framework/FileDialog.h"
#include "framework/UiConstants.h"
#include "messages/SpecialFileTexts.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/InstalledGameFiles.h"
#include "wizard/Wizard.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

namespace {

// Why the save's race was not found, in the words of the lookup.
std::string WhyRaceNotFound(const RaceStep& race) {
    if (race.outcome == RaceStepOutcome::SaveRaceUnknown) return "the save game does not tell it.";
    if (race.outcome == RaceStepOutcome::NoMasterFile) return race.problem;
    const SaveRaceLookup& lookup = race.saveLookup;
    const std::string id = FormIdText(race.saveRace->formId);
    switch (lookup.outcome) {
    case SaveRaceOutcome::NoSuchPlugin:
        return "the race " + id + " is of no plugin of the save's list.";
    case SaveRaceOutcome::NotAFileName:
        return "the race " + id + " is of \"" + lookup.pluginName + "\", which is no file name: " + lookup.problem +
               ".";
    case SaveRaceOutcome::FileNotOpened:
        return "the race " + id + " is to be found in " + lookup.pluginPath + ", which does not open.";
    case SaveRaceOutcome::NotFound:
        return "the race " + id + " is not found in " + lookup.pluginPath + ".";
    case SaveRaceOutcome::Malformed:
        return "the race " + id + " cannot be read from " + lookup.pluginPath + ": " + lookup.problem + ".";
    case SaveRaceOutcome::Loaded:
        break;
    }
    return {};
}

}  // namespace

COpenFgDlg::COpenFgDlg(ConversionState& state, GameFolders& folders)
    : CPropertyPage(IDD_OPEN_FG), m_state(state), m_folders(folders) {}

void COpenFgDlg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_FACEGEN_PATH, m_path);
    DDX_Control(dx, IDC_FACE_SOURCE, m_source);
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
    const FaceStep step = PlanFace(m_state, path, [this] { return InstalledMaster(m_folders); });
    if (!Taken(step, path)) return false;
    m_source.SetWindowText(step.isSaveGame ? texts::kFaceSourceStart + FromGameText(step.save.playerName) +
                                                 texts::kFaceSourceRace + step.race.name
                                           : "");
    // The pages that follow exist only now, and the sheet moves on by the list
    // as this check leaves it.
    Wizard().Extend(m_state.hasTexture ? FaceGenReadResult::ReadWithTexture : FaceGenReadResult::ReadWithoutTexture);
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
    CFileDialog dialog(true, nullptr, nullptr, ui::kFileHideReadOnly | ui::kFileOverwritePrompt, texts::kFaceGenFilter,
                       this);
    if (dialog.DoModal() == ui::kAnswerOk) m_path.SetWindowText(dialog.GetPathName());
}

bool COpenFgDlg::Taken(const FaceStep& step, const std::string& path) {
    std::string message;
    switch (step.outcome) {
    case FaceStepOutcome::Planned:
        return true;
    case FaceStepOutcome::CannotOpen:
        message = UnableToOpenBoxText(texts::kUnableToOpenFile, path);
        break;
    case FaceStepOutcome::NotAFaceFile:
        message = texts::kNotAFaceGenFile;
        break;
    case FaceStepOutcome::SaveDamaged:
        message = texts::kFaceSaveDamaged + step.problem + ".";
        break;
    case FaceStepOutcome::FaceNotFound:
        message = texts::kFaceNotFound;
        break;
    case FaceStepOutcome::RaceNotPlanned:
        message = texts::kFaceSaveRaceNotFound + WhyRaceNotFound(step.race);
        break;
    }
    MessageBox(message, texts::kErrorCaption, ui::kErrorOk);
    return false;
}

CWizard& COpenFgDlg::Wizard() const { return *static_cast<CWizard*>(GetParentSheet()); }

}  // namespace kestrova
