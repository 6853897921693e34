#include "framework/qt/QtSheetWindow.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/UiConstants.h"
#include "framework/qt/DialogUnits.h"

namespace kestrova {

namespace {

// The wizard's own measures, in dialog units, as the system's wizard lays them out.
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kMargin = 7;
constexpr int kGapBeforeCancel = 6;

}  // namespace

QtSheetWindow::QtSheetWindow(const QFont& font, QSize pageSize, std::function<void(WizardButton)> onButton)
    : QDialog(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowCloseButtonHint),
      m_onButton(std::move(onButton)) {
    setObjectName(QStringLiteral("sheet"));
    setFont(font);
    const DialogUnits units(font);

    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QStringLiteral("pageArea"));
    m_pageArea->setFixedSize(pageSize);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    const auto makeButton = [&](const QString& text, const QString& name, WizardButton button) {
        auto* push = new QPushButton(text, this);
        push->setObjectName(name);
        push->setFixedSize(units.ToPixelsX(kButtonWidth), units.ToPixelsY(kButtonHeight));
        connect(push, &QPushButton::clicked, this, [this, button] { m_onButton(button); });
        return push;
    };
    m_back = makeButton(QStringLiteral("< &Back"), QStringLiteral("backButton"), WizardButton::Back);
    m_next = makeButton(QStringLiteral("&Next >"), QStringLiteral("nextButton"), WizardButton::Next);
    m_finish = makeButton(QStringLiteral("Finish"), QStringLiteral("finishButton"), WizardButton::Finish);
    m_cancel = makeButton(QStringLiteral("Cancel"), QStringLiteral("cancelButton"), WizardButton::Cancel);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(0);
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_finish);
    buttons->addSpacing(units.ToPixelsX(kGapBeforeCancel));
    buttons->addWidget(m_cancel);

    auto* frame = new QVBoxLayout(this);
    frame->setSizeConstraint(QLayout::SetFixedSize);
    frame->setContentsMargins(units.ToPixelsX(kMargin), units.ToPixelsY(kMargin), units.ToPixelsX(kMargin),
                              units.ToPixelsY(kMargin));
    frame->setSpacing(units.ToPixelsY(kMargin));
    frame->addWidget(m_pageArea);
    frame->addWidget(separator);
    frame->addLayout(buttons);

    ShowWizardButtons(0);
}

QPushButton* QtSheetWindow::Button(WizardButton button) const {
    switch (button) {
    case WizardButton::Back: return m_back;
    case WizardButton::Next: return m_next;
    case WizardButton::Finish: return m_finish;
    case WizardButton::Cancel: return m_cancel;
    }
    return nullptr;
}

void QtSheetWindow::ShowWizardButtons(unsigned flags) {
    const bool finish = (flags & ui::kWizardFinish) != 0;
    m_back->setEnabled((flags & ui::kWizardBack) != 0);
    m_next->setEnabled((flags & ui::kWizardNext) != 0);
    m_next->setVisible(!finish);
    m_finish->setVisible(finish);
    m_finish->setEnabled(finish);
    // Enter presses the default button, and nothing while it is disabled.
    m_next->setDefault(!finish);
    m_finish->setDefault(finish);
    // A button the keyboard was on may have gone, and a focused button takes
    // Enter for itself: as in the system's wizard, Enter goes to the default.
    // The window's own focus counts, whether or not the window is active.
    if (!m_pageArea->isAncestorOf(focusWidget())) FocusDefaultButton();
}

void QtSheetWindow::FocusDefaultButton() {
    QPushButton* button = m_finish->isDefault() ? m_finish : m_next;
    if (button->isVisible() && button->isEnabled()) button->setFocus(Qt::OtherFocusReason);
}

void QtSheetWindow::Close(int result) {
    m_closing = true;
    done(result);
}

void QtSheetWindow::reject() {
    if (m_closing) {
        QDialog::reject();
        return;
    }
    m_onButton(WizardButton::Cancel);
}

}  // namespace kestrova
