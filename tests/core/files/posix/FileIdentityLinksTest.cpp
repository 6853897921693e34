// Symbolic links lead to the file they name, also when it does not exist yet.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/files/FileIdentity.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

namespace fs = std::filesystem;

class FileIdentityLinksTest : public testing::Test {
protected:
    // The body runs after all members are constructed, so dir is ready here although it is
    // declared last.
    FileIdentityLinksTest() {
        fs::create_directory(dir.Path("sub"));
        WriteFileBytes(dir.Path("save.ess"), Bytes{1, 2, 3});
    }

    std::optional<FileIdentity> Of(const std::string& name) const { return IdentifyFile(dir.Path(name)); }

    TempDir dir;
};

TEST_F(FileIdentityLinksTest, ALinkOrAChainOfLinksIsTheFileItLeadsTo) {
    // A relative target counts from the link's own folder, so this one leads from sub up to
    // save.ess.
    fs::create_symlink("../save.ess", dir.Path("sub/relative.jpg"));
    fs::create_symlink(dir.Path("sub/relative.jpg"), dir.Path("absolute.jpg"));
    // Two empty optionals compare equal, so the comparisons below prove something only if this one
    // holds a value.
    ASSERT_TRUE(Of("save.ess"));
    EXPECT_EQ(Of("sub/relative.jpg"), Of("save.ess"));
    EXPECT_EQ(Of("absolute.jpg"), Of("save.ess"));
}

TEST_F(FileIdentityLinksTest, ALinkThatLeadsNowhereYetIsTheFreeNameItLeadsTo) {
    fs::create_symlink("sub/../future.jpg", dir.Path("dangling"));
    fs::create_symlink("dangling", dir.Path("chained"));
    ASSERT_TRUE(Of("future.jpg"));
    // The free name is the last part of the path alone, without its folder.
    EXPECT_EQ(Of("future.jpg")->freeName, "future.jpg");
    EXPECT_EQ(Of("dangling"), Of("future.jpg"));
    EXPECT_EQ(Of("chained"), Of("future.jpg"));
}

TEST_F(FileIdentityLinksTest, ALoopOfLinksHasNone) {
    // Each link names the other, so following them reaches neither a file nor a free name.
    fs::create_symlink("b", dir.Path("a"));
    fs::create_symlink("a", dir.Path("b"));
    EXPECT_FALSE(Of("a"));
}

}  // namespace

}  // namespace kestrova
