#include "wizard/OpenFgDlg.h"

#include "core/conversion/SaveFace.h"
#include "core/facegen/FaceGenExport.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/GameText.h"
#include "core/files/MyFile.h"
#include "core/plugins/FormId.h"
#include "core/races/BuiltInRaces.h"
#include "core/races/SaveRaceLookup.h"
#include "framework/FileDialog.h"
#include "framework/UiConstants.h"
#include "gamefolders/GameFolders.h"
#include "messages/SpecialFileTexts.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

namespace {

// Why the save's race was not loaded, in the words of the lookup.
std::string WhyNotLoaded(const SaveRaceLookup& lookup, std::uint32_t formId) {
    const std::string id = FormIdText(formId);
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

// "Argonian"; else the record's name, else its form ID.
std::string RaceName(std::uint32_t formId, const RaceRecord& record) {
    if (const BuiltInRace* builtIn = FindBuiltInRace(formId)) return builtIn->name;
    if (!record.name.empty()) return FromGameText(record.name);
    return FormIdText(formId);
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
    if (IsSaveGameFile(path)) {
        if (!ReadSaveAsFace(path)) return false;
        m_state.faceFilePath = path;
        Wizard().Extend(FaceGenReadResult::ReadWithoutTexture);
        return CPropertyPage::OnKillActive();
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
    m_state.faceSave.reset();
    m_source.SetWindowText("");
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
    CFileDialog dialog(true, nullptr, nullptr, ui::kFileHideReadOnly | ui::kFileOverwritePrompt, texts::kFaceGenFilter,
                       this);
    if (dialog.DoModal() == ui::kAnswerOk) m_path.SetWindowText(dialog.GetPathName());
}

bool COpenFgDlg::ReadSaveAsFace(const std::string& path) {
    CMyFile file;
    if (!file.Open(path, CMyFile::Mode::Read)) {
        MessageBox(UnableToOpenBoxText(texts::kUnableToOpenFile, path), texts::kErrorCaption, ui::kErrorOk);
        return false;
    }
    const SaveFaceReading reading = ReadSaveFace(file);
    file.Close();
    switch (reading.outcome) {
    case SaveFaceOutcome::NotASaveGame:
        MessageBox(texts::kNotAFaceGenFile, texts::kErrorCaption, ui::kErrorOk);
        return false;
    case SaveFaceOutcome::Damaged:
        MessageBox(texts::kFaceSaveDamaged + reading.problem + ".", texts::kErrorCaption, ui::kErrorOk);
        return false;
    case SaveFaceOutcome::FaceNotFound:
        MessageBox(texts::kFaceNotFound, texts::kErrorCaption, ui::kErrorOk);
        return false;
    case SaveFaceOutcome::Read:
        break;
    }
    const SaveFace& face = reading.face;
    if (!face.race) {
        MessageBox(texts::kFaceSaveRaceNotFound + std::string("the save game does not tell it."), texts::kErrorCaption,
                   ui::kErrorOk);
        return false;
    }
    std::string master;
    const RegistryLookupResult found = m_folders.GetMasterFilePath(master);
    if (found != RegistryLookupResult::Found) {
        MessageBox(texts::kFaceSaveRaceNotFound + m_folders.GameNotFoundMessage(found), texts::kErrorCaption,
                   ui::kErrorOk);
        return false;
    }
    const SaveRaceLookup lookup = LoadSaveRace(*face.race, master);
    if (lookup.outcome != SaveRaceOutcome::Loaded) {
        MessageBox(texts::kFaceSaveRaceNotFound + WhyNotLoaded(lookup, face.race->formId), texts::kErrorCaption,
                   ui::kErrorOk);
        return false;
    }
    m_state.faceSave = FaceSave{face.values, lookup.race.faceValues};
    m_state.faceGenValues = FaceGenFaceOf(face.values, lookup.race.faceValues);
    m_state.texture.Release();
    m_source.SetWindowText(texts::kFaceSourceStart + FromGameText(face.playerName) + texts::kFaceSourceRace +
                           RaceName(face.race->formId, lookup.race));
    return true;
}

CWizard& COpenFgDlg::Wizard() const { return *static_cast<CWizard*>(GetParentSheet()); }

}  // namespace kestrova
