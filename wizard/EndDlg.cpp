#include "wizard/EndDlg.h"

#include "core/conversion/Conversion.h"
#include "core/conversion/SaveFaceFit.h"
#include "core/conversion/SaveFile.h"
#include "core/files/FileError.h"
#include "core/files/RunFiles.h"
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

// The undo: a save game's backup taken as the face of that save game. The
// backup is then kept as it is, never rewritten, and the question not asked.
class KeepingTheFace : public BackupQuestions {
public:
    KeepingTheFace(BackupQuestions& asked, bool faceIsTheBackup) : m_asked(asked), m_faceIsTheBackup(faceIsTheBackup) {}
    bool RewriteBackup(const std::string& text, const std::string& caption) override {
        return !m_faceIsTheBackup && m_asked.RewriteBackup(text, caption);
    }
    bool GoOnWithoutBackup(const std::string& text, const std::string& caption) override {
        return m_asked.GoOnWithoutBackup(text, caption);
    }

private:
    BackupQuestions& m_asked;
    bool m_faceIsTheBackup;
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
    MessageBoxQuestions asked(*this);
    const RunFile face{RunFileRole::FaceFile, m_state.faceFilePath};
    const bool faceIsTheBackup = m_state.faceSave && FindSameFile(BackupPath(savePath), {face});
    KeepingTheFace questions(asked, faceIsTheBackup);
    std::vector<RunFile> runFiles = {{RunFileRole::RaceFile, m_state.raceFilePath}};
    if (!faceIsTheBackup) runFiles.push_back(face);
    for (const std::string& texture : m_state.texturePaths) runFiles.push_back({RunFileRole::Texture, texture});
    const std::vector<RunFile> gameFiles = InstalledGameFiles(m_folders);
    runFiles.insert(runFiles.end(), gameFiles.begin(), gameFiles.end());
    // A save game as the face is fitted to the target's race as a FaceGen face is.
    FittedSaveFace fitted{m_state.faceGenValues, m_state.shapeMode, m_state.toneMode};
    if (m_state.faceSave) {
        fitted = FitSaveFace(m_state.faceSave->block, m_state.faceSave->raceValues, m_state.raceValues,
                             m_state.shapeMode, m_state.toneMode);
    }
    const ConversionResult result =
        ConvertSaveGame(savePath, fitted.faceGenValues, m_state.raceValues, fitted.shapeMode, fitted.toneMode,
                        m_state.nameAlone, questions, runFiles);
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
