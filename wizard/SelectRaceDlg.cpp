#include "wizard/SelectRaceDlg.h"

#include "core/files/GameText.h"
#include "core/races/BuiltInRaceLookup.h"
#include "core/races/BuiltInRaces.h"
#include "core/races/CustomRaceIdentity.h"
#include "core/races/RaceLookup.h"
#include "framework/FileDialog.h"
#include "framework/UiConstants.h"
#include "gamefolders/GameFolders.h"
#include "messages/SpecialFileTexts.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"
#include "wizard/WizardTexts.h"

namespace kestrova {

namespace {

// The race lookup takes names of at most this many characters.
constexpr std::size_t kMaxRaceNameLength = 254;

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

// The race as the game knows it: a built-in race by its form ID, whatever the
// master file calls it; any other by the record in which its name was found.
std::optional<ChosenRace> IdentityOf(bool custom, const std::string& name, const std::string& path,
                                     const std::string& gameName) {
    if (!custom) {
        if (const BuiltInRace* race = FindBuiltInRace(name)) return ChosenRace{race->formId, {}, {}};
    }
    return IdentifyCustomRace(path, gameName);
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

    std::string path;
    if (!PluginPath(path)) return false;

    const std::string name = FirstCharacters(
        IsCustomRaceChosen() ? m_customRaceName.GetWindowText() : m_raceList.GetWindowText(), kMaxRaceNameLength);
    // The game's files hold the name in their own code page; a name that does
    // not fit it cannot be there, and is not searched for in another spelling.
    std::string gameName;
    if (!ToGameText(name, gameName)) {
        MessageBox(texts::kNameOutsideGameCodePage, texts::kErrorCaption, ui::kErrorOk);
        return false;
    }

    // A built-in race that the master file does not hold by its name is taken by its form ID.
    RaceLookupResult result;
    std::string problem;
    if (IsCustomRaceChosen()) {
        const NamedRaceLookup lookup = LoadNamedRace(path, gameName, m_state.raceValues);
        m_state.raceValues = lookup.raceValues;
        result = lookup.result;
        problem = lookup.problem;
    } else {
        const BuiltInRaceLookup lookup = LoadBuiltInRaceFaceValues(path, gameName, m_state.raceValues);
        m_state.raceValues = lookup.raceValues;
        result = lookup.result;
        problem = lookup.problem;
    }
    switch (result) {
    case RaceLookupResult::FileNotOpened:
        MessageBox(UnableToOpenBoxText(texts::kUnableToOpenFileColon + path, path), texts::kErrorCaption, ui::kErrorOk);
        return false;
    case RaceLookupResult::NotAPlugin:
        MessageBox(texts::kNotAPluginFile, texts::kErrorCaption, ui::kErrorOk);
        return false;
    case RaceLookupResult::RaceRefused:
        MessageBox(std::string(texts::kRaceNotReadable) + "\n\n" + Capitalised(problem) + ".", texts::kErrorCaption,
                   ui::kErrorOk);
        return false;
    case RaceLookupResult::RaceNotFound:
        MessageBox(texts::kRaceNotFound, texts::kErrorCaption, ui::kErrorOk);
        return false;
    case RaceLookupResult::Loaded:
        break;
    }
    m_state.raceFilePath = path;
    m_state.raceName = name;
    m_state.raceIdentity = IdentityOf(IsCustomRaceChosen(), name, path, gameName);
    return CBackNextPage::OnKillActive();
}

// The user's plugin as typed for a custom race, else the game's master file.
bool CSelectRaceDlg::PluginPath(std::string& path) {
    if (IsCustomRaceChosen()) {
        path = m_customRaceMod.GetWindowText();
        return true;
    }
    const RegistryLookupResult result = m_folders.GetMasterFilePath(path);
    if (result == RegistryLookupResult::Found) return true;
    MessageBox(m_folders.GameNotFoundMessage(result), texts::kErrorCaption, ui::kErrorOk);
    return false;
}

}  // namespace kestrova
