#include "tests/wizard/WizardFixture.h"

#include <filesystem>

namespace kestrova {

std::string WizardFixture::WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = dir.Path(name);
    WriteFileBytes(path, bytes);
    return path;
}

std::string WizardFixture::WriteFaceFile(const std::string& name, const Bytes& texture) {
    return WriteFile(name, BuildFaceGenFile(coefficients, texture));
}

std::string WizardFixture::WriteFaceFileWithoutTexture(const std::string& name) {
    return WriteFile(name, BuildFaceGenFile(coefficients));
}

// The lookup appends "Data\Oblivion.esm" to the stored folder; on a system
// whose folders are not separated by backslashes that names a file of its own
// in the game folder, which is where it is written then.
std::string WizardFixture::InstallGame(const std::vector<Record>& races) {
    return InstallGameWithMasterFile(BuildPlugin(races));
}

std::string WizardFixture::InstallGameWithMasterFile(const Bytes& masterFile) {
    const std::string game = (std::filesystem::path(dir.Path("Oblivion")) / "").string();
    std::filesystem::create_directories(game + "Data");
    registry.SetInstalledPath(game);
    const std::string master = game + "Data\\Oblivion.esm";
    WriteFileBytes(master, masterFile);
    return master;
}

std::string WizardFixture::WriteSaveGame(const std::string& name, const SaveGameSpec& spec) {
    return WriteFile(name, BuildSaveGame(spec).bytes);
}

void WizardFixture::ReadFaceFile(const std::string& path, int expectedTemplate) {
    ui.Type(IDC_FACEGEN_PATH, path);
    ui.Press(WizardButton::Next);
    ASSERT_EQ(ui.CurrentTemplate(), expectedTemplate);
}

void WizardFixture::GoToRacePage() { ReadFaceFile(WriteFaceFileWithoutTexture("face.fg"), IDD_SELECT_RACE); }

void WizardFixture::GoToSettingsPage() {
    InstallGame({RaceRecord("Imperial", imperialValues)});
    GoToRacePage();
    ui.Press(WizardButton::Next);
    ASSERT_EQ(ui.CurrentTemplate(), IDD_SETTINGS);
}

void WizardFixture::GoToSavePage() {
    GoToSettingsPage();
    ui.Press(WizardButton::Next);
    ASSERT_EQ(ui.CurrentTemplate(), IDD_SAVE_ESS);
}

void WizardFixture::EnterSaveGame(const std::string& path) {
    ui.Type(IDC_SAVE_PATH, path);
    ui.Press(WizardButton::Next);
}

}  // namespace kestrova
