/*
 * Checks how UnixPathInWinePrefix turns a Windows path into a Unix path by way of the drive
 * entries in a Wine prefix's dosdevices folder. The fixture builds a small prefix in a temporary
 * folder, and its helper folds success and failure into one string, so a test compares a single
 * value. The folders named behind the drives are not created in the prefix, so the translation may
 * not depend on their existence.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "gamefolders/WinePath.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

// A prefix laid out as wineboot makes it: c: and z: linked, plus a d: linked
// to a folder outside the prefix and an e: that is a plain folder.
class WinePathTest : public testing::Test {
protected:
    WinePathTest() {
        fs::create_directories(prefix + "/drive_c");
        fs::create_directories(prefix + "/dosdevices");
        fs::create_directories(dir.Path("disc"));
        // The target is relative to dosdevices, as a symbolic link's target is read from the
        // folder that holds the link. The tests expect the plain prefix/drive_c, without
        // dosdevices/.. left in the path.
        fs::create_directory_symlink("../drive_c", prefix + "/dosdevices/c:");
        fs::create_directory_symlink("/", prefix + "/dosdevices/z:");
        fs::create_directory_symlink(dir.Path("disc"), prefix + "/dosdevices/d:");
        fs::create_directories(prefix + "/dosdevices/e:");
    }

    // On failure the output string is shown too, so "(none: unchanged)" proves both the refusal
    // and that the output was left alone.
    std::string Unix(const std::string& windowsPath) {
        std::string unixPath = "unchanged";
        return UnixPathInWinePrefix(prefix, windowsPath, unixPath) ? unixPath : "(none: " + unixPath + ")";
    }

    // Has to be declared before prefix, whose initializer calls it: members are initialized in the
    // order of declaration.
    TempDir dir;
    const std::string prefix = dir.Path("prefix");
};

TEST_F(WinePathTest, FollowsTheDriveLinks) {
    EXPECT_EQ(Unix("C:\\Program Files\\Oblivion\\"), prefix + "/drive_c/Program Files/Oblivion");
    EXPECT_EQ(Unix("c:\\users\\me\\Documents"), prefix + "/drive_c/users/me/Documents");
    EXPECT_EQ(Unix("Z:\\home\\me\\Games\\Oblivion"), "/home/me/Games/Oblivion");
    EXPECT_EQ(Unix("D:\\Oblivion\\"), dir.Path("disc") + "/Oblivion");
    EXPECT_EQ(Unix("E:\\Oblivion"), prefix + "/dosdevices/e:/Oblivion");
}

TEST_F(WinePathTest, JoinsNamesWithSingleSlashes) {
    EXPECT_EQ(Unix("C:\\\\Games\\\\\\Oblivion\\\\"), prefix + "/drive_c/Games/Oblivion");
    EXPECT_EQ(Unix("C:/Games/Oblivion/"), prefix + "/drive_c/Games/Oblivion");
    EXPECT_EQ(Unix("C:\\"), prefix + "/drive_c");
    // The root already ends in a slash, so nothing may be added to it or cut from it.
    EXPECT_EQ(Unix("Z:\\"), "/");
    EXPECT_EQ(Unix("C:"), prefix + "/drive_c");
}

// Only the link goes and the drive_c folder stays, so C: has to fall back to that folder.
TEST_F(WinePathTest, DriveCWithoutItsLinkIsDriveC) {
    fs::remove(prefix + "/dosdevices/c:");
    EXPECT_EQ(Unix("C:\\Games"), prefix + "/drive_c/Games");
}

// In turn: a drive without an entry, a relative path, a network share, a path from the root of an
// unnamed drive, an empty path, and a digit in place of the drive letter.
TEST_F(WinePathTest, RefusesPathsWithoutADriveOfThePrefix) {
    EXPECT_EQ(Unix("F:\\Games"), "(none: unchanged)");
    EXPECT_EQ(Unix("Games\\Oblivion"), "(none: unchanged)");
    EXPECT_EQ(Unix("\\\\server\\share\\Oblivion"), "(none: unchanged)");
    EXPECT_EQ(Unix("\\Games"), "(none: unchanged)");
    EXPECT_EQ(Unix(""), "(none: unchanged)");
    EXPECT_EQ(Unix("1:\\Games"), "(none: unchanged)");
}

}  // namespace

}  // namespace kestrova
