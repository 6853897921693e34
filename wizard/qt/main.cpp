// The Linux program: the wizard in Qt widgets, no main window of its own.

#include <QApplication>
#include <QStyleFactory>

#include <cstdlib>
#include <string>

#include "framework/qt/QtSheetBackend.h"
#include "gamefolders/LinuxFolderLookup.h"
#include "res/ProgramTemplates.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kestrova;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrova Converter"));
    QApplication::setDesktopFileName(QStringLiteral("kestrova-converter"));
    // One style everywhere: the pages' controls are measured in it.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    // What the pages and the file operations pass to each other, for the whole run.
    static ConversionState state;
    // The game and the saves in Steam's libraries, Proton's prefix or the Wine prefix.
    LinuxFolderLookup folders(LinuxEnvironment{Variable("HOME"), Variable("WINEPREFIX")});
    CWizard wizard(state, folders);
    QtSheetBackend backend(ProgramTemplates());
    // How the sheet closed (Finish or Cancel) does not matter: the program ends.
    wizard.DoModal(backend);
    return 0;
}
