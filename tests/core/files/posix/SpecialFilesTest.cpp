// FIFOs, devices and sockets where a file of the user's is expected: every
// open refuses them at once, as it refuses a file that does not open, and
// leaves them as they were. A FIFO that nobody writes would make an open or a
// read wait for ever, so each step has a deadline.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "core/conversion/Conversion.h"
#include "core/conversion/SaveFile.h"
#include "core/facegen/FaceGenFile.h"
#include "core/files/FileSystem.h"
#include "core/files/MyFile.h"
#include "core/races/RaceLookup.h"
#include "tests/fixtures/Deadline.h"
#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/NoQuestion.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// The limit for each Deadline, far above what a refusal takes, so that only a step that really
// hangs reaches it.
constexpr int kSeconds = 10;

// lstat neither opens the file nor follows a link, so this cannot wait on the FIFO, and a link to
// a FIFO does not count as one.
bool IsFifo(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

// mkfifo fails when the name is taken. The assertion returns from this helper only: the test goes
// on, marked as failed.
void MakeFifo(const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0) << path; }

// A listening Unix socket's name in the file system; closed when the object goes.
class SocketFile {
public:
    explicit SocketFile(const std::string& path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // A path as long as the array is refused too, since the zero that ends it needs a place;
        // the zeroed address supplies that zero after a shorter path.
        if (path.size() >= sizeof address.sun_path) throw std::runtime_error("socket path too long: " + path);
        path.copy(address.sun_path, path.size());
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_fd, 1) != 0) {
            throw std::runtime_error("no socket at " + path);
        }
    }
    ~SocketFile() { ::close(m_fd); }
    // A copy would close the same descriptor a second time.
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

private:
    int m_fd = -1;
};

// CreateNew is among them: it must fail on a special file as it does on any name already in use.
const CMyFile::Mode kModes[] = {CMyFile::Mode::Read, CMyFile::Mode::ReadWrite, CMyFile::Mode::CreateWrite,
                                CMyFile::Mode::CreateNew};

class SpecialFilesTest : public testing::Test {
protected:
    TempDir dir;
};

// What stands in the place of a file is told by its path alone, links followed,
// without waiting on a FIFO.
TEST_F(SpecialFilesTest, WhatStandsAtAPathIsToldWithoutOpeningIt) {
    MakeFifo(dir.Path("pipe"));
    std::filesystem::create_directory(dir.Path("folder"));
    WriteFileBytes(dir.Path("file"), Bytes{1});
    const SocketFile socket(dir.Path("socket"));
    std::filesystem::create_symlink(dir.Path("pipe"), dir.Path("link to pipe"));
    std::filesystem::create_symlink(dir.Path("folder"), dir.Path("link to folder"));
    // Links give the kind of what they lead to. A plain file and a missing one both give None, so
    // None does not tell that a file exists.
    const struct {
        std::string path;
        SpecialFile kind;
    } cases[] = {{dir.Path("pipe"), SpecialFile::NamedPipe}, {dir.Path("link to pipe"), SpecialFile::NamedPipe},
                 {dir.Path("folder"), SpecialFile::Folder},  {dir.Path("link to folder"), SpecialFile::Folder},
                 {"/dev/null", SpecialFile::Device},         {dir.Path("socket"), SpecialFile::Socket},
                 {dir.Path("file"), SpecialFile::None},      {dir.Path("missing"), SpecialFile::None}};
    Deadline deadline("telling what stands at a path", kSeconds);
    for (const auto& c : cases) {
        EXPECT_EQ(SpecialFileAt(c.path), c.kind) << c.path;
    }
    EXPECT_TRUE(IsFifo(dir.Path("pipe")));
}

TEST_F(SpecialFilesTest, EveryOpenRefusesAFifoAtOnceAndLeavesItAFifo) {
    const std::string fifo = dir.Path("pipe");
    MakeFifo(fifo);
    for (CMyFile::Mode mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Declared outside the block, so the deadline covers the open alone and ends before the
        // checks.
        CMyFile file;
        {
            Deadline deadline("opening a FIFO in mode " + std::to_string(static_cast<int>(mode)), kSeconds);
            EXPECT_FALSE(file.Open(fifo, mode));
        }
        EXPECT_FALSE(file.IsOpen());
        // A create mode must not have put a plain file in the FIFO's place.
        EXPECT_TRUE(IsFifo(fifo));
    }
}

TEST_F(SpecialFilesTest, EveryOpenRefusesADeviceAndASocket) {
    const std::string socketPath = dir.Path("socket");
    const SocketFile socket(socketPath);
    // /dev/null and /dev/zero would open without waiting, so here the refusal has to come from the
    // kind of file and not from a failed open.
    for (const std::string& path : {std::string("/dev/null"), std::string("/dev/zero"), socketPath}) {
        for (CMyFile::Mode mode : kModes) {
            SCOPED_TRACE(path + " in mode " + std::to_string(static_cast<int>(mode)));
            CMyFile file;
            Deadline deadline("opening " + path, kSeconds);
            EXPECT_FALSE(file.Open(path, mode));
        }
    }
    EXPECT_TRUE(std::filesystem::is_socket(socketPath));
}

// A FIFO with a writer of its own behind it still is no file of the user's.
TEST_F(SpecialFilesTest, AFifoThatAnotherProgramKeepsOpenIsRefusedToo) {
    const std::string fifo = dir.Path("pipe");
    MakeFifo(fifo);
    // On Linux, opening a FIFO for both reading and writing succeeds without a partner. While this
    // descriptor is open, a plain open of the FIFO would succeed at once instead of waiting, so
    // Open has to look at what it got.
    const int other = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
    ASSERT_GE(other, 0);
    for (CMyFile::Mode mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        CMyFile file;
        Deadline deadline("opening a FIFO held open", kSeconds);
        EXPECT_FALSE(file.Open(fifo, mode));
    }
    ::close(other);
}

TEST_F(SpecialFilesTest, AFifoAsTheFaceFileIsAFileThatDoesNotOpen) {
    const std::string fifo = dir.Path("face.fg");
    MakeFifo(fifo);
    FaceGenData data;
    // A value to recognise: still finding it below shows that the failed read left the caller's
    // data alone.
    data.faceGenValues.fill(2.5f);
    {
        Deadline deadline("reading a FIFO as the face file", kSeconds);
        EXPECT_EQ(ReadFaceGenFile(fifo, data), FaceGenReadResult::OpenFailed);
    }
    EXPECT_EQ(data.faceGenValues[0], 2.5f);
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFilesTest, AFifoAsTheRaceFileIsAFileThatDoesNotOpen) {
    const std::string fifo = dir.Path("races.esp");
    MakeFifo(fifo);
    FaceValues values{};
    Deadline deadline("reading a FIFO as the race's file", kSeconds);
    EXPECT_EQ(LoadRaceFaceValues(fifo, "Imperial", values), RaceLookupResult::FileNotOpened);
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFilesTest, AFifoAsTheSaveGameDoesNotOpen) {
    const std::string fifo = dir.Path("save.ess");
    MakeFifo(fifo);
    {
        Deadline deadline("checking a FIFO as the save game", kSeconds);
        // Checking, opening and converting each reach the file by a call of their own, so each
        // gets its own deadline.
        EXPECT_EQ(CheckSaveFile(fifo), SaveCheckResult::CannotOpen);
    }
    {
        Deadline deadline("opening a FIFO as the save game", kSeconds);
        CMyFile save;
        FileStatus status;
        EXPECT_FALSE(OpenSaveGame(fifo, save, status));
    }
    {
        Deadline deadline("converting a FIFO as the save game", kSeconds);
        FaceValues values{};
        // The conversion has to stop before it comes to the backup, so either question fails the
        // test; the answer false only lets the call return.
        struct : BackupQuestions {
            bool RewriteBackup(const std::string&, const std::string&) override { return Unexpected(); }
            bool GoOnWithoutBackup(const std::string&, const std::string&) override { return Unexpected(); }
            bool Unexpected() {
                ADD_FAILURE() << "a question";
                return false;
            }
        } questions;
        EXPECT_EQ(ConvertSaveGame(fifo, values, values, BlendMode::ForceFaceGen, BlendMode::ForceFaceGen,
                                  NameAloneSearch::Refused, questions)
                      .outcome,
                  ConversionOutcome::CannotOpen);
    }
    // A save game that does not open must leave no backup behind.
    EXPECT_FALSE(std::filesystem::exists(BackupPath(fifo)));
    EXPECT_TRUE(IsFifo(fifo));
}

TEST_F(SpecialFilesTest, AFifoAsTheTextureIsAFileThatCannotBeWritten) {
    RawTexture texture;
    texture.count = 3;
    texture.buffer.reset(new std::uint8_t[3]{1, 2, 3});
    // The FIFO is face.jpg in both rounds. For "face" the write can fail on it only if the
    // extension is added to the name; otherwise a new file "face" would be written and the call
    // would succeed.
    for (const char* name : {"face.jpg", "face"}) {
        SCOPED_TRACE(name);
        const std::string fifo = dir.Path("face.jpg");
        MakeFifo(fifo);
        {
            Deadline deadline("writing the texture to a FIFO", kSeconds);
            EXPECT_FALSE(WriteRawTexture(dir.Path(name), texture));
        }
        EXPECT_TRUE(IsFifo(fifo));
        // The next round makes the FIFO again under the same name, which fails while the old one
        // is there.
        ASSERT_TRUE(std::filesystem::remove(fifo));
    }
}

class SpecialBackupNameTest : public SpecialFilesTest {
protected:
    SpecialBackupNameTest() { WriteFileBytes(savePath, save); }

    // The members are built in this order, after the base's dir and before the constructor's body
    // writes the save: savePath needs dir, and backupPath needs savePath.
    const Bytes save = BuildSaveGame().bytes;
    const std::string savePath = dir.Path("save.ess");
    const std::string backupPath = BackupPath(savePath);
};

// As for a backup that cannot be written: the question whether to go on without one.
TEST_F(SpecialBackupNameTest, AFifoUnderTheBackupsNameIsNoBackupThatCanBeWritten) {
    MakeFifo(backupPath);
    for (bool goOn : {true, false}) {
        SCOPED_TRACE(goOn);
        // Local to the round: when the user goes on, the save is still open at the end, and the
        // destructor has to release it before the next round opens it again.
        CMyFile saveFile;
        FileStatus status;
        ASSERT_TRUE(OpenSaveGame(savePath, saveFile, status));
        std::vector<std::string> asked;
        BackupResult result;
        {
            Deadline deadline("backing up onto a FIFO", kSeconds);
            // Stands in for the user: it notes each question and gives this round's answer.
            result = BackupSaveFile(savePath, saveFile, [&](const std::string& text, const std::string&) {
                asked.push_back(text);
                return goOn;
            });
        }
        // Exactly one question, and the one about having no backup, not one about replacing an old
        // one.
        EXPECT_EQ(asked, std::vector<std::string>{kNoBackupPossibleQuestion});
        EXPECT_EQ(result.outcome, goOn ? BackupResult::NotMade : BackupResult::Abandon);
        // Going on keeps the save open for the conversion that follows; abandoning closes it.
        EXPECT_EQ(saveFile.IsOpen(), goOn);
        EXPECT_TRUE(IsFifo(backupPath));
        // The attempt must not leave its temporary file behind, whichever answer was given.
        EXPECT_FALSE(std::filesystem::exists(backupPath + ".tmp"));
    }
    EXPECT_EQ(ReadFileBytes(savePath), save);
}

// The copy's temporary file is made only under a name that nothing uses.
TEST_F(SpecialBackupNameTest, AFifoUnderTheTemporaryNameIsPassedOver) {
    MakeFifo(backupPath + ".tmp");
    CMyFile saveFile;
    FileStatus status;
    ASSERT_TRUE(OpenSaveGame(savePath, saveFile, status));
    {
        Deadline deadline("backing up beside a FIFO", kSeconds);
        // The backup still succeeds without a question: a taken temporary name is no reason to
        // give up.
        EXPECT_EQ(BackupSaveFile(savePath, saveFile, NoQuestionExpected()).outcome, BackupResult::Made);
    }
    saveFile.Close();
    EXPECT_EQ(ReadFileBytes(backupPath), save);
    EXPECT_TRUE(IsFifo(backupPath + ".tmp"));
    // Nor may a temporary file be left under the next numbered name.
    EXPECT_FALSE(std::filesystem::exists(backupPath + ".tmp1"));
}

TEST_F(SpecialBackupNameTest, ReplacingAndCopyingRefuseAFifo) {
    MakeFifo(backupPath);
    CMyFile saveFile;
    // Opened directly, since only a source to copy from is needed; both calls below must fail
    // because of their target.
    ASSERT_TRUE(saveFile.Open(savePath, CMyFile::Mode::Read));
    {
        Deadline deadline("opening a FIFO for replacing", kSeconds);
        CMyFile target;
        EXPECT_FALSE(OpenForReplacing(backupPath, target));
    }
    {
        Deadline deadline("copying onto a FIFO", kSeconds);
        EXPECT_FALSE(CopyFileData(saveFile, backupPath));
    }
    EXPECT_TRUE(IsFifo(backupPath));
    // FileExists answers no although the name is taken, so its no does not mean that the name is
    // free.
    EXPECT_FALSE(FileExists(backupPath));
}

}  // namespace

}  // namespace kestrova
