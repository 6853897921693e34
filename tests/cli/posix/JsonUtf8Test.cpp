// The converter's JSON is valid UTF-8 whatever bytes a file's name holds (Linux
// allows any but '/' and 0): each byte that begins no valid UTF-8 sequence is
// written as U+FFFD, valid sequences as they are. Told over --info --json with
// a save game of that name, which does not exist.
#include <gtest/gtest.h>

#include <string>

#include "cli/ExitCode.h"
#include "tests/cli/ConverterProgram.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

#define R "\xEF\xBF\xBD"  // U+FFFD

struct ByteCase {
    const char* name;
    std::string bytes;    // in the save game's name
    std::string written;  // in the JSON string
};

void PrintTo(const ByteCase& c, std::ostream* out) { *out << c.name; }

class JsonUtf8Test : public testing::TestWithParam<ByteCase> {};

TEST_P(JsonUtf8Test, WritesValidSequencesAsTheyAreAndEveryOtherByteAsTheReplacement) {
    const ByteCase& c = GetParam();
    TempDir dir;
    const std::string folder = dir.Path("");
    const ProgramRun run = RunConverter({"--info", "--json", folder + "a" + c.bytes + "z"}, dir.Path("home"));
    EXPECT_EQ(run.exitCode, static_cast<int>(ExitCode::SaveGame)) << run.err;
    const std::string expected = "[\n{\"saveGame\":\"" + folder + "a" + c.written + "z\",\"exitCode\":5,";
    EXPECT_EQ(run.out.substr(0, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Bytes, JsonUtf8Test,
                         testing::Values(ByteCase{"Ascii", "b", "b"},
                                         ByteCase{"QuoteBackslashAndControl", "\"\\\x01\x1F", "\\\"\\\\\\u0001\\u001F"},
                                         ByteCase{"SmallestTwoByte", "\xC2\x80", "\xC2\x80"},
                                         ByteCase{"OverlongTwoByteLeadC0", "\xC0\x80", R R},
                                         ByteCase{"OverlongTwoByteLeadC1", "\xC1\xBF", R R},
                                         ByteCase{"LargestTwoByte", "\xDF\xBF", "\xDF\xBF"},
                                         ByteCase{"OverlongThreeByte", "\xE0\x9F\xBF", R R R},
                                         ByteCase{"SmallestThreeByte", "\xE0\xA0\x80", "\xE0\xA0\x80"},
                                         ByteCase{"LastBeforeTheSurrogates", "\xED\x9F\xBF", "\xED\x9F\xBF"},
                                         ByteCase{"FirstSurrogate", "\xED\xA0\x80", R R R},
                                         ByteCase{"LastSurrogate", "\xED\xBF\xBF", R R R},
                                         ByteCase{"FirstAfterTheSurrogates", "\xEE\x80\x80", "\xEE\x80\x80"},
                                         ByteCase{"OverlongFourByte", "\xF0\x8F\xBF\xBF", R R R R},
                                         ByteCase{"SmallestFourByte", "\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},
                                         ByteCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
                                         ByteCase{"AboveTheLargestCodePoint", "\xF4\x90\x80\x80", R R R R},
                                         ByteCase{"LeadF5", "\xF5\x80\x80\x80", R R R R}, ByteCase{"LeadFF", "\xFF", R},
                                         ByteCase{"LoneContinuation", "\x80", R},
                                         ByteCase{"CutShortBeforeTheEnd", "\xE2\x82", R R},
                                         ByteCase{"ContinuationMissingInside", "\xF0\x90\x41\x80", R R "A" R}),
                         [](const testing::TestParamInfo<ByteCase>& info) { return std::string(info.param.name); });

#undef R

}  // namespace

}  // namespace kestrova
