#pragma once
// The texture export page, shown only while the face file read held a texture.

#include "wizard/BackNextPage.h"

namespace kestrova {

struct ConversionState;
class GameFolders;

class CExportJpgDlg : public CBackNextPage {
public:
    // folders: where the game's files are, none of which the texture may replace.
    CExportJpgDlg(ConversionState& state, GameFolders& folders);

    bool OnCommand(int id, int notifyCode) override;

private:
    void OnExport();

    ConversionState& m_state;
    GameFolders& m_folders;
};

}  // namespace kestrova
