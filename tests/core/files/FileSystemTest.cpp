#include "core/files/FileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

TEST(MoveFileToFreeNameTest, NeverTakesTheNameOfAFileThatIsThere) {
    TempDir dir;
    const std::string from = dir.Path("copy.tmp");
    const std::string taken = dir.Path("taken.bin");
    WriteFileBytes(from, Bytes{1, 2, 3});
    WriteFileBytes(taken, Bytes{9});

    EXPECT_FALSE(MoveFileToFreeName(from, taken));
    EXPECT_EQ(ReadFileBytes(taken), Bytes{9});
    EXPECT_EQ(ReadFileBytes(from), (Bytes{1, 2, 3}));

    EXPECT_TRUE(MoveFileToFreeName(from, dir.Path("free.bin")));
    EXPECT_EQ(ReadFileBytes(dir.Path("free.bin")), (Bytes{1, 2, 3}));
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"free.bin", "taken.bin"}));
}

TEST(MoveFileOntoTest, ReplacesTheHeldFileAndClosesIt) {
    TempDir dir;
    const std::string from = dir.Path("copy.tmp");
    const std::string target = dir.Path("backup.bin");
    WriteFileBytes(from, Bytes{1, 2, 3});
    WriteFileBytes(target, Bytes(50, 0x42));

    CMyFile held;
    ASSERT_TRUE(OpenForReplacing(target, held));
    EXPECT_TRUE(MoveFileOnto(from, held));
    EXPECT_FALSE(held.IsOpen());
    EXPECT_EQ(ReadFileBytes(target), (Bytes{1, 2, 3}));
    EXPECT_EQ(FolderEntries(dir.Root()), std::vector<std::string>{"backup.bin"});
}

TEST(EmptyFileTest, LeavesNothingAndStandsAtTheStart) {
    TempDir dir;
    const std::string path = dir.Path("backup.bin");
    WriteFileBytes(path, Bytes(50, 0x42));
    CMyFile file;
    ASSERT_TRUE(OpenForReplacing(path, file));
    file.Seek(20, CMyFile::SeekFrom::Begin);
    EmptyFile(file);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.GetPosition(), 0u);
    file.Write("ab", 2);
    file.Close();
    EXPECT_EQ(ReadFileBytes(path), (Bytes{'a', 'b'}));
}

}  // namespace kestrova
