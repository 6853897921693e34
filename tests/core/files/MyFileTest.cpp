/*
 * Exercises CMyFile on real files in a temporary folder: opening in the different modes, moving
 * the position, reading, writing, closing and failing. SetUp gives every MyFileTest case a new
 * ten-byte file, and several cases compare the bytes on disk with what they expect once the
 * CMyFile has let go of them. Two kinds of failure are kept apart: Open answers false, while Seek,
 * Read or Write on an open file throws FileError. The disk-full case at the end uses no fixture
 * and is built only outside Windows.
 */
#include "core/files/MyFile.h"

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/FileError.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

class MyFileTest : public ::testing::Test {
protected:
    TempDir dir;
    // Initialised from dir, so it has to be declared after it.
    std::string path = dir.Path("data.bin");
    // The byte at offset n is n + 1, so a wrong offset shows up as a wrong value.
    Bytes content{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

    void SetUp() override { WriteFileBytes(path, content); }
};

// Takes away the write bits only; the file stays readable, so a test can still compare its bytes
// afterwards.
void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

}  // namespace

TEST_F(MyFileTest, ReadsUpToTheEndAndReportsTheShortRead) {
    CMyFile file;
    ASSERT_TRUE(file.Open(path, CMyFile::Mode::Read));
    EXPECT_EQ(file.GetLength(), content.size());
    EXPECT_EQ(file.Seek(6, CMyFile::SeekFrom::Begin), 6u);
    std::uint8_t buffer[8] = {};
    // Ten bytes less the six skipped leave four, though eight are asked for: a short read is a
    // smaller count, not an error.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 4u);
    EXPECT_EQ(Bytes(buffer, buffer + 4), Bytes(content.begin() + 6, content.end()));
    EXPECT_EQ(file.GetPosition(), content.size());
    // At the end of the file a read gives 0 and does not throw.
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 0u);
}

TEST_F(MyFileTest, SeeksFromTheCurrentPosition) {
    CMyFile file;
    ASSERT_TRUE(file.Open(path, CMyFile::Mode::Read));
    file.Seek(7, CMyFile::SeekFrom::Begin);
    // Seek returns the new position counted from the start: 7 - 3 = 4, then 4 + 2 = 6.
    EXPECT_EQ(file.Seek(-3, CMyFile::SeekFrom::Current), 4u);
    EXPECT_EQ(file.Seek(2, CMyFile::SeekFrom::Current), 6u);
    EXPECT_EQ(file.GetPosition(), 6u);
}

TEST_F(MyFileTest, ReadWriteChangesTheFileInPlace) {
    {
        CMyFile file;
        ASSERT_TRUE(file.Open(path, CMyFile::Mode::ReadWrite));
        file.Seek(2, CMyFile::SeekFrom::Begin);
        const std::uint8_t patch[] = {0xAA, 0xBB};
        file.Write(patch, sizeof patch);
        EXPECT_EQ(file.GetPosition(), 4u);
        file.Close();
        EXPECT_FALSE(file.IsOpen());
    }
    // The whole file is compared, so the eight bytes around the patch and the length must have
    // stayed as they were.
    Bytes expected = content;
    expected[2] = 0xAA;
    expected[3] = 0xBB;
    EXPECT_EQ(ReadFileBytes(path), expected);
}

TEST_F(MyFileTest, CreateWriteEmptiesAnExistingFileAndCreatesAMissingOne) {
    // The first target holds ten bytes, the second does not exist; both must end up as the single
    // byte written.
    for (const std::string& target : {path, dir.Path("new.bin")}) {
        CMyFile file;
        ASSERT_TRUE(file.Open(target, CMyFile::Mode::CreateWrite)) << target;
        EXPECT_EQ(file.GetLength(), 0u);
        const std::uint8_t byte = 0x42;
        file.Write(&byte, 1);
        file.Close();
        EXPECT_EQ(ReadFileBytes(target), Bytes{0x42});
    }
}

TEST_F(MyFileTest, CreateNewMakesAMissingFileAndLeavesAnExistingOneAlone) {
    const Bytes before = ReadFileBytes(path);
    CMyFile existing;
    EXPECT_FALSE(existing.Open(path, CMyFile::Mode::CreateNew));
    EXPECT_EQ(ReadFileBytes(path), before);

    CMyFile fresh;
    ASSERT_TRUE(fresh.Open(dir.Path("new.bin"), CMyFile::Mode::CreateNew));
    const std::uint8_t byte = 0x42;
    fresh.Write(&byte, 1);
    fresh.Close();
    EXPECT_EQ(ReadFileBytes(dir.Path("new.bin")), Bytes{0x42});
}

TEST_F(MyFileTest, RefusesWhatCannotBeOpened) {
    // Matters only for the two rows that open path for writing; the other rows fail for reasons of
    // their own.
    MakeReadOnly(path);
    struct Case {
        std::string path;
        CMyFile::Mode mode;
    };
    // In turn: a missing file in the modes that do not create one, a folder in three modes, a file
    // without write permission, a file in a folder that does not exist, and an empty path.
    const Case cases[] = {
        {dir.Path("missing.bin"), CMyFile::Mode::Read},
        {dir.Path("missing.bin"), CMyFile::Mode::ReadWrite},
        {dir.Root(), CMyFile::Mode::Read},
        {dir.Root(), CMyFile::Mode::ReadWrite},
        {dir.Root(), CMyFile::Mode::CreateWrite},
        {path, CMyFile::Mode::ReadWrite},
        {path, CMyFile::Mode::CreateWrite},
        {dir.Path("no-such-folder") + "/file.bin", CMyFile::Mode::CreateWrite},
        {"", CMyFile::Mode::Read},
    };
    for (const Case& c : cases) {
        CMyFile file;
        EXPECT_FALSE(file.Open(c.path, c.mode)) << c.path << " mode " << static_cast<int>(c.mode);
        EXPECT_FALSE(file.IsOpen());
    }
    // A refused CreateWrite must not have emptied the file, nor a refused ReadWrite have created
    // the missing one.
    EXPECT_EQ(ReadFileBytes(path), content);
    EXPECT_FALSE(fs::exists(dir.Path("missing.bin")));
}

TEST_F(MyFileTest, ASecondOpenIsRefusedWhileTheFileIsHeld) {
    const CMyFile::Mode modes[] = {CMyFile::Mode::Read, CMyFile::Mode::ReadWrite, CMyFile::Mode::CreateWrite};
    for (CMyFile::Mode held : {CMyFile::Mode::Read, CMyFile::Mode::ReadWrite}) {
        CMyFile holder;
        ASSERT_TRUE(holder.Open(path, held));
        // Even a reader beside a reader is refused, and that within one process, where both
        // objects belong to the same program.
        for (CMyFile::Mode second : modes) {
            CMyFile other;
            EXPECT_FALSE(other.Open(path, second)) << static_cast<int>(held) << " / " << static_cast<int>(second);
        }
        // The refused create did not empty the file under its holder.
        EXPECT_EQ(holder.GetLength(), content.size());
        holder.Close();
        // Opening works once the holder has closed, so it was the holder that caused the refusals.
        CMyFile after;
        EXPECT_TRUE(after.Open(path, CMyFile::Mode::Read));
    }
}

TEST_F(MyFileTest, TheDestructorLetsGoOfTheFile) {
    {
        CMyFile file;
        ASSERT_TRUE(file.Open(path, CMyFile::Mode::ReadWrite));
    }
    // No Close was called above. Were the file still held, this open would be refused as in the
    // test before.
    CMyFile again;
    EXPECT_TRUE(again.Open(path, CMyFile::Mode::ReadWrite));
}

TEST_F(MyFileTest, ClosingAFileThatIsNotOpenDoesNothing) {
    CMyFile file;
    EXPECT_NO_THROW(file.Close());
    ASSERT_TRUE(file.Open(path, CMyFile::Mode::Read));
    file.Close();
    EXPECT_NO_THROW(file.Close());
}

TEST_F(MyFileTest, FailuresOnAnOpenFileRaiseFileErrorWithThePath) {
    CMyFile file;
    ASSERT_TRUE(file.Open(path, CMyFile::Mode::Read));
    const std::uint8_t byte = 0;
    // FAIL returns from the test instead of throwing, so the handler below cannot swallow it.
    try {
        file.Write(&byte, 1);
        FAIL() << "a write to a file opened for reading went through";
    } catch (const FileError& error) {
        EXPECT_EQ(error.Path(), path);
        EXPECT_FALSE(error.Reason().empty());
    }
    EXPECT_THROW(file.Seek(-1, CMyFile::SeekFrom::Begin), FileError);
    // A relative move is checked by where it ends: 3 - 4 = -1, before the start of the file.
    file.Seek(3, CMyFile::SeekFrom::Begin);
    EXPECT_THROW(file.Seek(-4, CMyFile::SeekFrom::Current), FileError);

    // CreateWrite gives no right to read, so reading throws instead of returning 0 bytes.
    CMyFile writeOnly;
    ASSERT_TRUE(writeOnly.Open(dir.Path("out.bin"), CMyFile::Mode::CreateWrite));
    std::uint8_t buffer[4];
    EXPECT_THROW(writeOnly.Read(buffer, sizeof buffer), FileError);
}

#ifndef _WIN32
TEST(MyFileDiskFull, AWriteThatStoresNothingIsADiskFullError) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // The file class opens no device, so the full device is put under the
    // descriptor of a file it opened.
    TempDir dir;
    const std::string path = dir.Path("full.bin");
    CMyFile file;
    EXPECT_FALSE(file.Open("/dev/full", CMyFile::Mode::ReadWrite));
    ASSERT_TRUE(file.Open(path, CMyFile::Mode::CreateWrite));
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    // dup2 closes what the descriptor referred to and points the same number at the full device.
    // The CMyFile notices nothing, and closing it later closes the device, so only the extra
    // descriptor is closed here.
    ASSERT_EQ(::dup2(full, static_cast<int>(file.NativeHandle())), static_cast<int>(file.NativeHandle()));
    ::close(full);
    const std::uint8_t bytes[16] = {};
    try {
        file.Write(bytes, sizeof bytes);
        FAIL() << "a write to a full device went through";
    } catch (const FileError& error) {
        // The error names the path given to Open, not the device that now lies under the
        // descriptor.
        EXPECT_EQ(error.Path(), path);
        EXPECT_NE(error.Reason().find("disk is full"), std::string::npos) << error.Reason();
    }
}
#endif

}  // namespace kestrova
