#include "tests/wizard/qt/support/QtWizardSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "framework/UiConstants.h"
#include "res/ProgramTemplates.h"

namespace kestrova {

QtWizardSession::QtWizardSession(GameFolders& folders)
    : m_wizard(m_state, folders), m_backend(ProgramTemplates()), m_watcher(new QTimer) {
    // Modal windows open inside the user's actions; they are answered from here.
    m_watcher->setInterval(10);
    QObject::connect(m_watcher, &QTimer::timeout, [this] { AnswerModal(); });
}

QtWizardSession::~QtWizardSession() { delete m_watcher; }

int QtWizardSession::Run(const std::function<void()>& script) {
    m_watcher->start();
    // The user starts once the start page is shown, and its button request done.
    std::function<void()> start;
    start = [&] {
        if (!m_backend.CurrentPage()) {
            QTimer::singleShot(1, start);
            return;
        }
        Sync();
        Sheet().activateWindow();
        if (!QTest::qWaitForWindowActive(&Sheet())) ADD_FAILURE() << "the wizard does not become active";
        try {
            script();
        } catch (const std::exception& error) {
            ADD_FAILURE() << "the script stopped: " << error.what();
        }
        if (Running()) {
            ADD_FAILURE() << "the script left the wizard open";
            m_backend.EndModal(ui::kAnswerCancel);
        }
    };
    QTimer::singleShot(0, start);
    const int result = m_wizard.DoModal(m_backend);
    m_watcher->stop();
    EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " answers not used";
    EXPECT_TRUE(m_fileChoices.empty()) << m_fileChoices.size() << " file choices not used";
    return result;
}

bool QtWizardSession::Running() const { return m_backend.SheetWindow() && m_backend.SheetWindow()->isVisible(); }

// Posted button requests and deferred work take effect, as between two actions of a person.
void QtWizardSession::Sync() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

QtSheetWindow& QtWizardSession::Sheet() const {
    if (!m_backend.SheetWindow()) throw std::logic_error("no sheet runs");
    return *m_backend.SheetWindow();
}

QtDialogWindow& QtWizardSession::Page() const {
    if (!m_backend.CurrentPage()) throw std::logic_error("no page is shown");
    return *m_backend.CurrentPage();
}

int QtWizardSession::PageTemplate() const { return m_backend.CurrentPage() ? Page().TemplateId() : 0; }

QPushButton& QtWizardSession::Button(WizardButton button) const { return *Sheet().Button(button); }

namespace {

// Types text as a keyboard does. QTest types ASCII only; any other character
// (an umlaut from a German keyboard) comes as the key event that carries it,
// with the key's code where Qt has one (Latin-1 letters: the capital's code).
void TypeKeys(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        const char16_t capital = c.toUpper().unicode();
        const auto key = capital <= 0xFF ? static_cast<Qt::Key>(capital) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, widget, key, QString(c), Qt::NoModifier);
    }
}

}  // namespace

void QtWizardSession::Type(int id, const std::string& text) {
    QWidget* item = Page().Item(id);
    ASSERT_NE(item, nullptr) << "no control " << id;
    if (auto* combo = qobject_cast<QComboBox*>(item)) item = combo->lineEdit();
    item->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(item, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(item, Qt::Key_Backspace);
    TypeKeys(item, QString::fromStdString(text));
    Sync();
}

void QtWizardSession::Click(int id) {
    QWidget* item = Page().Item(id);
    ASSERT_NE(item, nullptr) << "no control " << id;
    // A radio button is clicked on its circle, a push button in its middle.
    const QPoint at = qobject_cast<QRadioButton*>(item) ? QPoint(item->height() / 2, item->height() / 2)
                                                        : item->rect().center();
    QTest::mouseClick(item, Qt::LeftButton, Qt::NoModifier, at);
    Sync();
}

void QtWizardSession::Choose(int comboId, int index) {
    auto* combo = qobject_cast<QComboBox*>(Page().Item(comboId));
    ASSERT_NE(combo, nullptr) << "no drop-down list " << comboId;
    ASSERT_TRUE(index >= 0 && index < combo->count());
    combo->setFocus(Qt::TabFocusReason);
    while (combo->currentIndex() != index) {
        const int before = combo->currentIndex();
        QTest::keyClick(combo, before < index ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_NE(combo->currentIndex(), before) << "the list does not move";
    }
    Sync();
}

void QtWizardSession::Press(WizardButton button) {
    QTest::mouseClick(&Button(button), Qt::LeftButton);
    Sync();
}

void QtWizardSession::PressKey(Qt::Key key) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &Sheet(), key);
    Sync();
}

void QtWizardSession::CloseWindow() {
    Sheet().close();
    Sync();
}

::testing::AssertionResult QtWizardSession::Refused(WizardButton button, const std::string& text) {
    const size_t before = boxes.size();
    const int page = PageTemplate();
    Press(button);
    if (boxes.size() != before + 1) return ::testing::AssertionFailure() << boxes.size() - before << " boxes came";
    const SeenBox& box = boxes.back();
    if (box.text != text || box.caption != "Error" || box.icon != QMessageBox::Critical ||
        box.buttons != QMessageBox::Ok)
        return ::testing::AssertionFailure() << "box \"" << box.text << "\", caption \"" << box.caption << "\"";
    if (PageTemplate() != page) return ::testing::AssertionFailure() << "moved to page " << PageTemplate();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult QtWizardSession::ChooseFileThrough(int buttonId, const std::string& path) {
    const size_t before = fileDialogs.size();
    ChooseFile(path);
    Click(buttonId);
    if (fileDialogs.size() != before + 1) return ::testing::AssertionFailure() << "no file dialog came";
    if (!m_fileChoices.empty()) return ::testing::AssertionFailure() << "the dialog took no file";
    return ::testing::AssertionSuccess();
}

namespace {

void TypeIntoFileDialog(QLineEdit& name, const QString& text) {
    name.setFocus(Qt::MouseFocusReason);
    QTest::keyClick(&name, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(&name, text);
    // The list of completions that typing opens goes first, as Escape closes it.
    if (QCompleter* completions = name.completer(); completions && completions->popup()->isVisible())
        QTest::keyClick(completions->popup(), Qt::Key_Escape);
}

}  // namespace

void QtWizardSession::AnswerModal() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_backend.SheetWindow() || m_busy.contains(modal) || m_confirming.contains(modal)) return;
    m_busy.insert(modal);
    if (auto* box = qobject_cast<QMessageBox*>(modal)) AnswerBox(*box);
    else if (qobject_cast<QFileDialog*>(modal)) AnswerFileDialog(*modal);
    else ADD_FAILURE() << "a window the test does not know: " << modal->metaObject()->className();
    m_busy.remove(modal);
}

void QtWizardSession::AnswerBox(QMessageBox& box) {
    boxes.push_back({box.text().toStdString(), box.windowTitle().toStdString(), box.icon(), box.standardButtons()});
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    if (box.standardButtons() != QMessageBox::Ok) {
        if (m_answers.empty()) {
            ADD_FAILURE() << "a question nobody answers: " << box.text().toStdString();
            answer = QMessageBox::No;
        } else if (m_answers.front() == kEnter) {
            m_answers.pop_front();
            QWidget* focus = box.focusWidget();
            QTest::keyClick(focus ? focus : &box, Qt::Key_Return);
            return;
        } else {
            answer = m_answers.front() == ui::kAnswerYes ? QMessageBox::Yes : QMessageBox::No;
            m_answers.pop_front();
        }
    }
    QAbstractButton* button = box.button(answer);
    if (!button) {
        ADD_FAILURE() << "the box has no such button: " << box.text().toStdString();
        box.done(QMessageBox::Cancel);
        return;
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void QtWizardSession::AnswerFileDialog(QWidget& widget) {
    auto& dialog = static_cast<QFileDialog&>(widget);
    if (!m_recorded.contains(&dialog)) {
        m_recorded.insert(&dialog);
        QStringList shown;
        if (auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        fileDialogs.push_back({dialog.windowTitle().toStdString(), dialog.acceptMode() == QFileDialog::AcceptSave,
                               !dialog.testOption(QFileDialog::DontConfirmOverwrite), shown,
                               dialog.directory().absolutePath().toStdString()});
        QObject::connect(&dialog, &QObject::destroyed, [this, &dialog] { m_recorded.remove(&dialog); });
    }
    if (m_fileChoices.empty()) {
        ADD_FAILURE() << "a file dialog nobody answers: " << dialog.windowTitle().toStdString();
        dialog.reject();
        return;
    }
    const std::optional<std::string> choice = m_fileChoices.front();
    m_fileChoices.pop_front();
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!buttons || !name) {
        ADD_FAILURE() << "the file dialog has no name field or buttons";
        dialog.reject();
        return;
    }
    if (!choice) {
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        return;
    }
    // As a person would: the folder first, then the file's name in it.
    const QFileInfo file(QString::fromStdString(*choice));
    QPushButton* accept =
        buttons->button(dialog.acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save : QDialogButtonBox::Open);
    if (!QTest::qWaitForWindowExposed(&dialog)) ADD_FAILURE() << "the file dialog is not shown";
    TypeIntoFileDialog(*name, file.absolutePath());
    QTest::mouseClick(accept, Qt::LeftButton);
    // The dialog reads folders in the background.
    if (!QTest::qWaitFor([&] { return dialog.directory() == file.absoluteDir(); }))
        ADD_FAILURE() << "the file dialog does not go to " << file.absolutePath().toStdString();
    TypeIntoFileDialog(*name, file.fileName());
    // Confirming may ask before a file is replaced. That question is answered
    // by this watcher, which cannot run again while it is still in this call.
    m_confirming.insert(&dialog);
    QTimer::singleShot(0, accept, [this, accept, &dialog] {
        QTest::mouseClick(accept, Qt::LeftButton);
        m_confirming.remove(&dialog);
    });
}

}  // namespace kestrova
