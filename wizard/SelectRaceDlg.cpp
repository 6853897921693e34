#include "wizard/SelectRaceDlg.h"

#include "core/plan/RaceStep.h"
#include "core/races/BuiltInRaces.h"
#include "framework/FileDialog.h"
#include "framework/UiConstants.h"
#include "gamefolders/GameFolders.h"
#include "messages/SpecialFileTexts.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/InstalledGameFiles.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

namespace {

// The first count characters of a UTF-8 text; a character is never cut in two.
std::string FirstCharacters(const std::string& text, std::size_t count) {
    std::size_t end = 0;
    std::size_t characters = 0;
    for (; end < text.size(); ++end) {
        // Each character begins with a byte that does not continue another.
        const bool begins = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (begins && characters == count) break;
        if (begins) ++characters;
    }
    return text.substr(0, end);
}

// A problem's words as a sentence of their own.
std::string Capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

CSelectRaceDlg::CSelectRaceDlg(ConversionState& state, GameFolders& folders)
    : CBackNextPage(IDD_SELECT_RACE), m_state(state), m_folders(folders) {}

void CSelectRaceDlg::DoDataExchange(CDataExchange* dx) {
    CBackNextPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_RACE_LIST, m_raceList);
    DDX_Control(dx, IDC_CUSTOM_RACE_NAME_LABEL, m_customRaceNameLabel);
    DDX_Control(dx, IDC_CUSTOM_RACE_MOD_LABEL, m_customRaceModLabel);
    DDX_Control(dx, IDC_CUSTOM_RACE_NAME, m_customRaceName);
    DDX_Control(dx, IDC_CUSTOM_RACE_MOD, m_customRaceMod);
    DDX_Control(dx, IDC_BROWSE, m_browsePlugin);
}

bool CSelectRaceDlg::OnInitDialog() {
    CBackNextPage::OnInitDialog();
    for (const BuiltInRace& race : kBuiltInRaces) m_raceList.AddString(race.name);
    m_raceList.AddString(texts::kCustomRace);
    // Selecting by program raises no selection change: the custom race's
    // controls stay disabled.
    m_raceList.SelectString(-1, texts::kStartRace);
    return true;
}

bool CSelectRaceDlg::OnCommand(int id, int notifyCode) {
    if (id == IDC_RACE_LIST && notifyCode == ui::kComboSelChange) {
        OnSelChangeRace();
        return true;
    }
    if (id == IDC_BROWSE && notifyCode == ui::kButtonClicked) {
        OnBrowsePlugin();
        return true;
    }
    return CBackNextPage::OnCommand(id, notifyCode);
}

// The last item, "Custom Race", is the custom race; no selection is a built-in one.
bool CSelectRaceDlg::IsCustomRaceChosen() const { return m_raceList.GetCurSel() + 1 == m_raceList.GetCount(); }

void CSelectRaceDlg::OnSelChangeRace() {
    const bool custom = IsCustomRaceChosen();
    m_customRaceNameLabel.EnableWindow(custom);
    m_customRaceModLabel.EnableWindow(custom);
    m_customRaceName.EnableWindow(custom);
    m_customRaceMod.EnableWindow(custom);
    m_browsePlugin.EnableWindow(custom);
}

void CSelectRaceDlg::OnBrowsePlugin() {
    CFileDialog dialog(true, nullptr, nullptr, ui::kFileHideReadOnly | ui::kFileOverwritePrompt, texts::kPluginFilter,
                       this);
    std::string folder;
    if (m_folders.GetPluginFolder(folder) == RegistryLookupResult::Found) dialog.SetInitialFolder(folder);
    if (dialog.DoModal() == ui::kAnswerOk) m_customRaceMod.SetWindowText(dialog.GetPathName());
}

bool CSelectRaceDlg::OnKillActive() {
    if (IsCustomRaceChosen()) {
        if (m_customRaceName.GetWindowText().empty()) {
            MessageBox(texts::kEmptyCustomRaceName, texts::kErrorCaption, ui::kErrorOk);
            return false;
        }
        if (m_customRaceMod.GetWindowText().empty()) {
            MessageBox(texts::kEmptyCustomRaceMod, texts::kErrorCaption, ui::kErrorOk);
            return false;
        }
    }

    const bool custom = IsCustomRaceChosen();
    const std::string name =
        FirstCharacters(custom ? m_customRaceName.GetWindowText() : m_raceList.GetWindowText(), kMaxRaceNameLength);
    const RaceChoice choice = custom ? RaceChoice{RaceChoice::Kind::Custom, name, m_customRaceMod.GetWindowText()}
                                     : RaceChoice{RaceChoice::Kind::MasterNamed, name, {}};
    const RaceStep step = PlanRace(m_state, choice, custom ? MasterLocation{} : InstalledMaster(m_folders));
    std::string message;
    switch (step.outcome) {
    case RaceStepOutcome::Planned:
        return CBackNextPage::OnKillActive();
    case RaceStepOutcome::NoMasterFile:
        message = step.problem;
        break;
    case RaceStepOutcome::NotInCodePage:
        message = texts::kNameOutsideGameCodePage;
        break;
    case RaceStepOutcome::FileNotOpened:
        message = UnableToOpenBoxText(texts::kUnableToOpenFileColon + step.file, step.file);
        break;
    case RaceStepOutcome::NotAPlugin:
        message = texts::kNotAPluginFile;
        break;
    case RaceStepOutcome::RaceRefused:
        message = std::string(texts::kRaceNotReadable) + "\n\n" + Capitalised(step.problem) + ".";
        break;
    default:
        message = texts::kRaceNotFound;
        break;
    }
    MessageBox(message, texts::kErrorCaption, ui::kErrorOk);
    return false;
}

}  // namespace kestrova
