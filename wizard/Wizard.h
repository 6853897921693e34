#pragma once
// The wizard sheet: owns the six pages for its whole life and keeps the list of
// those shown. The pages, in the order they are shown:
//
//   page            template             class           tests (tests/wizard/)
//   face file       IDD_OPEN_FG 103      COpenFgDlg      OpenFgPageTest.cpp
//   texture export  IDD_EXPORT_JPG 104   CExportJpgDlg   ExportJpgPageTest.cpp (only with a texture)
//   race            IDD_SELECT_RACE 105  CSelectRaceDlg  SelectRacePageTest.cpp
//   shape and tone  IDD_SETTINGS 108     CSettingsDlg    SettingsPageTest.cpp
//   save game       IDD_SAVE_ESS 106     CSaveEssDlg     SaveEssPageTest.cpp
//   result          IDD_END 107          CEndDlg         EndPageTest.cpp

#include "core/facegen/FaceGenFile.h"
#include "framework/PropertySheet.h"
#include "wizard/EndDlg.h"
#include "wizard/ExportJpgDlg.h"
#include "wizard/OpenFgDlg.h"
#include "wizard/SaveEssDlg.h"
#include "wizard/SelectRaceDlg.h"
#include "wizard/SettingsDlg.h"

namespace kestrova {

struct ConversionState;
class GameFolders;

class CWizard : public CPropertySheet {
public:
    CWizard(ConversionState& state, GameFolders& folders);

    // Cuts the page list back to the FaceGen page, whenever that page becomes active.
    void Trim();
    // Adds the pages that follow a successful read of the face file.
    void Extend(FaceGenReadResult result);

    void PreSubclassWindow() override;
    bool OnInitDialog() override;

private:
    int m_icon = 0;  // resource id; the backend loads it for the sheet's window
    COpenFgDlg m_openFgDlg;
    CExportJpgDlg m_exportJpgDlg;
    CSelectRaceDlg m_selectRaceDlg;
    CSettingsDlg m_settingsDlg;
    CSaveEssDlg m_saveEssDlg;
    CEndDlg m_endDlg;
};

}  // namespace kestrova
