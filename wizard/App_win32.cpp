// The application: one modal wizard, no main window of its own.

#include "Win32Api.h"

#include <commctrl.h>

#include "ConversionState.h"
#include "FolderLookup.h"
#include "WinApp.h"
#include "Win32SheetBackend.h"
#include "WindowsRegistry.h"
#include "Wizard.h"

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
