#include "wizard/SaveEssDlg.h"

#include <optional>
#include <string>

#include "core/files/FileError.h"
#include "core/plan/SaveStep.h"
#include "framework/FileDialog.h"
#include "framework/UiConstants.h"
#include "gamefolders/GameFolders.h"
#include "messages/SpecialFileTexts.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/RaceQuestion.h"
#include "wizard/SavePreview.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

CSaveEssDlg::CSaveEssDlg(ConversionState& state, GameFolders& folders)
    : CBackNextPage(IDD_SAVE_ESS), m_state(state), m_folders(folders) {}

void CSaveEssDlg::DoDataExchange(CDataExchange* dx) {
    CBackNextPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_SAVE_PATH, m_path);
    DDX_Control(dx, IDC_SAVE_SUMMARY, m_summary);
    DDX_Control(dx, IDC_SAVE_SCREENSHOT, m_screenshot);
}

bool CSaveEssDlg::OnCommand(int id, int notifyCode) {
    if (id == IDC_BROWSE && notifyCode == ui::kButtonClicked) {
        OnBrowse();
        return true;
    }
    // Typed, pasted or set by Browse.
    if (id == IDC_SAVE_PATH && notifyCode == ui::kEditChange) {
        ShowPreview();
        return true;
    }
    return CBackNextPage::OnCommand(id, notifyCode);
}

void CSaveEssDlg::ShowPreview() {
    const std::optional<SaveGameHeader> header = ReadSavePreview(m_path.GetWindowText());
    if (!header) {
        m_summary.SetWindowText("");
        m_screenshot.ClearImage();
        return;
    }
    const bool damaged = ReadSaveDamage(m_path.GetWindowText()).has_value();
    m_summary.SetWindowText(SaveSummary(*header) + (damaged ? texts::kDamagedSuffix : ""));
    const SaveGameScreenshot& screenshot = header->screenshot;
    m_screenshot.SetImage(
        RgbImage{static_cast<int>(screenshot.width), static_cast<int>(screenshot.height), screenshot.rgb});
}

void CSaveEssDlg::OnBrowse() {
    CFileDialog dialog(true, nullptr, nullptr, ui::kFileHideReadOnly | ui::kFileOverwritePrompt, texts::kSaveFileFilter,
                       this);
    std::string folder;
    if (m_folders.GetSaveFolder(folder) == RegistryLookupResult::Found) dialog.SetInitialFolder(folder);
    if (dialog.DoModal() == ui::kAnswerOk) m_path.SetWindowText(dialog.GetPathName());
}

// The path is stored before any test, so it follows the edit even when the
// page stays. The save game is opened and read once, as the conversion will
// open and read it, and let go again: the questions of Next come from that reading.
bool CSaveEssDlg::OnKillActive() {
    m_state.saveFilePath = m_path.GetWindowText();
    m_checked.reset();
    if (m_state.saveFilePath.empty()) {
        MessageBox(texts::kEmptyEditBox, texts::kErrorCaption, ui::kErrorOk);
        return false;
    }
    // The name-alone search is the user's answer on Next; until then the
    // save's damage is only told.
    m_state.nameAlone = NameAloneSearch::Refused;
    SaveStep step = PlanSave(m_state);
    step.save.file.reset();
    switch (step.outcome) {
    case SaveStepOutcome::CannotOpen:
        MessageBox(UnableToOpenBoxText(texts::kUnableToOpenFile, m_state.saveFilePath), texts::kErrorCaption,
                   ui::kErrorOk);
        return false;
    case SaveStepOutcome::NotSaveGame:
        MessageBox(texts::kNotASaveFile, texts::kErrorCaption, ui::kErrorOk);
        return false;
    case SaveStepOutcome::FileFailed:
        throw FileError(step.failedFile, step.failureReason);
    default:
        break;
    }
    m_checked = std::move(step.save.reading);
    return CBackNextPage::OnKillActive();
}

// Only on the way to the conversion, once the save game has passed its checks:
// whether to write the face of a damaged save by the player's name alone, then
// whether to fit it to a player of another race. No, the default, stays.
bool CSaveEssDlg::OnWizardNext() {
    if (!m_checked) return false;
    const SaveGameReading& reading = *m_checked;
    if (!reading.structure) {
        if (!Asked(texts::kDamagedSaveStart + reading.problem + texts::kDamagedSaveEnd, texts::kDamagedSaveCaption)) {
            return false;
        }
        m_state.nameAlone = NameAloneSearch::Allowed;
    }
    const std::optional<std::string> question = RaceQuestion(m_state, SaveRaceOf(reading), m_folders);
    return !question || Asked(*question, texts::kRaceQuestionCaption);
}

bool CSaveEssDlg::Asked(const std::string& question, const std::string& caption) {
    return MessageBox(question, caption, ui::kQuestionYesNo | ui::kDefaultSecondButton) == ui::kAnswerYes;
}

}  // namespace kestrova
