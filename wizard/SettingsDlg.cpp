#include "wizard/SettingsDlg.h"

#include "framework/PropertySheet.h"
#include "framework/UiConstants.h"
#include "res/resource.h"
#include "wizard/ConversionState.h"

namespace kestrova {

namespace {

// The mode is the checked button's place in its group, counted from 1:
// Keep, AllowRacial, ForceFaceGen.
static_assert(static_cast<int>(BlendMode::Keep) == 1 && static_cast<int>(BlendMode::AllowRacial) == 2 &&
              static_cast<int>(BlendMode::ForceFaceGen) == 3);
// Each group's ids run in that order (a radio group is checked by its id range),
// and the page's commands are told apart by one range over both groups.
static_assert(IDC_SHAPE_ALLOW_RACIAL == IDC_SHAPE_KEEP + 1 && IDC_SHAPE_FORCE_FACEGEN == IDC_SHAPE_KEEP + 2);
static_assert(IDC_TONE_ALLOW_RACIAL == IDC_TONE_KEEP + 1 && IDC_TONE_FORCE_FACEGEN == IDC_TONE_KEEP + 2);
static_assert(IDC_TONE_KEEP == IDC_SHAPE_FORCE_FACEGEN + 1);

// The place of the checked button, counted from 0, or -1 when none is.
int CheckedPlace(const CButton (&group)[3]) {
    for (int place = 0; place < 3; ++place)
        if (group[place].IsChecked()) return place;
    return -1;
}

BlendMode ModeAt(int place) { return static_cast<BlendMode>(place + 1); }

}  // namespace

CSettingsDlg::CSettingsDlg(ConversionState& state) : CPropertyPage(IDD_SETTINGS), m_state(state) {}

void CSettingsDlg::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    for (int place = 0; place < 3; ++place) {
        DDX_Control(dx, IDC_SHAPE_KEEP + place, m_shapeButtons[place]);
        DDX_Control(dx, IDC_TONE_KEEP + place, m_toneButtons[place]);
    }
}

bool CSettingsDlg::OnInitDialog() {
    CPropertyPage::OnInitDialog();
    CheckRadioButton(IDC_SHAPE_KEEP, IDC_SHAPE_FORCE_FACEGEN, IDC_SHAPE_FORCE_FACEGEN);
    CheckRadioButton(IDC_TONE_KEEP, IDC_TONE_FORCE_FACEGEN, IDC_TONE_FORCE_FACEGEN);
    return true;
}

bool CSettingsDlg::OnSetActive() {
    StoreModesAndAskForButtons();
    return true;
}

// A conversion that keeps both the shape and the tone would change nothing, so
// Next is offered only when one of them changes.
void CSettingsDlg::StoreModesAndAskForButtons() {
    const int shape = CheckedPlace(m_shapeButtons);
    const int tone = CheckedPlace(m_toneButtons);
    if (shape == 0 && tone == 0)
        GetParentSheet()->SetWizardButtons(ui::kWizardBack);
    else
        GetParentSheet()->SetWizardButtons(ui::kWizardBack | ui::kWizardNext);
    if (shape >= 0) m_state.shapeMode = ModeAt(shape);
    if (tone >= 0) m_state.toneMode = ModeAt(tone);
}

bool CSettingsDlg::OnCommand(int id, int notifyCode) {
    if (id >= IDC_SHAPE_KEEP && id <= IDC_TONE_FORCE_FACEGEN && notifyCode == ui::kButtonClicked) {
        StoreModesAndAskForButtons();
        return true;
    }
    return CPropertyPage::OnCommand(id, notifyCode);
}

}  // namespace kestrova
