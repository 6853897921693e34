// Every option that kestrova-convert --help names is described in the
// converter's manual page and in the player's guide of each system, and
// offered by its bash completion; every exit code it names is in the manual
// page and the guides; both manual pages name the program's version: a new
// option or exit code is documented where a user looks for it.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/cli/ProgramRun.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

const std::string kSource = KESTROVA_SOURCE_DIR;
const std::string kManualPage = kSource + "/doc/man/kestrova-convert.1";
const std::string kWizardManualPage = kSource + "/doc/man/kestrova-converter.1";
const std::string kCompletion = kSource + "/res/kestrova-convert.bash-completion";
const std::string kGuideSource = kSource + "/doc/guide.txt";
const std::string kMakeGuide = kSource + "/scripts/make-guide.py";
constexpr char kBashCompletion[] = "/usr/share/bash-completion/bash_completion";

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> OptionsIn(const std::string& text, const std::regex& pattern) {
    std::set<std::string> options;
    for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it) options.insert((*it)[1]);
    return options;
}

// The options that --help names: -x and --name, standing alone as words.
std::set<std::string> HelpOptions() {
    const ProgramRun help = RunProgram(KESTROVA_CONVERT_PROGRAM, {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    return OptionsIn(help.out, std::regex(R"((?:^|[\s\[|,])(--?[A-Za-z][A-Za-z-]*))"));
}

TEST(ConverterOptionsDocumentedTest, EveryOptionOfTheHelpHasAnEntryInTheManualPage) {
    const std::string page = ReadText(kManualPage);
    ASSERT_FALSE(page.empty()) << kManualPage;
    const std::size_t options = page.find("\n.SH OPTIONS\n"), next = page.find("\n.SH ", options + 1);
    ASSERT_NE(options, std::string::npos) << "no OPTIONS section";
    const std::string section = page.substr(options, next - options);
    // The line after each .TP names the entry's options, in roff's "\-".
    std::set<std::string> described;
    std::istringstream lines(section);
    for (std::string line, previous; std::getline(lines, line); previous = line) {
        if (previous != ".TP") continue;
        std::string plain = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        for (const std::string& option : OptionsIn(plain, std::regex(R"((?:^|[\s"])(--?[A-Za-z][A-Za-z-]*))")))
            described.insert(option);
    }
    for (const std::string& option : HelpOptions())
        EXPECT_TRUE(described.count(option)) << option << " has no entry under OPTIONS in " << kManualPage;
}

TEST(ConverterOptionsDocumentedTest, EveryOptionOfTheHelpIsOfferedByTheBashCompletion) {
    ASSERT_TRUE(std::ifstream(kBashCompletion).good())
        << kBashCompletion << " is missing: the package bash-completion (scripts/install-deps.sh installs it)";
    // What the completion offers for a lone "-", as bash asks for it.
    const std::string script = std::string("source ") + kBashCompletion + " && source \"$1\" && " +
                               "COMP_WORDS=(kestrova-convert -) COMP_CWORD=1 COMP_LINE='kestrova-convert -' "
                               "COMP_POINT=18 && _kestrova_convert kestrova-convert - kestrova-convert && "
                               "printf '%s\\n' \"${COMPREPLY[@]}\"";
    const ProgramRun run = RunProgram("/bin/bash", {"-c", script, "completion", kCompletion});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::set<std::string> offered;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) offered.insert(line);
    for (const std::string& option : HelpOptions())
        EXPECT_TRUE(offered.count(option)) << option << " is not offered by " << kCompletion;
}

// The player's guide for a system, as the build makes it from its one source.
std::string Guide(const std::string& system) {
    TempDir dir;
    const ProgramRun run =
        RunProgram("/usr/bin/python3", {kMakeGuide, system, KESTROVA_VERSION, kGuideSource, dir.Path("guide")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return ReadText(dir.Path("guide"));
}

const char* const kSystems[] = {"windows", "linux"};

// The numbers that begin the lines of an exit code list: "  2  usage: ...".
std::set<std::string> ExitCodesIn(const std::string& text, const std::string& heading) {
    std::set<std::string> codes;
    const std::size_t start = text.find(heading);
    if (start == std::string::npos) return codes;
    std::istringstream lines(text.substr(start));
    const std::regex code(R"(^\s+(\d+)\s\s+\S.*)");
    std::smatch match;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // Windows's line ends
        if (std::regex_match(line, match, code)) codes.insert(match[1]);
    }
    return codes;
}

std::set<std::string> HelpExitCodes() {
    const ProgramRun help = RunProgram(KESTROVA_CONVERT_PROGRAM, {"--help"});
    return ExitCodesIn(help.out, "Exit codes:");
}

TEST(ConverterOptionsDocumentedTest, EveryOptionOfTheHelpIsInThePlayersGuideOfEachSystem) {
    for (const char* system : kSystems) {
        const std::string guide = Guide(system);
        ASSERT_FALSE(guide.empty()) << system;
        const std::set<std::string> named = OptionsIn(guide, std::regex(R"((?:^|[\s\[|,"])(--?[A-Za-z][A-Za-z-]*))"));
        for (const std::string& option : HelpOptions())
            EXPECT_TRUE(named.count(option))
                << option << " is not in the " << system << " guide made from " << kGuideSource;
    }
}

TEST(ConverterOptionsDocumentedTest, EveryExitCodeOfTheHelpIsInTheManualPageAndTheGuides) {
    const std::set<std::string> codes = HelpExitCodes();
    ASSERT_GE(codes.size(), 10u) << "the exit codes of --help";

    // Under EXIT STATUS, each code is a .TP entry of its own: ".TP", then ".B 5".
    const std::string page = ReadText(kManualPage);
    const std::size_t status = page.find("\n.SH EXIT STATUS\n"), next = page.find("\n.SH ", status + 1);
    ASSERT_NE(status, std::string::npos) << "no EXIT STATUS section in " << kManualPage;
    const std::string section = page.substr(status, next - status);
    for (const std::string& code : codes)
        EXPECT_NE(section.find("\n.TP\n.B " + code + "\n"), std::string::npos)
            << "exit code " << code << " has no entry under EXIT STATUS in " << kManualPage;

    for (const char* system : kSystems) {
        const std::set<std::string> listed = ExitCodesIn(Guide(system), "The exit code tells");
        for (const std::string& code : codes)
            EXPECT_TRUE(listed.count(code)) << "exit code " << code << " is not in the " << system << " guide";
    }
}

TEST(ConverterOptionsDocumentedTest, BothManualPagesNameTheProgramsVersion) {
    for (const std::string& path : {kManualPage, kWizardManualPage}) {
        std::istringstream lines(ReadText(path));
        std::string line;
        while (std::getline(lines, line) && line.compare(0, 4, ".TH ") != 0) {
        }
        EXPECT_NE(line.find("\"Kestrova Converter " KESTROVA_VERSION "\""), std::string::npos) << path << ": " << line;
    }
}

}  // namespace

}  // namespace kestrova
