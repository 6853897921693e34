#include "wizard/EndDlg.h"

#include "core/conversion/Conversion.h"
#include "core/conversion/SaveFile.h"
#include "core/files/FileError.h"
#include "core/files/RunFiles.h"
#include "core/plan/PlanExecution.h"
#include "core/plan/SaveStep.h"
#include "framework/PropertySheet.h"
#include "framework/UiConstants.h"
#include "messages/RunFileTexts.h"
#include "messages/SpecialFileTexts.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/InstalledGameFiles.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

namespace {

// Both backup questions as message boxes over the page, Yes and No.
class MessageBoxQuestions : public BackupQuestions {
public:
    explicit MessageBoxQuestions(CPropertyPage& page) : m_page(page) {}
    bool RewriteBackup(const std::string& text, const std::string& caption) override { return Ask(text, caption); }
    bool GoOnWithoutBackup(const std::string& text, const std::string& caption) override { return Ask(text, caption); }

private:
    bool Ask(const std::string& text, const std::string& caption) {
        return m_page.MessageBox(text, caption, ui::kQuestionYesNo) == ui::kAnswerYes;
    }
    CPropertyPage& m_page;
};

}  // namespace

CEndDlg::CEndDlg(ConversionState& state, GameFolders& folders)
    : CPropertyPage(IDD_END), m_state(state), m_folders(folders) {}

void CEndDlg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_RESULT_TEXT, m_resultText);
    DDX_Control(dx, IDC_BACKUP_TEXT, m_backupText);
    DDX_Control(dx, IDC_BACKUP_NAME, m_backupName);
}

// A file error is raised again for the sheet, which reports it and counts the
// activation as refused; the conversion has closed the save game by then.
bool CEndDlg::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetParentSheet()->SetWizardButtons(ui::kWizardFinish);

    const std::string& savePath = m_state.saveFilePath;
    MessageBoxQuestions questions(*this);
    // The save game is opened and read once, here, and held to the conversion's
    // end. What its face block's search meets, the conversion meets again once
    // the backup is made, and tells.
    SaveStep save = PlanSave(m_state);
    if (!save.save.IsOpen() && save.outcome == SaveStepOutcome::FileFailed) {
        throw FileError(save.failedFile, save.failureReason);
    }
    const ConversionResult result = CarryOutPlan(m_state, save, questions, InstalledGameFiles(m_folders));
    if (result.backup) ShowBackup(*result.backup);

    switch (result.outcome) {
    case ConversionOutcome::Converted:
        m_resultText.SetWindowText(texts::kConverted);
        return true;
    case ConversionOutcome::CannotOpen:
        MessageBox(UnableToOpenBoxText(texts::kUnableToOpenFileColon + savePath, savePath), texts::kErrorCaption,
                   ui::kErrorOk);
        return false;
    case ConversionOutcome::Abandoned:
        return false;
    case ConversionOutcome::FaceNotFound:
        MessageBox(texts::kFaceNotFound, texts::kErrorCaption, ui::kErrorOk);
        return false;
    case ConversionOutcome::FileFailed:
        throw FileError(result.failedFile, result.failureReason);
    case ConversionOutcome::BackupIsInput:
        MessageBox(BackupPath(savePath) + "\n" + SameFileText(RunFileRole::Backup, *result.backupTarget) + "\n" +
                       texts::kSaveFileNotChanged,
                   texts::kErrorCaption, ui::kErrorOk);
        return false;
    case ConversionOutcome::SaveDamaged:
        // The save page asked already; the file was damaged since.
        MessageBox(texts::kDamagedSaveStart + result.structureProblem + ".\n" + texts::kSaveFileNotChanged,
                   texts::kErrorCaption, ui::kErrorOk);
        return false;
    }
    return false;
}

void CEndDlg::ShowBackup(const BackupResult& backup) {
    switch (backup.outcome) {
    case BackupResult::Made:
        m_backupText.SetWindowText(texts::kBackedUpAs);
        m_backupName.SetWindowText(backup.backupName);
        break;
    case BackupResult::NotMade:
        // An earlier activation may have named the backup of another save game.
        m_backupText.SetWindowText(texts::kNotBackedUp);
        m_backupName.SetWindowText("");
        break;
    case BackupResult::Abandon:
        break;
    }
}

bool CEndDlg::OnKillActive() {
    m_state.texture.Release();
    return CPropertyPage::OnKillActive();
}

}  // namespace kestrova
