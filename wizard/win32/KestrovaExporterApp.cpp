// The application: one modal wizard, no main window of its own.

#include "framework/win32/Win32Api.h"

#include <commctrl.h>

#include "framework/win32/Win32SheetBackend.h"
#include "framework/win32/WinApp.h"
#include "gamefolders/FolderLookup.h"
#include "gamefolders/win32/WindowsRegistry.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"

namespace kestrova {

namespace {

// What the pages and the file operations pass to each other, for the whole run.
ConversionState g_conversionState;

class CKestrovaExporterApp : public CWinApp {
public:
    CKestrovaExporterApp() { MapCommand(kHelpCommand, &CWinApp::OnHelp); }
    bool InitInstance() override;
};

CKestrovaExporterApp g_application;

bool CKestrovaExporterApp::InitInstance() {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);

    CWinApp::InitInstance();
    SetRegistryKey("Local AppWizard-Generated Applications");

    WindowsRegistry registry;
    FolderLookup folders(registry);
    CWizard wizard(g_conversionState, folders);
    m_pMainWnd = &wizard;
    Win32SheetBackend backend;
    wizard.DoModal(backend);
    m_pMainWnd = nullptr;
    // The application ends here, with no message loop of its own.
    return false;
}

}  // namespace

}  // namespace kestrova
