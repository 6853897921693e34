#include "wizard/ExportJpgDlg.h"

#include <algorithm>

#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/FileSystem.h"
#include "core/files/RunFiles.h"
#include "framework/FileDialog.h"
#include "framework/UiConstants.h"
#include "messages/RunFileTexts.h"
#include "messages/SpecialFileTexts.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/InstalledGameFiles.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

CExportJpgDlg::CExportJpgDlg(ConversionState& state, GameFolders& folders)
    : CBackNextPage(IDD_EXPORT_JPG), m_state(state), m_folders(folders) {}

bool CExportJpgDlg::OnCommand(int id, int notifyCode) {
    if (id == IDC_EXPORT_TEXTURE && notifyCode == ui::kButtonClicked) {
        OnExport();
        return true;
    }
    return CBackNextPage::OnCommand(id, notifyCode);
}

void CExportJpgDlg::OnExport() {
    CFileDialog dialog(false, nullptr, nullptr, ui::kFileHideReadOnly | ui::kFileOverwritePrompt, texts::kTextureFilter,
                       this);
    if (dialog.DoModal() != ui::kAnswerOk) return;
    const std::string& chosen = dialog.GetPathName();

    // The texture may replace none of the files the run reads, nor the backup
    // it will write, nor a file of the game, whatever name or link leads there.
    // The save is not chosen yet on a first pass, so every plugin of the game's
    // data folder counts.
    const std::string written = TextureFileName(chosen);
    std::vector<RunFile> runFiles = {
        {RunFileRole::FaceFile, m_state.faceFilePath},
        {RunFileRole::RaceFile, m_state.raceFilePath},
        {RunFileRole::SaveGame, m_state.saveFilePath},
        {RunFileRole::Backup, m_state.saveFilePath.empty() ? "" : BackupPath(m_state.saveFilePath)}};
    const std::vector<RunFile> gameFiles = InstalledGameFiles(m_folders);
    runFiles.insert(runFiles.end(), gameFiles.begin(), gameFiles.end());
    if (const std::optional<RunFile> same = FindSameFile(written, runFiles)) {
        MessageBox(written + "\n" + SameFileText(RunFileRole::Texture, *same) + "\n" + texts::kChooseAnotherName,
                   texts::kErrorCaption, ui::kErrorOk);
        return;
    }

    // The dialog asked about the name as chosen; a ".jpg" appended to it names
    // another file, which must not be replaced without asking too.
    if (written != chosen && FileExists(written) &&
        MessageBox(written + texts::kReplaceQuestionEnd, texts::kReplaceCaption, ui::kQuestionYesNo) != ui::kAnswerYes)
        return;

    if (!WriteRawTexture(chosen, m_state.texture)) {
        MessageBox(UnableToOpenBoxText(texts::kTextureNotWritten, written), texts::kErrorCaption, ui::kErrorOk);
        return;
    }
    std::vector<std::string>& textures = m_state.texturePaths;
    if (std::find(textures.begin(), textures.end(), written) == textures.end()) textures.push_back(written);
}

}  // namespace kestrova
