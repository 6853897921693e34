#include "framework/qt/QtMessageBox.h"

#include <QMessageBox>
#include <QString>

#include "framework/UiConstants.h"

namespace kestrova {

namespace {

constexpr unsigned kButtonsMask = 0x0F;
constexpr unsigned kYesNoButtons = 0x04;
constexpr unsigned kIconMask = 0xF0;
constexpr unsigned kErrorIcon = 0x10;
constexpr unsigned kQuestionIcon = 0x20;
constexpr unsigned kWarningIcon = 0x30;
constexpr unsigned kInformationIcon = 0x40;
constexpr unsigned kDefaultButtonMask = 0xF00;

QMessageBox::Icon IconOf(unsigned style) {
    switch (style & kIconMask) {
    case kErrorIcon: return QMessageBox::Critical;
    case kQuestionIcon: return QMessageBox::Question;
    case kWarningIcon: return QMessageBox::Warning;
    case kInformationIcon: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int ShowMessageBox(QWidget* owner, const std::string& text, const std::string& caption, unsigned style) {
    const bool yesNo = (style & kButtonsMask) == kYesNoButtons;
    QMessageBox box(IconOf(style), QString::fromStdString(caption), QString::fromStdString(text),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, owner);
    box.setObjectName(QStringLiteral("messageBox"));
    // The texts are plain, whatever they hold.
    box.setTextFormat(Qt::PlainText);
    // As on Windows: the first button is the default unless the style names the second.
    if (yesNo) {
        box.setDefaultButton((style & kDefaultButtonMask) == ui::kDefaultSecondButton ? QMessageBox::No
                                                                                      : QMessageBox::Yes);
    }
    switch (box.exec()) {
    case QMessageBox::Yes: return ui::kAnswerYes;
    case QMessageBox::No: return ui::kAnswerNo;
    default: return yesNo ? ui::kAnswerNo : ui::kAnswerOk;
    }
}

}  // namespace kestrova
