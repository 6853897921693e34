// Every option that kestrova-convert --help names is described in the
// converter's manual page and offered by its bash completion, and both manual
// pages name the program's version: a new option is documented where a user
// looks for it.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "tests/cli/ProgramRun.h"

namespace kestrova {

namespace {

const std::string kSource = KESTROVA_SOURCE_DIR;
const std::string kManualPage = kSource + "/doc/man/kestrova-convert.1";
const std::string kWizardManualPage = kSource + "/doc/man/kestrova-converter.1";
const std::string kCompletion = kSource + "/res/kestrova-convert.bash-completion";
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
