/*
 * Checks which library folders and app ids ReadSteamLibraries takes from the two
 * libraryfolders.vdf files that a Steam folder may hold. The tests write list texts, or a folder
 * in place of a list, into a fake home, read the Steam folder there and compare the result entry
 * by entry. The Steam folder itself comes first in the result, followed by the libraries of the
 * steamapps list and then those of the config list. The parameterized cases cover the formats and
 * malformed texts, and the later tests cover the order of the lists and the limits on library
 * count and file size.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamefolders/SteamLibraries.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"

namespace kestrova {

namespace {

// The word STEAM stands in the texts because the fake home's path is known only once the test
// runs. The test puts the real folder in its place, both in the text written and in the folders
// expected.
struct ListCase {
    const char* name;
    std::string place;                   // of the list in the Steam folder
    std::string text;                    // with STEAM for the Steam folder
    std::vector<SteamLibrary> expected;  // after the Steam folder itself, with STEAM likewise
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ListCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

std::string Replaced(std::string text, const std::string& steam) {
    // The search goes on behind the inserted folder, not at its start. A Steam folder whose own
    // path held STEAM would otherwise be replaced within itself without end.
    for (std::size_t at = text.find("STEAM"); at != std::string::npos; at = text.find("STEAM", at + steam.size()))
        text.replace(at, 5, steam);
    return text;
}

class SteamLibrariesTest : public testing::TestWithParam<ListCase> {};

TEST_P(SteamLibrariesTest, ReadsTheSteamFolderAndItsList) {
    const ListCase& c = GetParam();
    FakeLinuxHome home;
    const std::string steam = home.Home() + "/.local/share/Steam";
    FakeLinuxHome::Write(steam + c.place, Replaced(c.text, steam));

    const std::vector<SteamLibrary> libraries = ReadSteamLibraries(steam);
    // One more than expected, for the Steam folder itself. The assertion ends the test on a
    // mismatch, so the indexes below stay in range.
    ASSERT_EQ(libraries.size(), c.expected.size() + 1);
    EXPECT_EQ(libraries[0].folder, steam);
    // The first entry has no apps even when the list gives some for the Steam folder. In the
    // current format the folder then appears twice: first without apps, then as library "0" with
    // 7600 and 228980.
    EXPECT_TRUE(libraries[0].apps.empty());
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(libraries[i + 1].folder, Replaced(c.expected[i].folder, steam)) << i;
        EXPECT_EQ(libraries[i + 1].apps, c.expected[i].apps) << i;
    }
}

const char kSteamapps[] = "/steamapps/libraryfolders.vdf";
const char kConfig[] = "/config/libraryfolders.vdf";

// Texts as Steam's releases wrote them: before June 2021, from June 2021
// (blocks without apps yet), and now (the Steam folder itself listed as "0").
const std::string kOld =
    "\"LibraryFolders\"\n{"
    "\n\t\"TimeNextStatsReport\"\t\t\"1558451506\"\n\t\"ContentStatsID\"\t\t\"7825075166457755736\"\n"
    "\t\"1\"\t\t\"/media/games/SteamLibrary\"\n\t\"2\"\t\t\"/mnt/ssd\"\n}\n";
// Here a library is a numbered block with a path inside, where the older text has the path as the
// number's own value. The contentstatsid entry beside the blocks is not a library, and the empty
// apps block gives a library without apps.
const std::string kJune2021 =
    "\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\t\"-5740639267058770728\"\n\t\"1\"\n\t{\n"
    "\t\t\"path\"\t\t\"/media/games/"
    "SteamLibrary\"\n\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"8152063291376049057\"\n"
    "\t\t\"totalsize\"\t\t\"512108785664\"\n\t\t\"apps\"\n\t\t{\n\t\t}\n\t}\n}\n";
// Only the keys of an apps block are expected in the result, as text and in file order. The values
// next to them, such as 1617213128 for 7600, are not returned.
const std::string kCurrent =
    "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"STEAM\"\n\t\t\"label\"\t\t\"\"\n"
    "\t\t\"contentid\"\t\t\"139528875376889895\"\n\t\t\"totalsize\"\t\t\"0\"\n"
    "\t\t\"update_clean_bytes_tally\"\t\t\"41190949633\"\n\t\t\"time_last_update_corruption\"\t\t\"0\"\n"
    "\t\t\"apps\"\n\t\t{\n\t\t\t\"7600\"\t\t\"1617213128\"\n\t\t\t\"228980\"\t\t\"247963842\"\n\t\t}\n\t}\n"
    "\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/run/media/mmcblk0p1\"\n\t\t\"label\"\t\t\"\"\n"
    "\t\t\"contentid\"\t\t\"961141429141730119\"\n\t\t\"totalsize\"\t\t\"503513473024\"\n"
    "\t\t\"apps\"\n\t\t{\n\t\t\t\"22330\"\t\t\"4404547203\"\n\t\t}\n\t}\n}\n";

// In EntriesWithoutPathsSkipped, "1" has no path, "2" has a block as its path and "3" is an empty
// string, so only "4" gives a library. Malformed ends inside a quoted string, and the path begun
// there must not be returned. NotText passes its length of 5 because the text holds a zero byte,
// at which a plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Lists, SteamLibrariesTest,
    testing::Values(
        ListCase{"OldFormatInSteamapps", kSteamapps, kOld, {{"/media/games/SteamLibrary", {}}, {"/mnt/ssd", {}}}},
        ListCase{"OldFormatInConfig", kConfig, kOld, {{"/media/games/SteamLibrary", {}}, {"/mnt/ssd", {}}}},
        ListCase{"June2021FormatInSteamapps", kSteamapps, kJune2021, {{"/media/games/SteamLibrary", {}}}},
        ListCase{"CurrentFormatInSteamapps",
                 kSteamapps,
                 kCurrent,
                 {{"STEAM", {"7600", "228980"}}, {"/run/media/mmcblk0p1", {"22330"}}}},
        ListCase{"CurrentFormatInConfig",
                 kConfig,
                 kCurrent,
                 {{"STEAM", {"7600", "228980"}}, {"/run/media/mmcblk0p1", {"22330"}}}},
        ListCase{"EntriesWithoutPathsSkipped",
                 kSteamapps,
                 "\"libraryfolders\" { \"1\" { \"label\" \"x\" } \"2\" { \"path\" { } } \"3\" \"\" \"4\" \"/ok\" }",
                 {{"/ok", {}}}},
        ListCase{"OtherTopLevelBlock", kSteamapps, "\"InstallConfigStore\" { \"1\" \"/nowhere\" }", {}},
        ListCase{"Malformed", kSteamapps, "\"libraryfolders\" { \"1\" \"/media/games", {}},
        ListCase{"NotText", kConfig, std::string("\xff\xfe\0\"\x01", 5), {}}),
    [](const testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

// The lists are in different formats, so this also shows that the format is worked out for each
// file and not once for the Steam folder.
TEST(SteamLibrariesBothPlacesTest, ReadsBothListsInOrder) {
    FakeLinuxHome home;
    const std::string steam = home.Home() + "/.steam/steam";
    FakeLinuxHome::Write(steam + kSteamapps, FakeLinuxHome::NewLibraryList({{"/a", {"1"}}}));
    FakeLinuxHome::Write(steam + kConfig, FakeLinuxHome::OldLibraryList({"/b"}));

    const std::vector<SteamLibrary> libraries = ReadSteamLibraries(steam);
    ASSERT_EQ(libraries.size(), 3u);
    EXPECT_EQ(libraries[1].folder, "/a");
    EXPECT_EQ(libraries[1].apps, std::vector<std::string>{"1"});
    EXPECT_EQ(libraries[2].folder, "/b");
}

// On POSIX a folder can be opened for reading but the read fails, so the place has to count as
// having no list and not as an error.
TEST(SteamLibrariesBothPlacesTest, AFolderInPlaceOfTheListAddsNothing) {
    FakeLinuxHome home;
    const std::string steam = home.Home() + "/.steam/steam";
    FakeLinuxHome::MakeFolder(steam + kSteamapps);

    const std::vector<SteamLibrary> libraries = ReadSteamLibraries(steam);
    ASSERT_EQ(libraries.size(), 1u);
    EXPECT_EQ(libraries[0].folder, steam);
}

// A list in the current format of count libraries named /nowhere/0 onwards, in
// the layout Steam writes but without the fields the lookup does not read.
std::string ListOfMany(std::size_t count, std::size_t first = 0) {
    std::string text = "\"libraryfolders\"\n{\n";
    // The start value shifts both the block numbers and the paths: a count of 60 from 1000 gives
    // /nowhere/1000 to /nowhere/1059.
    for (std::size_t i = first; i < first + count; ++i) {
        const std::string number = std::to_string(i);
        text +=
            "\t\"" + number + "\"\n\t{\n\t\t\"path\"\t\t\"/nowhere/" + number + "\"\n\t\t\"apps\"\n\t\t{\n\t\t}\n\t}\n";
    }
    return text + "}\n";
}

// The limit of 100 does not count the Steam folder, hence 101 entries with /nowhere/99 at index
// 100. The libraries kept are the first in file order, and the excess is dropped without
// discarding the list.
TEST(SteamLibrariesBoundsTest, TakesTheFirst100LibrariesOfAListOf200000) {
    FakeLinuxHome home;
    const std::string steam = home.Home() + "/.local/share/Steam";
    FakeLinuxHome::Write(steam + kSteamapps, ListOfMany(200000));

    const std::vector<SteamLibrary> libraries = ReadSteamLibraries(steam);
    ASSERT_EQ(libraries.size(), 101u);
    EXPECT_EQ(libraries[0].folder, steam);
    EXPECT_EQ(libraries[1].folder, "/nowhere/0");
    EXPECT_EQ(libraries[100].folder, "/nowhere/99");
}

// The limit is shared, not per file. The first list fills indexes 1 to 60, which leaves room for
// 40 of the second: /nowhere/1000 at index 61 up to /nowhere/1039 at index 100.
TEST(SteamLibrariesBoundsTest, Counts100LibrariesOverBothLists) {
    FakeLinuxHome home;
    const std::string steam = home.Home() + "/.local/share/Steam";
    FakeLinuxHome::Write(steam + kSteamapps, ListOfMany(60));
    FakeLinuxHome::Write(steam + kConfig, ListOfMany(60, 1000));

    const std::vector<SteamLibrary> libraries = ReadSteamLibraries(steam);
    ASSERT_EQ(libraries.size(), 101u);
    EXPECT_EQ(libraries[60].folder, "/nowhere/59");
    EXPECT_EQ(libraries[61].folder, "/nowhere/1000");
    EXPECT_EQ(libraries[100].folder, "/nowhere/1039");
}

// A list of one library, padded with a comment to the size given.
std::string ListOfSize(std::size_t size) {
    const std::string list = "\"libraryfolders\" { \"1\" \"/media/games\" }\n//";
    // The list ends in the // of a comment, so the padding does not change its meaning. One byte
    // is held back for the final newline, which makes the total exactly the size given. The size
    // has to be larger than the list, or the unsigned subtraction would wrap around.
    return list + std::string(size - list.size() - 1, 'x') + "\n";
}

// A file of 16777216 bytes is read and one of 16777217 is passed over whole. It is not cut at the
// limit: its library stands at the very start and would survive a cut, yet only the Steam folder
// is returned.
TEST(SteamLibrariesBoundsTest, ReadsAListOf16MiBAndNoLargerOne) {
    FakeLinuxHome home;
    const std::string steam = home.Home() + "/.local/share/Steam";
    FakeLinuxHome::Write(steam + kSteamapps, ListOfSize(16u << 20));
    std::vector<SteamLibrary> libraries = ReadSteamLibraries(steam);
    ASSERT_EQ(libraries.size(), 2u);
    EXPECT_EQ(libraries[1].folder, "/media/games");

    FakeLinuxHome::Write(steam + kSteamapps, ListOfSize((16u << 20) + 1));
    libraries = ReadSteamLibraries(steam);
    ASSERT_EQ(libraries.size(), 1u);
    EXPECT_EQ(libraries[0].folder, steam);
}

}  // namespace

}  // namespace kestrova
