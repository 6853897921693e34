#include "BackNextPage.h"

#include "PropertySheet.h"
#include "UiConstants.h"

bool CBackNextPage::OnSetActive() {
    CPropertyPage::OnSetActive();
    GetParentSheet()->SetWizardButtons(ui::kWizardBack | ui::kWizardNext);
    return true;
}
