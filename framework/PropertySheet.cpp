#include "framework/PropertySheet.h"

#include <algorithm>
#include <exception>

#include "framework/PropertyPage.h"
#include "framework/UiConstants.h"

namespace kestrova {

CPropertySheet::CPropertySheet(std::string title, int startPage) : m_title(std::move(title)), m_startPage(startPage) {}

void CPropertySheet::AddPage(CPropertyPage* page) {
    page->m_sheet = this;
    m_pages.push_back(page);
    if (m_backend) m_backend->InsertPage(GetPageCount() - 1, *page);
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
    const int index = GetPageIndex(page);
    if (index < 0) return;
    m_pages.erase(m_pages.begin() + index);
    if (m_active == page) m_active = nullptr;
    if (m_backend) m_backend->RemovePage(index, *page);
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    const auto found = std::find(m_pages.begin(), m_pages.end(), page);
    return found == m_pages.end() ? -1 : static_cast<int>(found - m_pages.begin());
}

void CPropertySheet::SetWizardButtons(unsigned flags) {
    if (m_backend) m_backend->PostWizardButtons(flags);
}

void CPropertySheet::ModifyStyle(unsigned long add) {
    if (m_backend) m_backend->AddSheetStyle(add);
}

void CPropertySheet::SetIcon(int iconResourceId, bool bigIcon) {
    if (m_backend) m_backend->SetSheetIcon(iconResourceId, bigIcon);
}

int CPropertySheet::DoModal(SheetBackend& backend) {
    m_backend = &backend;
    const int result = backend.RunModal(*this, *this);
    m_backend = nullptr;
    m_active = nullptr;
    return result;
}

void CPropertySheet::ActivateStartPage() {
    if (m_startPage >= 0 && m_startPage < GetPageCount()) Activate(m_startPage);
}

void CPropertySheet::PageWindowCreated(CPropertyPage& page, DialogWindow& window) {
    page.m_sheet = this;
    page.m_window = &window;
    Guarded([&] { page.OnInitDialog(); });
}

void CPropertySheet::PageWindowDestroyed(CPropertyPage& page) { page.m_window = nullptr; }

void CPropertySheet::ButtonPressed(WizardButton button) {
    switch (button) {
    case WizardButton::Back: Move(-1); break;
    case WizardButton::Next: Move(+1); break;
    case WizardButton::Finish: m_backend->EndModal(ui::kAnswerOk); break;
    case WizardButton::Cancel: m_backend->EndModal(ui::kAnswerCancel); break;
    }
}

void CPropertySheet::PageCommand(CPropertyPage& page, int id, int notifyCode) {
    Guarded([&] { page.OnCommand(id, notifyCode); });
}

// The page protocol: the leave check runs first and may keep the page, then on
// Next the page's last word; the move then goes by the page list as they left
// it. A page that refuses its activation sends the wizard back to the page that
// was left.
void CPropertySheet::Move(int step) {
    CPropertyPage* leaving = m_active;
    if (!leaving) return;
    bool accepted = false;
    if (!Guarded([&] { accepted = leaving->OnKillActive(); }) || !accepted) return;
    if (step > 0 && (!Guarded([&] { accepted = leaving->OnWizardNext(); }) || !accepted)) return;
    const int from = GetPageIndex(leaving);
    const int to = from + step;
    if (from < 0 || to < 0 || to >= GetPageCount()) return;
    if (!Activate(to)) Activate(from);
}

bool CPropertySheet::Activate(int index) {
    CPropertyPage* page = m_pages[static_cast<size_t>(index)];
    m_backend->ShowPage(index, *page);
    m_active = page;
    bool accepted = false;
    return Guarded([&] { accepted = page->OnSetActive(); }) && accepted;
}

// The framework's general error handler: an error raised by a page's handler
// ends that handler, is shown to the user, and counts as a refusal.
template <typename Handler>
bool CPropertySheet::Guarded(Handler handler) {
    try {
        handler();
        return true;
    } catch (const std::exception& error) {
        m_backend->ReportError(std::string("The operation could not be completed:\n") + error.what());
        return false;
    }
}

}  // namespace kestrova
