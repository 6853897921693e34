// Every label of the wizard's six pages, and of the sheet around them, fits
// inside its control in the font the control draws with. The wizard is built
// in this process from the program's own templates, so that its windows'
// fonts can be measured here, and walked through a whole conversion: each page
// shows its labels as the user sees them, the result page's included. This
// program carries the program's manifest, so it runs aware of the system's DPI
// as the program does; at each of the common display settings (96 to 192 DPI,
// Wine's LogPixels) the labels still fit and the window grows with the DPI.

#include "framework/win32/Win32Api.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "gamefolders/FolderLookup.h"
#include "gamefolders/win32/WindowsRegistry.h"
#include "res/resource.h"
#include "tests/e2e/support/DrivenSheet.h"
#include "tests/e2e/support/LabelFit.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/win32/CommandLine.h"
#include "wizard/ConversionState.h"
#include "wizard/Wizard.h"

namespace kestrova {

namespace {

using namespace e2e;

constexpr int kNext = 0x3024;
constexpr int kFinish = 0x3025;
constexpr int kCustomRaceIndex = 11;

void ExpectLabelsFit(WindowDriver& driver, const char* page) {
    EXPECT_EQ(FontFaceOf(driver.CurrentPage()), "MS Sans Serif") << page;
    EXPECT_EQ(LabelsThatDoNotFit(driver.Sheet()), std::vector<std::string>{}) << page;
}

// The sheet's window size in pixels, and the DPI it was laid out for.
struct SheetSize {
    int dpi = 0;
    int width = 0;
    int height = 0;
};

SheetSize SizeOf(HWND sheet) {
    RECT frame{};
    GetWindowRect(sheet, &frame);
    HDC dc = GetDC(sheet);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
    ReleaseDC(sheet, dc);
    return {dpi, frame.right - frame.left, frame.bottom - frame.top};
}

TEST(LabelFitWindowTest, EveryLabelOfEveryPageFitsItsControl) {
    TempDir dir;
    const std::string face = dir.Path("face.fg");
    WriteFileBytes(face, BuildFaceGenFile(SampleCoefficients(1), Bytes(64, 0xD8)));
    const std::string plugin = dir.Path("highlander.esp");
    WriteFileBytes(plugin, BuildPlugin({RaceRecord("Kestrova Highlander", SampleRaceValues(7))}));
    const std::string save = dir.Path("save.ess");
    WriteFileBytes(save, BuildSaveGame().bytes);
    // A preview line as long as the real saves' longest, marked as damaged.
    SaveGameSpec longest;
    longest.playerName = "Da Fette Oasch";
    longest.playerLevel = 16;
    longest.location = "Kaiserliches Gefaengnis";
    Bytes damaged = BuildSaveGame(longest).bytes;
    ++damaged[damaged.size() - 12];  // the world spaces' count
    const std::string damagedSave = dir.Path("damaged.ess");
    WriteFileBytes(damagedSave, damaged);

    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    ConversionState state;
    WindowsRegistry registry;
    FolderLookup folders(registry);
    CWizard wizard(state, folders);
    std::vector<std::string> pagesSeen;
    SheetSize size;
    RunDriven(wizard, [&](WindowDriver& driver) {
        const auto check = [&](const char* page) {
            ExpectLabelsFit(driver, page);
            pagesSeen.push_back(page);
        };
        ASSERT_TRUE(driver.WaitForPageWith(IDC_FACEGEN_PATH));
        size = SizeOf(driver.Sheet());
        driver.SetText(IDC_FACEGEN_PATH, face);
        check("FaceGen file");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_EXPORT_TEXTURE));
        check("texture");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_RACE_LIST));
        driver.ChooseComboItem(IDC_RACE_LIST, kCustomRaceIndex);
        driver.SetText(IDC_CUSTOM_RACE_NAME, "Kestrova Highlander");
        driver.SetText(IDC_CUSTOM_RACE_MOD, plugin);
        check("race");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_SHAPE_KEEP));
        check("shape and tone");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_SAVE_PATH));
        driver.SetText(IDC_SAVE_PATH, damagedSave);
        EXPECT_EQ(driver.Text(IDC_SAVE_SUMMARY).find(" (damaged)"), driver.Text(IDC_SAVE_SUMMARY).size() - 10)
            << driver.Text(IDC_SAVE_SUMMARY);
        ExpectLabelsFit(driver, "save file, damaged");
        driver.SetText(IDC_SAVE_PATH, save);
        check("save file");
        ASSERT_TRUE(MoveTo(driver, kNext, IDC_RESULT_TEXT));
        EXPECT_EQ(driver.Text(IDC_RESULT_TEXT), "successfull.");
        check("result");
        ASSERT_TRUE(WaitForButton(driver, kFinish));
        driver.Press(kFinish);
    });
    EXPECT_EQ(pagesSeen.size(), 6u);
    // For the run at each DPI below, which reads them from the test's report.
    RecordProperty("dpi", size.dpi);
    RecordProperty("sheetWidth", size.width);
    RecordProperty("sheetHeight", size.height);
}

// Wine's display setting of the user, in this test's own prefix: HKCU\Control
// Panel\Desktop, LogPixels. Processes started afterwards take it up; the
// earlier setting comes back when the object goes.
class DisplayDpiSetting {
public:
    DisplayDpiSetting() {
        RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                        nullptr, &m_key, nullptr);
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegQueryValueExA(m_key, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD)
            m_earlier = value;
    }
    ~DisplayDpiSetting() {
        if (m_earlier) {
            Set(static_cast<int>(*m_earlier));
        } else {
            RegDeleteValueA(m_key, "LogPixels");
        }
        RegCloseKey(m_key);
    }
    bool Set(int dpi) {
        const DWORD value = static_cast<DWORD>(dpi);
        return RegSetValueExA(m_key, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value) ==
               ERROR_SUCCESS;
    }

private:
    HKEY m_key = nullptr;
    std::optional<DWORD> m_earlier;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A property that the test recorded, from gtest's JSON report; 0 when missing.
int RecordedProperty(const std::string& report, const std::string& name) {
    std::smatch found;
    return std::regex_search(report, found, std::regex("\"" + name + "\": \"(\\d+)\"")) ? std::stoi(found[1]) : 0;
}

// Runs the label test above in a new process of this program, with the
// display at that DPI; its exit code and the sheet's size as it reported it.
std::pair<DWORD, SheetSize> LabelTestAtDpi(DisplayDpiSetting& setting, int dpi, const TempDir& dir) {
    if (!setting.Set(dpi)) return {~0u, {}};
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string report = dir.Path("at-" + std::to_string(dpi) + ".json");
    std::string commandLine = QuotedArgument(self) +
                              " --gtest_filter=LabelFitWindowTest.EveryLabelOfEveryPageFitsItsControl " +
                              QuotedArgument("--gtest_output=json:" + report);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return {~0u, {}};
    CloseHandle(process.hThread);
    DWORD exitCode = ~0u;
    if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    const std::string text = ReadText(report);
    return {
        exitCode,
        {RecordedProperty(text, "dpi"), RecordedProperty(text, "sheetWidth"), RecordedProperty(text, "sheetHeight")}};
}

TEST(LabelFitWindowTest, AtEachDisplayDpiEveryLabelFitsAndTheWindowGrowsWithTheDpi) {
    TempDir dir;
    DisplayDpiSetting setting;
    std::vector<SheetSize> sizes;
    for (int dpi : {96, 120, 144, 192}) {
        const auto [exitCode, size] = LabelTestAtDpi(setting, dpi, dir);
        EXPECT_EQ(exitCode, 0u) << "the label test failed at " << dpi << " DPI (its failures are above)";
        EXPECT_EQ(size.dpi, dpi) << "the wizard was not laid out for the display's " << dpi << " DPI";
        sizes.push_back(size);
        std::printf("at %d DPI the sheet is %d x %d pixels\n", size.dpi, size.width, size.height);
    }
    // Its size follows the DPI, within what the fonts' whole pixels allow.
    for (const SheetSize& size : sizes) {
        const double expected = sizes.front().width * size.dpi / static_cast<double>(sizes.front().dpi);
        EXPECT_NEAR(size.width, expected, expected * 0.15) << size.dpi << " DPI";
        EXPECT_NEAR(size.height, sizes.front().height * size.dpi / static_cast<double>(sizes.front().dpi),
                    expected * 0.15)
            << size.dpi << " DPI";
    }
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        EXPECT_GT(sizes[i].width, sizes[i - 1].width) << sizes[i].dpi << " DPI";
        EXPECT_GT(sizes[i].height, sizes[i - 1].height) << sizes[i].dpi << " DPI";
    }
}

}  // namespace

}  // namespace kestrova
