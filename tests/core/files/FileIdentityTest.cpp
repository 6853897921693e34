// Which file a path names, told by the file and not by its spelling.
#include "core/files/FileIdentity.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/RunFiles.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

class FileIdentityTest : public testing::Test {
protected:
    FileIdentityTest() {
        fs::create_directory(fs::u8path(dir.Path("sub")));
        WriteFileBytes(dir.Path("save.ess"), Bytes{1, 2, 3});
        WriteFileBytes(dir.Path("copy.ess"), Bytes{1, 2, 3});
        fs::create_hard_link(fs::u8path(dir.Path("save.ess")), fs::u8path(dir.Path("sub/linked.jpg")));
    }

    FileIdentity Of(const std::string& name) const {
        const std::optional<FileIdentity> identity = IdentifyFile(dir.Path(name));
        if (!identity) ADD_FAILURE() << name << " has no identity";
        return identity.value_or(FileIdentity{});
    }

    TempDir dir;
};

TEST_F(FileIdentityTest, OneFileByAnySpellingOrHardLinkIsTheSameFile) {
    const FileIdentity save = Of("save.ess");
    EXPECT_TRUE(save.freeName.empty());
    EXPECT_EQ(Of("sub/../save.ess"), save);
    EXPECT_EQ(Of("./save.ess"), save);
    EXPECT_EQ(Of("sub/linked.jpg"), save);
}

TEST_F(FileIdentityTest, FilesWithTheSameBytesAreNotTheSameFile) {
    EXPECT_NE(Of("copy.ess"), Of("save.ess"));
    EXPECT_NE(Of("sub"), Of("save.ess"));
}

TEST_F(FileIdentityTest, AFreeNameIsKnownByItsFolderAndItsName) {
    const FileIdentity free = Of("new.jpg");
#ifdef _WIN32
    EXPECT_EQ(free.freeName, "NEW.JPG");  // as the file system compares names
#else
    EXPECT_EQ(free.freeName, "new.jpg");
#endif
    EXPECT_EQ(Of("sub/../new.jpg"), free);
    EXPECT_NE(Of("other.jpg"), free);
    EXPECT_NE(Of("sub/new.jpg"), free);
    EXPECT_NE(free, Of("save.ess"));
}

TEST_F(FileIdentityTest, ANameInAFolderThatDoesNotExistHasNone) {
    EXPECT_FALSE(IdentifyFile(dir.Path("missing/new.jpg")));
    EXPECT_FALSE(IdentifyFile(dir.Path("save.ess/new.jpg")));
}

TEST_F(FileIdentityTest, FindsTheFirstRunFileThatIsTheSameFile) {
    const std::vector<RunFile> others = {{RunFileRole::FaceFile, dir.Path("copy.ess")},
                                         {RunFileRole::RaceFile, ""},
                                         {RunFileRole::SaveGame, dir.Path("sub/linked.jpg")},
                                         {RunFileRole::Backup, dir.Path("save.ess")}};
    const std::optional<RunFile> same = FindSameFile(dir.Path("save.ess"), others);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->role, RunFileRole::SaveGame);
    EXPECT_EQ(same->path, dir.Path("sub/linked.jpg"));
    EXPECT_FALSE(FindSameFile(dir.Path("new.jpg"), others));
    EXPECT_FALSE(FindSameFile(dir.Path("missing/new.jpg"), {{RunFileRole::FaceFile, dir.Path("missing/new.jpg")}}));
}

#ifdef _WIN32
// Windows compares names without regard to case, and a short name is another name of the file.
TEST_F(FileIdentityTest, OnWindowsCaseMakesNoOtherFile) {
    EXPECT_EQ(Of("SAVE.ESS"), Of("save.ess"));
    EXPECT_EQ(Of("NEW.JPG"), Of("new.jpg"));
    EXPECT_EQ(Of("new.jpg."), Of("new.jpg"));
}
#endif

}  // namespace

}  // namespace kestrova
