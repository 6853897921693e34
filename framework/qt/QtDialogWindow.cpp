#include "framework/qt/QtDialogWindow.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QCompleter>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "framework/ImageFit.h"
#include "framework/qt/DialogUnits.h"
#include "framework/qt/QtFileDialog.h"
#include "framework/qt/QtMessageBox.h"
#include "framework/UiConstants.h"

namespace kestrova {

namespace {

QString ToQt(const std::string& text) { return QString::fromStdString(text); }

Qt::Alignment StaticAlignment(const ControlTemplate& control) {
    if (control.Has("SS_RIGHT")) return Qt::AlignRight | Qt::AlignTop;
    if (control.Has("SS_LEFT")) return Qt::AlignLeft | Qt::AlignTop;
    throw std::runtime_error("static text without SS_LEFT or SS_RIGHT: " + control.text);
}

// As the system's drop-down combo box: Enter and Escape in its text field go
// to the dialog (its default button, Cancel), where Qt's would keep them.
class DropDownCombo : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const bool forTheDialog = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
        if (forTheDialog && !view()->isVisible()) {
            event->ignore();
            return;
        }
        QComboBox::keyPressEvent(event);
    }

    // Qt takes an item's name typed into the text field as the choice once the
    // keyboard has left the list, when Tab has already chosen where it goes:
    // past the controls that the choice enables. Taken first, as Qt would
    // take it, the choice lets Tab go on to them, as in the Windows wizard.
    bool focusNextPrevChild(bool next) override {
        TakeTypedItem();
        return QComboBox::focusNextPrevChild(next);
    }

private:
    void TakeTypedItem() {
        const QString typed = currentText();
        if (!isEditable() || typed.isEmpty() || itemText(currentIndex()) == typed) return;
        Qt::MatchFlags flags = Qt::MatchFixedString;
        if (!completer() || completer()->caseSensitivity() == Qt::CaseSensitive) flags |= Qt::MatchCaseSensitive;
        const int index = findText(typed, flags);
        if (index == -1) return;
        setCurrentIndex(index);
        emit activated(index);
    }
};

// As the system's dialogs move through a group of automatic radio buttons:
// an arrow key takes the keyboard to the next button of the group (Down,
// Right) or the one before (Up, Left), round past either end, and checks it
// with a click, which the page hears.
class GroupRadioButton : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
        const bool backward = key == Qt::Key_Up || key == Qt::Key_Left;
        if (!(forward || backward) || !group()) {
            QRadioButton::keyPressEvent(event);
            return;
        }
        // The group's buttons in template order.
        const QList<QAbstractButton*> buttons = group()->buttons();
        const int count = static_cast<int>(buttons.size());
        const int at = static_cast<int>(buttons.indexOf(this));
        for (int step = 1; step < count; ++step) {
            QAbstractButton* next = buttons[((at + (forward ? step : -step)) % count + count) % count];
            if (!next->isEnabled() || !next->isVisible()) continue;
            next->setFocus(Qt::TabFocusReason);
            if (!next->isChecked()) next->click();
            break;
        }
        event->accept();
    }
};

}  // namespace

QtDialogWindow::QtDialogWindow(const DialogTemplate& dialog, std::function<void(int, int)> onCommand, QWidget* parent)
    : QWidget(parent), m_templateId(dialog.id), m_caption(dialog.caption), m_onCommand(std::move(onCommand)) {
    setObjectName(QStringLiteral("page%1").arg(dialog.id));
    setFont(DialogFont(dialog));
    const DialogUnits units(font());
    resize(units.ToPixelsX(dialog.width), units.ToPixelsY(dialog.height));

    QWidget* previous = nullptr;
    for (const ControlTemplate& control : dialog.controls) {
        QWidget* widget = MakeControl(control);
        if (control.id != -1) widget->setObjectName(QStringLiteral("control%1").arg(control.id));
        QRect place = units.ToPixels(control.x, control.y, control.width, control.height);
        // A drop-down list's height is that of its opened list; closed it is one line.
        if (control.kind == ControlKind::ComboBox) place.setHeight(widget->sizeHint().height());
        widget->setGeometry(place);
        widget->setEnabled(!control.Has("WS_DISABLED"));
        widget->setVisible(control.Has("WS_VISIBLE"));
        if (control.Has("WS_TABSTOP")) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previous) QWidget::setTabOrder(previous, widget);
            previous = widget;
        } else if (control.kind != ControlKind::Static && control.kind != ControlKind::Picture &&
                   control.kind != ControlKind::GroupBox) {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        m_controls.emplace_back(control, widget);
        if (control.id != -1) m_byId[control.id] = widget;
    }
    FindSentences();
    LayOutSentences();
}

void QtDialogWindow::FindSentences() {
    // A label continues the one before it in the template when it lies on the
    // same line and begins at most a dialog unit or two past its end.
    constexpr int kMostUnitsBetween = 2;
    const std::pair<ControlTemplate, QWidget*>* before = nullptr;
    for (const auto& current : m_controls) {
        const ControlTemplate& control = current.first;
        const bool isLabel = control.kind == ControlKind::Static && control.Has("SS_LEFT");
        if (isLabel && before) {
            const ControlTemplate& previous = before->first;
            const int end = previous.x + previous.width;
            if (previous.y == control.y && control.x >= end && control.x <= end + kMostUnitsBetween) {
                if (m_sentences.empty() || m_sentences.back().back() != before->second)
                    m_sentences.push_back({before->second});
                m_sentences.back().push_back(current.second);
            }
        }
        before = isLabel ? &current : nullptr;
    }
}

void QtDialogWindow::LayOutSentences() {
    const QFontMetricsF metrics(font());
    const auto widthOf = [&](const QString& text) {
        qreal widest = 0;
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        return static_cast<int>(std::ceil(widest));
    };
    const int space = static_cast<int>(std::lround(metrics.horizontalAdvance(QLatin1Char(' '))));
    for (const std::vector<QWidget*>& sentence : m_sentences) {
        int x = sentence.front()->x();
        for (QWidget* widget : sentence) {
            auto* label = static_cast<QLabel*>(widget);
            label->setGeometry(x, label->y(), widthOf(label->text()), label->height());
            x += label->width() + space;
        }
    }
}

QWidget* QtDialogWindow::MakeControl(const ControlTemplate& control) {
    const int id = control.id;
    if (control.kind != ControlKind::RadioButton || control.Has("WS_GROUP")) m_radioGroup = nullptr;
    switch (control.kind) {
    case ControlKind::GroupBox: {
        auto* box = new QGroupBox(ToQt(control.text), this);
        box->setFocusPolicy(Qt::NoFocus);
        // As the system's group box: the frame's top line runs through the
        // middle of the title, so that the controls below it keep their room.
        box->setStyleSheet(
            QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: %1px; }"
                           "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: %2px; "
                           "padding: 0 2px; }")
                .arg(fontMetrics().height() / 2)
                .arg(fontMetrics().averageCharWidth()));
        return box;
    }
    case ControlKind::Static: {
        auto* label = new QLabel(ToQt(control.text), this);
        label->setAlignment(StaticAlignment(control));
        label->setTextFormat(Qt::PlainText);
        // As a static text, the words go on to the next line within the control.
        label->setWordWrap(true);
        return label;
    }
    case ControlKind::Picture: {
        auto* picture = new QLabel(this);
        picture->setAlignment(Qt::AlignCenter);
        return picture;
    }
    case ControlKind::Edit: {
        auto* edit = new QLineEdit(this);
        edit->setFrame(control.Has("WS_BORDER"));
        // As the system's edit box: every change of the text is told, the program's own too.
        connect(edit, &QLineEdit::textChanged, this, [this, id] { m_onCommand(id, ui::kEditChange); });
        return edit;
    }
    case ControlKind::PushButton: {
        auto* button = new QPushButton(ToQt(control.text), this);
        connect(button, &QPushButton::clicked, this, [this, id] { m_onCommand(id, ui::kButtonClicked); });
        return button;
    }
    case ControlKind::RadioButton: {
        auto* radio = new GroupRadioButton(ToQt(control.text), this);
        if (!m_radioGroup) m_radioGroup = new QButtonGroup(this);
        m_radioGroup->addButton(radio);
        connect(radio, &QRadioButton::clicked, this, [this, id] { m_onCommand(id, ui::kButtonClicked); });
        return radio;
    }
    case ControlKind::ComboBox: {
        auto* combo = new DropDownCombo(this);
        combo->setEditable(!control.Has("CBS_DROPDOWNLIST"));
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setDuplicatesEnabled(true);
        // The template's height is that of the opened list.
        const DialogUnits units(font());
        const int listHeight = units.ToPixelsY(control.height) - combo->sizeHint().height();
        combo->setMaxVisibleItems(std::max(1, listHeight / std::max(1, fontMetrics().height() + 2)));
        connect(combo, QOverload<int>::of(&QComboBox::activated), this,
                [this, id] { m_onCommand(id, ui::kComboSelChange); });
        return combo;
    }
    }
    throw std::logic_error("unknown control kind");
}

QWidget* QtDialogWindow::Item(int id) const {
    const auto found = m_byId.find(id);
    return found == m_byId.end() ? nullptr : found->second;
}

QWidget* QtDialogWindow::FirstTabStop() const {
    for (const auto& [control, widget] : m_controls)
        if (control.Has("WS_TABSTOP") && widget->isEnabled() && widget->isVisible()) return widget;
    return nullptr;
}

std::string QtDialogWindow::GetItemText(int id) const {
    QWidget* item = Item(id);
    if (auto* edit = qobject_cast<QLineEdit*>(item)) return edit->text().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(item)) return combo->currentText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(item)) return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(item)) return button->text().toStdString();
    if (auto* box = qobject_cast<QGroupBox*>(item)) return box->title().toStdString();
    return std::string();
}

void QtDialogWindow::SetItemText(int id, const std::string& text) {
    QWidget* item = Item(id);
    if (auto* edit = qobject_cast<QLineEdit*>(item))
        edit->setText(ToQt(text));
    else if (auto* combo = qobject_cast<QComboBox*>(item))
        combo->setEditText(ToQt(text));
    else if (auto* label = qobject_cast<QLabel*>(item)) {
        label->setText(ToQt(text));
        LayOutSentences();
    } else if (auto* button = qobject_cast<QAbstractButton*>(item))
        button->setText(ToQt(text));
    else if (auto* box = qobject_cast<QGroupBox*>(item))
        box->setTitle(ToQt(text));
}

void QtDialogWindow::SetItemImage(int id, const RgbImage& image) {
    auto* picture = qobject_cast<QLabel*>(Item(id));
    if (!picture) return;
    if (image.IsEmpty()) {
        picture->clear();
        return;
    }
    // Fitted in device pixels, so that the picture is sharp on a screen of any density.
    const qreal ratio = picture->devicePixelRatioF();
    const RgbImage shown = FittedInto(image, qRound(picture->width() * ratio), qRound(picture->height() * ratio));
    const QImage pixels(shown.pixels.data(), shown.width, shown.height, shown.width * 3, QImage::Format_RGB888);
    QPixmap pixmap = QPixmap::fromImage(pixels.copy());  // the image only borrows shown's pixels
    pixmap.setDevicePixelRatio(ratio);
    picture->setPixmap(pixmap);
}

void QtDialogWindow::EnableItem(int id, bool enable) {
    if (QWidget* item = Item(id)) item->setEnabled(enable);
}

bool QtDialogWindow::IsItemEnabled(int id) const {
    QWidget* item = Item(id);
    return item && item->isEnabled();
}

bool QtDialogWindow::IsButtonChecked(int id) const {
    auto* button = qobject_cast<QAbstractButton*>(Item(id));
    return button && button->isChecked();
}

void QtDialogWindow::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) {
        auto* button = qobject_cast<QAbstractButton*>(Item(id));
        if (!button) continue;
        // An exclusive group keeps one button checked: clearing needs it open.
        QButtonGroup* group = button->group();
        if (group) group->setExclusive(false);
        button->setChecked(id == checkId);
        if (group) group->setExclusive(true);
    }
}

int QtDialogWindow::ComboAddString(int id, const std::string& text) {
    auto* combo = qobject_cast<QComboBox*>(Item(id));
    if (!combo) return -1;
    // Adding keeps the text field as it is, as the system's combo box does.
    const QString shown = combo->currentText();
    const int index = combo->currentIndex();
    combo->addItem(ToQt(text));
    if (index == -1 && combo->isEditable()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(shown);
    }
    return combo->count() - 1;
}

int QtDialogWindow::ComboGetCount(int id) const {
    auto* combo = qobject_cast<QComboBox*>(Item(id));
    return combo ? combo->count() : 0;
}

int QtDialogWindow::ComboGetCurSel(int id) const {
    auto* combo = qobject_cast<QComboBox*>(Item(id));
    return combo ? combo->currentIndex() : -1;
}

// As the system's combo box: the search goes on from the top after the last
// item, and a failed search leaves the selection as it was.
int QtDialogWindow::ComboSelectString(int id, int startAfter, const std::string& text) {
    auto* combo = qobject_cast<QComboBox*>(Item(id));
    if (!combo) return -1;
    const int count = combo->count();
    const QString prefix = ToQt(text);
    for (int step = 1; step <= count; ++step) {
        const int index = ((startAfter + step) % count + count) % count;
        if (combo->itemText(index).startsWith(prefix, Qt::CaseInsensitive)) {
            combo->setCurrentIndex(index);
            return index;
        }
    }
    return -1;
}

int QtDialogWindow::MessageBox(const std::string& text, const std::string& caption, unsigned style) {
    return ShowMessageBox(window(), text, caption, style);
}

bool QtDialogWindow::RunFileDialog(const FileDialogRequest& request, std::string& chosenPath) {
    return RunQtFileDialog(window(), request, chosenPath);
}

}  // namespace kestrova
