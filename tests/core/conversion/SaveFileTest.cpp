/*
 * Tests how a save game is recognised, opened, backed up and copied, using real files in a
 * temporary folder. The backup tests open the save through OpenSaveGame, hand the open file to
 * BackupSaveFile and let a ScriptedAsk answer its questions. They then compare the outcome, the
 * questions asked, the bytes on disk and the state of the open save, since the conversion goes on
 * with that same file. Folder listings show whether a temporary file was left behind. The copy
 * tests call CopyFileData directly, to reach chunk borders and failures in the middle of a copy.
 */
#include "core/conversion/SaveFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/FolderEntries.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// The question texts are written out here and compared whole, so a changed word or line break in
// the program fails the backup tests.
const char kRewriteQuestion[] = "There is already a backup of this file.\nDo you wish to rewrite it?";
const char kRewriteCaption[] = "Rewrite confirmation";
const char kNoBackupQuestion[] = "The program was unable to create a backup of your save file.\nDo you wish to continue?";
const char kNoBackupCaption[] = "Error";

struct Question {
    std::string text;
    std::string caption;
    bool operator==(const Question& other) const { return text == other.text && caption == other.caption; }
};

// Answers from a script and notes every question asked.
class ScriptedAsk {
public:
    // Without answers, the first question asked already fails the test.
    explicit ScriptedAsk(std::vector<bool> answers = {}) : m_answers(std::move(answers)) {}

    // The callback holds a pointer to this object, so the ScriptedAsk must outlive every use of
    // it.
    AskYesNo Callback() {
        return [this](const std::string& text, const std::string& caption) {
            asked.push_back({text, caption});
            // The surplus question is already in the list at this point. ADD_FAILURE does not stop
            // the test, so the callback still has to answer, and it answers No.
            if (m_next >= m_answers.size()) {
                ADD_FAILURE() << "unexpected question: " << text;
                return false;
            }
            // An element of a vector<bool> is a proxy object; the cast makes both returns of the
            // lambda a plain bool, as its deduced return type requires.
            return static_cast<bool>(m_answers[m_next++]);
        };
    }

    std::vector<Question> asked;

private:
    std::vector<bool> m_answers;
    std::size_t m_next = 0;
};

// Gives the signature followed by a pattern that depends on the position, so lost or shifted bytes
// show in a comparison: the byte at 12 is 12 * 7 + 3 = 87.
Bytes SaveBytes(std::size_t size) {
    Bytes bytes;
    AppendText(bytes, "TES4SAVEGAME");
    for (std::size_t i = bytes.size(); i < size; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(i * 7 + 3));
    }
    // Matters for sizes below the signature's 12 bytes: a size of 1 leaves just "T", a size of 0
    // nothing.
    bytes.resize(size);
    return bytes;
}

// All three write bits go, and the other permissions stay as they were.
void MakeReadOnly(const std::string& path) {
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

// Provides a save of 1000 bytes on disk, not yet opened. The folder is declared first because the
// paths are built from it; being destroyed last, it also outlives the open save.
class BackupTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string savePath = dir.Path("Save 7.ess");
    std::string backupPath = savePath + ".kstrv_bak";
    Bytes saveContent = SaveBytes(1000);
    CMyFile saveFile;

    void SetUp() override { WriteFileBytes(savePath, saveContent); }

    void OpenSave() {
        FileStatus status;
        ASSERT_TRUE(OpenSaveGame(savePath, saveFile, status));
    }
};

}  // namespace

TEST(CheckSaveFileTest, TestsTheTwelveByteSignature) {
    // The length is given because the constructor would otherwise stop at the NUL, after 4
    // characters.
    const std::string nul("TES4\0AVEGAME", 12);
    const struct {
        const char* name;
        std::string content;
        SaveCheckResult expected;
    } cases[] = {
        {"empty", "", SaveCheckResult::NotSaveGame},
        {"eleven bytes", "TES4SAVEGAM", SaveCheckResult::NotSaveGame},
        {"signature alone", "TES4SAVEGAME", SaveCheckResult::Valid},
        {"signature and more", "TES4SAVEGAME\x01garbage", SaveCheckResult::Valid},
        {"lower case", "tes4savegame", SaveCheckResult::NotSaveGame},
        {"NUL inside", nul + "more", SaveCheckResult::NotSaveGame},
        {"other file", "TES4\x2a\x00\x00\x00 plugin", SaveCheckResult::NotSaveGame},
    };
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Path("save.ess");
        WriteFileBytes(path, Bytes(c.content.begin(), c.content.end()));
        EXPECT_EQ(CheckSaveFile(path), c.expected);
    }
}

TEST(CheckSaveFileTest, MissingOrReadOnlyFileCannotBeOpened) {
    TempDir dir;
    EXPECT_EQ(CheckSaveFile(dir.Path("missing.ess")), SaveCheckResult::CannotOpen);
    EXPECT_EQ(CheckSaveFile(dir.Root()), SaveCheckResult::CannotOpen);

    // The file class refuses read-only files for writing even to root.
    const std::string path = dir.Path("save.ess");
    WriteFileBytes(path, SaveBytes(100));
    MakeReadOnly(path);
    // The signature is right here, so CannotOpen can come only from the opening: the check asks
    // for write access too, not just for reading.
    EXPECT_EQ(CheckSaveFile(path), SaveCheckResult::CannotOpen);
}

TEST(CheckSaveFileTest, LeavesNoFileOpen) {
    TempDir dir;
    const std::string path = dir.Path("save.ess");
    WriteFileBytes(path, SaveBytes(100));
    ASSERT_EQ(CheckSaveFile(path), SaveCheckResult::Valid);
    CMyFile file;
    // A handle still held by the check would make this opening fail.
    EXPECT_TRUE(file.Open(path, CMyFile::Mode::ReadWrite));
}

TEST(OpenSaveGameTest, OpensForWritingAndNotesTheStatus) {
    TempDir dir;
    const std::string path = dir.Path("save.ess");
    WriteFileBytes(path, SaveBytes(100));
    FileStatus old;
    old.lastWriteTime = 1143000000;  // March 2006
    old.lastAccessTime = 1143000500;
    // The old times are set before the opening, so a status filled with the current time would not
    // match.
    ApplyFileStatus(path, old);

    CMyFile file;
    FileStatus status;
    ASSERT_TRUE(OpenSaveGame(path, file, status));
    EXPECT_EQ(status.lastWriteTime, old.lastWriteTime);
    EXPECT_EQ(status.lastAccessTime, old.lastAccessTime);
    EXPECT_EQ(file.GetPosition(), 0u);
    // Reading alone would not show that the file was opened for writing; this byte does.
    const std::uint8_t byte = 0x55;
    file.Write(&byte, 1);

    CMyFile missing;
    EXPECT_FALSE(OpenSaveGame(dir.Path("missing.ess"), missing, status));
    // A failed opening must leave the file object closed, so that a caller does not go on with it.
    EXPECT_FALSE(missing.IsOpen());
}

TEST(BackupNameTest, PathAndDisplayName) {
    EXPECT_EQ(BackupPath("C:\\Saves\\Save 7.ess"), "C:\\Saves\\Save 7.ess.kstrv_bak");
    EXPECT_STREQ(kBackupSuffix, ".kstrv_bak");

    // The display name is what follows the last separator, plus the suffix. On Windows the
    // backslash alone separates, so "C:\Saves/Sub/Save 7.ess" is cut after "C:\"; elsewhere the
    // slash counts as well and just "Save 7.ess" remains. A path that ends in a separator leaves
    // the bare suffix.
    const struct {
        const char* savePath;
        const char* displayName;
    } cases[] = {
        {"C:\\Saves\\Save 7.ess", "Save 7.ess.kstrv_bak"},
        {"Save 7.ess", "Save 7.ess.kstrv_bak"},
#ifdef _WIN32
        {"C:/Saves/Save 7.ess", "C:/Saves/Save 7.ess.kstrv_bak"},
        {"C:\\Saves/Sub/Save 7.ess", "Saves/Sub/Save 7.ess.kstrv_bak"},
#else
        {"/home/me/Saves/Save 7.ess", "Save 7.ess.kstrv_bak"},
        {"C:\\Saves/Sub/Save 7.ess", "Save 7.ess.kstrv_bak"},
#endif
        {"\\\\server\\share\\a.ess", "a.ess.kstrv_bak"},
        {"C:\\Saves\\", ".kstrv_bak"},
        // In Shift-JIS the second byte of \u30bd is a backslash; in UTF-8 no byte of it is.
        {"C:\\Users\\\u3086\u304d\\\u30bd.ess", "\u30bd.ess.kstrv_bak"},
        {"C:\\Users\\\u042e\u043b\u0438\u044f\\\u0421\u043e\u0445\u0440.ess", "\u0421\u043e\u0445\u0440.ess.kstrv_bak"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.savePath);
        EXPECT_EQ(BackupDisplayName(c.savePath), c.displayName);
    }
}

TEST_F(BackupTest, NoBackupYetIsMadeWithoutAQuestion) {
    OpenSave();
    ScriptedAsk ask;
    const BackupResult result = BackupSaveFile(savePath, saveFile, ask.Callback());
    EXPECT_EQ(result.outcome, BackupResult::Made);
    EXPECT_EQ(result.backupName, BackupDisplayName(savePath));
    EXPECT_TRUE(ask.asked.empty());
    EXPECT_EQ(ReadFileBytes(backupPath), saveContent);
    // The save must come back open and at its start, although the backup has just read it to the
    // end.
    EXPECT_TRUE(saveFile.IsOpen());
    EXPECT_EQ(saveFile.GetPosition(), 0u);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"Save 7.ess", "Save 7.ess.kstrv_bak"}));
}

TEST_F(BackupTest, ExistingBackupKeptOnNo) {
    const Bytes oldBackup(50, 0x42);
    WriteFileBytes(backupPath, oldBackup);
    OpenSave();
    ScriptedAsk ask({false});
    const BackupResult result = BackupSaveFile(savePath, saveFile, ask.Callback());
    // NotMade is not Abandon: refusing to rewrite keeps the old backup, and the conversion may go
    // on with the open save.
    EXPECT_EQ(result.outcome, BackupResult::NotMade);
    EXPECT_EQ(ask.asked, (std::vector<Question>{{kRewriteQuestion, kRewriteCaption}}));
    EXPECT_EQ(ReadFileBytes(backupPath), oldBackup);
    EXPECT_TRUE(saveFile.IsOpen());
    EXPECT_EQ(saveFile.GetPosition(), 0u);
}

TEST_F(BackupTest, ExistingBackupRewrittenOnYes) {
    // With 5000 old bytes and 1000 new ones, a copy that wrote over the old file without
    // shortening it would leave 4000 bytes of 0x42 at the end.
    WriteFileBytes(backupPath, Bytes(5000, 0x42));  // longer than the save game
    OpenSave();
    ScriptedAsk ask({true});
    const BackupResult result = BackupSaveFile(savePath, saveFile, ask.Callback());
    EXPECT_EQ(result.outcome, BackupResult::Made);
    EXPECT_EQ(ask.asked, (std::vector<Question>{{kRewriteQuestion, kRewriteCaption}}));
    EXPECT_EQ(ReadFileBytes(backupPath), saveContent);
    EXPECT_EQ(saveFile.GetPosition(), 0u);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"Save 7.ess", "Save 7.ess.kstrv_bak"}));
}

TEST_F(BackupTest, BackupThatCannotBeCreatedAsksWhetherToGoOn) {
    // A folder in the backup's place: neither opened as a backup nor replaced.
    fs::create_directory(backupPath);
    // Both answers run against the same folder, so the first round must leave the save and the
    // blocking folder as they were.
    for (const bool goOn : {true, false}) {
        SCOPED_TRACE(goOn ? "Yes" : "No");
        OpenSave();
        ScriptedAsk ask({goOn});
        const BackupResult result = BackupSaveFile(savePath, saveFile, ask.Callback());
        EXPECT_EQ(ask.asked, (std::vector<Question>{{kNoBackupQuestion, kNoBackupCaption}}));
        // Yes goes on without a backup and keeps the save open at its start; No abandons the
        // conversion, and BackupSaveFile closes the save itself.
        if (goOn) {
            EXPECT_EQ(result.outcome, BackupResult::NotMade);
            EXPECT_TRUE(saveFile.IsOpen());
            EXPECT_EQ(saveFile.GetPosition(), 0u);
            // Closed here so that the next round can open the save again with the same object.
            saveFile.Close();
        } else {
            EXPECT_EQ(result.outcome, BackupResult::Abandon);
            EXPECT_FALSE(saveFile.IsOpen());
        }
        EXPECT_EQ(ReadFileBytes(savePath), saveContent);
        EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"Save 7.ess", "Save 7.ess.kstrv_bak"}));
        EXPECT_TRUE(fs::is_directory(backupPath));
    }
}

TEST_F(BackupTest, ReadOnlyBackupIsNeverReplaced) {
    const Bytes oldBackup(50, 0x42);
    WriteFileBytes(backupPath, oldBackup);
    MakeReadOnly(backupPath);
    OpenSave();
    // The first Yes agrees to the rewrite, which the read-only backup then refuses; the second Yes
    // answers the question that follows from that and goes on without a new backup.
    ScriptedAsk ask({true, true});
    const BackupResult result = BackupSaveFile(savePath, saveFile, ask.Callback());
    EXPECT_EQ(result.outcome, BackupResult::NotMade);
    EXPECT_EQ(ask.asked, (std::vector<Question>{{kRewriteQuestion, kRewriteCaption},
                                                 {kNoBackupQuestion, kNoBackupCaption}}));
    EXPECT_EQ(ReadFileBytes(backupPath), oldBackup);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"Save 7.ess", "Save 7.ess.kstrv_bak"}));
}

TEST(CopyFileDataTest, CopiesEveryByteAcrossChunks) {
    TempDir dir;
    const std::string sourcePath = dir.Path("source.bin");
    const std::string copyPath = dir.Path("copy.bin");
    // The sizes lie around 32768 and past three times that, 98309, so full chunks, a last chunk of
    // one or five bytes and an empty file are all copied.
    for (const std::size_t size : {0u, 1u, 32767u, 32768u, 32769u, 3u * 32768u + 5u}) {
        SCOPED_TRACE(size);
        const Bytes content = SaveBytes(size);
        WriteFileBytes(sourcePath, content);
        CMyFile source;
        ASSERT_TRUE(source.Open(sourcePath, CMyFile::Mode::Read));
        // Starts the source in the middle, at 16384 for a size of 32769, to show that the copy
        // begins at the file's start wherever the caller left it.
        source.Seek(static_cast<std::int64_t>(size / 2), CMyFile::SeekFrom::Begin);
        EXPECT_TRUE(CopyFileData(source, copyPath));
        EXPECT_EQ(source.GetPosition(), 0u);
        source.Close();
        EXPECT_EQ(ReadFileBytes(copyPath), content);
    }
}

TEST(CopyFileDataTest, DestinationThatCannotBeCreatedGivesFalse) {
    TempDir dir;
    const std::string sourcePath = dir.Path("source.bin");
    WriteFileBytes(sourcePath, SaveBytes(100));
    CMyFile source;
    ASSERT_TRUE(source.Open(sourcePath, CMyFile::Mode::Read));
    // Even root cannot create a file in a folder that is not there, or under a file.
    EXPECT_FALSE(CopyFileData(source, dir.Path("no such folder") + "/copy.bin"));
    EXPECT_FALSE(CopyFileData(source, sourcePath + "/copy.bin"));
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"source.bin"}));
}

TEST(CopyFileDataTest, FailedCopyLeavesTheOldFileAndNoTemporaryFile) {
    TempDir dir;
    const std::string copyPath = dir.Path("copy.bin");
    const Bytes oldCopy(50, 0x42);
    WriteFileBytes(copyPath, oldCopy);
    // A source open for writing only: its first read fails.
    CMyFile source;
    ASSERT_TRUE(source.Open(dir.Path("source.bin"), CMyFile::Mode::CreateWrite));
    // The source needs content and a successful opening, so that the failure comes from reading it
    // and not from the destination.
    const Bytes content = SaveBytes(40000);
    source.Write(content.data(), content.size());
    EXPECT_THROW(CopyFileData(source, copyPath), FileError);
    source.Close();
    // The old copy survives because the new bytes replace it only once they are complete.
    EXPECT_EQ(ReadFileBytes(copyPath), oldCopy);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"copy.bin", "source.bin"}));
}

TEST(CopyFileDataTest, TemporaryNameNeverTakesAFileThatIsThere) {
    TempDir dir;
    const std::string sourcePath = dir.Path("source.bin");
    const std::string copyPath = dir.Path("copy.bin");
    const Bytes content = SaveBytes(300);
    const Bytes other(20, 0x42);
    WriteFileBytes(sourcePath, content);
    // Occupies the obvious temporary name. The copy has to use another one, and neither overwrite
    // this file nor delete it when it is done.
    WriteFileBytes(copyPath + ".tmp", other);
    CMyFile source;
    ASSERT_TRUE(source.Open(sourcePath, CMyFile::Mode::Read));
    EXPECT_TRUE(CopyFileData(source, copyPath));
    EXPECT_EQ(ReadFileBytes(copyPath), content);
    EXPECT_EQ(ReadFileBytes(copyPath + ".tmp"), other);
    EXPECT_EQ(FolderEntries(dir.Root()), (std::vector<std::string>{"copy.bin", "copy.bin.tmp", "source.bin"}));
}

}  // namespace kestrova
