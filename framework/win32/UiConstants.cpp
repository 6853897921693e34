// The pages' numbers are handed to the Windows API unchanged, so each must be
// the system's own value.

#include "framework/UiConstants.h"

#include "framework/win32/Win32Api.h"

#include <commctrl.h>
#include <commdlg.h>
#include <prsht.h>

namespace kestrova {

static_assert(ui::kErrorOk == (MB_ICONERROR | MB_OK));
static_assert(ui::kQuestionYesNo == (MB_ICONQUESTION | MB_YESNO));
static_assert(ui::kDefaultSecondButton == MB_DEFBUTTON2);
static_assert(ui::kAnswerOk == IDOK && ui::kAnswerCancel == IDCANCEL);
static_assert(ui::kAnswerYes == IDYES && ui::kAnswerNo == IDNO);

static_assert(ui::kWizardBack == PSWIZB_BACK && ui::kWizardNext == PSWIZB_NEXT);
static_assert(ui::kWizardFinish == PSWIZB_FINISH);

static_assert(ui::kFileOverwritePrompt == OFN_OVERWRITEPROMPT && ui::kFileHideReadOnly == OFN_HIDEREADONLY);

static_assert(ui::kSheetHasHelp == PSH_HASHELP && ui::kSheetWizard == PSH_WIZARD);
static_assert(ui::kPageHasHelp == PSP_HASHELP);

static_assert(ui::kButtonClicked == BN_CLICKED && ui::kComboSelChange == CBN_SELCHANGE);
static_assert(ui::kEditChange == EN_CHANGE);

static_assert(ui::kStyleMinimizeBox == WS_MINIMIZEBOX);

}  // namespace kestrova
