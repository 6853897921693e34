// The documents' example sessions are the converter's real output. Each
// session in README.md and in the documents under doc/, an indented block that
// starts with "$ " and a command, is run in its document's order in one folder
// laid out as the repository's: fresh sample files in samples/out for each
// document (as scripts/make-samples.sh writes them) and the converter at
// build/native/cli/kestrova-convert, or as a player names it when installed,
// kestrova-convert. What the converter prints (standard output, then standard
// error) must be the block's lines. The documents are the reference: a change
// to the report changes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/ProgramRun.h"
#include "tests/fixtures/TempDir.h"
#include "tools/Samples.h"

namespace fs = std::filesystem;

namespace kestrova {

namespace {

constexpr char kSourceDir[] = KESTROVA_SOURCE_DIR;
// The converter as a built tree and as an installed one name it.
const std::vector<std::string> kConverterNames = {"build/native/cli/kestrova-convert", "kestrova-convert"};

// README.md, then doc/*.md in the order of their names, relative to the source folder.
std::vector<std::string> Documents() {
    std::vector<std::string> documents;
    for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(kSourceDir) / "doc"))
        if (entry.path().extension() == ".md") documents.push_back("doc/" + entry.path().filename().string());
    std::sort(documents.begin(), documents.end());
    documents.insert(documents.begin(), "README.md");
    return documents;
}

struct Line {
    int number = 0;  // in its document, from 1
    std::string text;
};

// One command of a session and the lines the document shows after it.
struct Session {
    int line = 0;
    std::string command;  // continuation lines joined
    std::vector<Line> output;
};

std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool StartsWith(const std::string& text, const std::string& start) { return text.compare(0, start.size(), start) == 0; }

std::vector<Session> SessionsOf(const std::vector<std::string>& lines) {
    const std::string indent = "    ";
    std::vector<Session> sessions;
    for (std::size_t i = 0; i < lines.size();) {
        if (!StartsWith(lines[i], indent + "$ ")) {
            ++i;
            continue;
        }
        Session session;
        session.line = static_cast<int>(i) + 1;
        std::string command = lines[i].substr(indent.size() + 2);
        while (!command.empty() && command.back() == '\\' && ++i < lines.size()) {
            command.pop_back();
            command +=
                lines[i].substr(lines[i].find_first_not_of(' ') == std::string::npos ? lines[i].size()
                                                                                     : lines[i].find_first_not_of(' '));
        }
        session.command = command;
        for (++i; i < lines.size() && StartsWith(lines[i], indent) && !StartsWith(lines[i], indent + "$ "); ++i)
            session.output.push_back({static_cast<int>(i) + 1, lines[i].substr(indent.size())});
        sessions.push_back(session);
    }
    return sessions;
}

// The command's words as a POSIX shell splits them, for the quoting the documents
// uses: blanks between words, single and double quotes, backslashes. False
// for anything else a shell would expand.
bool SplitWords(const std::string& command, std::vector<std::string>& words) {
    std::string word;
    bool inWord = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '\'') {
            const std::size_t end = command.find('\'', i + 1);
            if (end == std::string::npos) return false;
            word += command.substr(i + 1, end - i - 1);
            i = end;
        } else if (c == '"') {
            for (++i; i < command.size() && command[i] != '"'; ++i) {
                if (command[i] == '$' || command[i] == '`') return false;
                if (command[i] == '\\' && i + 1 < command.size() &&
                    std::string("\"\\$`").find(command[i + 1]) != std::string::npos)
                    ++i;
                word += command[i];
            }
            if (i == command.size()) return false;
        } else if (c == '\\' && i + 1 < command.size()) {
            word += command[++i];
        } else if (std::string("$`*?[]~{}|&;<>()#").find(c) != std::string::npos) {
            return false;
        } else {
            word += c;
        }
    }
    if (inWord) words.push_back(word);
    return !words.empty();
}

std::vector<std::string> OutputLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What differs between the document's lines and the program's, as the fewest
// lines shown but not printed and printed but not shown (a longest common
// subsequence); a line of each at the same place is one changed line.
std::string Differences(const std::string& document, const Session& session, const std::vector<std::string>& printed) {
    const std::vector<Line>& shown = session.output;
    const std::size_t n = shown.size(), m = printed.size();
    // common[i][j]: the longest common subsequence of shown[i..] and printed[j..].
    std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] =
                shown[i].text == printed[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    std::ostringstream out;
    const auto place = [&](std::size_t i) {
        return document + ":" +
               std::to_string(i < n ? shown[i].number : (n ? shown[n - 1].number + 1 : session.line + 1));
    };
    std::size_t i = 0, j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && shown[i].text == printed[j]) {
            ++i, ++j;
            continue;
        }
        const bool dropShown = i < n && (j == m || common[i + 1][j] >= common[i][j + 1]);
        const bool dropPrinted = j < m && (i == n || common[i][j + 1] >= common[i + 1][j]);
        if (dropShown && dropPrinted && common[i + 1][j + 1] == common[i][j]) {
            out << place(i) << ": the document shows\n    " << shown[i].text << "\n  where the converter printed\n    "
                << printed[j] << "\n";
            ++i, ++j;
        } else if (dropShown) {
            out << place(i) << ": the document shows\n    " << shown[i].text
                << "\n  which the converter did not print\n";
            ++i;
        } else {
            out << place(i) << ": the converter printed, before this line of the document,\n    " << printed[j]
                << "\n  which the document does not show\n";
            ++j;
        }
    }
    return out.str();
}

TEST(ReadmeExamplesTest, EveryConverterSessionOfTheDocumentsPrintsWhatTheyShow) {
    std::size_t count = 0;
    for (const std::string& document : Documents()) {
        const std::vector<Session> sessions = SessionsOf(ReadLines(std::string(kSourceDir) + "/" + document));
        if (sessions.empty()) continue;
        count += sessions.size();

        TempDir repository;
        WriteSamples((fs::path(repository.Path("samples")) / "out").string());
        for (const Session& session : sessions) {
            std::vector<std::string> words;
            ASSERT_TRUE(SplitWords(session.command, words))
                << document << ":" << session.line
                << ": this test runs plain commands without shell expansions: " << session.command;
            ASSERT_TRUE(std::find(kConverterNames.begin(), kConverterNames.end(), words[0]) != kConverterNames.end())
                << document << ":" << session.line << ": this test runs the converter alone";

            std::vector<std::string> arguments = {"-C", repository.Root(), KESTROVA_CONVERT_PROGRAM};
            arguments.insert(arguments.end(), words.begin() + 1, words.end());
            const ProgramRun run = RunProgram("/usr/bin/env", arguments);
            const std::string differences = Differences(document, session, OutputLines(run.out + run.err));
            if (!differences.empty()) {
                ADD_FAILURE() << document << ":" << session.line << ": $ " << session.command << "\n"
                              << differences
                              << "The documents show the converter's real output: whoever changes what the "
                                 "converter prints updates these lines to match.";
            }
        }
    }
    EXPECT_GE(count, 3u) << "the sessions with the sample files: a conversion, the same again, and a dry run";
}

}  // namespace

}  // namespace kestrova
