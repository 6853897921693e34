#pragma once
// The whole wizard over fake windows and a fake registry, with the files it
// works on built in a temporary folder.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamefolders/FolderLookup.h"
#include "res/resource.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/framework/fakes/FakeSheetBackend.h"
#include "tests/gamefolders/fakes/FakeRegistry.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"

namespace kestrova {

// The page templates in the order the wizard shows them.
const std::vector<int> kStartPages = {IDD_OPEN_FG};
const std::vector<int> kPagesWithoutTexture = {IDD_OPEN_FG, IDD_SELECT_RACE, IDD_SETTINGS, IDD_SAVE_ESS, IDD_END};
const std::vector<int> kPagesWithTexture = {IDD_OPEN_FG,  IDD_EXPORT_JPG, IDD_SELECT_RACE,
                                            IDD_SETTINGS, IDD_SAVE_ESS,   IDD_END};

constexpr unsigned kBackNext = ui::kWizardBack | ui::kWizardNext;

class WizardFixture : public testing::Test {
protected:
    // Runs the wizard with the script acting as the user.
    int Run(const std::function<void()>& script) { return ui.Run(wizard, script); }

    // Files. Each returns the path it wrote.
    std::string WriteFile(const std::string& name, const Bytes& bytes);
    std::string WriteFaceFile(const std::string& name, const Bytes& texture);  // with a texture
    std::string WriteFaceFileWithoutTexture(const std::string& name);
    // The game's master file, found through the registry's "Installed Path".
    std::string InstallGame(const std::vector<Record>& races);
    // The same with a master file of the test's own.
    std::string InstallGameWithMasterFile(const Bytes& master);
    std::string WriteSaveGame(const std::string& name, const SaveGameSpec& spec = {});

    // The user's steps. Each presses Next and expects the page it names.
    void ReadFaceFile(const std::string& path, int expectedTemplate);
    void GoToRacePage();           // through a face file without texture
    void GoToSettingsPage();       // installs the game, with "Imperial" only
    void GoToSavePage();           // with the modes as they are
    void EnterSaveGame(const std::string& path);  // Next from the save page

    // The last message box, or an empty one.
    ShownBox LastBox() const { return ui.boxes.empty() ? ShownBox{} : ui.boxes.back(); }

    TempDir dir;
    FakeRegistry registry;
    FolderLookup folders{registry};
    ConversionState state;
    CWizard wizard{state, folders};
    FakeSheetBackend ui;

    FaceCoefficients coefficients = SampleCoefficients(7);
    FaceValues imperialValues = SampleRaceValues(3);
};

}  // namespace kestrova
