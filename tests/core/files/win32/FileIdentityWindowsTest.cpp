// A file that another program holds without sharing is still identified.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/files/FileIdentity.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

TEST(FileIdentityWindowsTest, AFileHeldWithoutSharingIsIdentified) {
    TempDir dir;
    const std::string path = dir.Path("save.ess");
    WriteFileBytes(path, Bytes{1, 2, 3});
    const std::optional<FileIdentity> free = IdentifyFile(path);
    ASSERT_TRUE(free);
    // Share mode 0 refuses other openers that ask to read or write, so the second identification
    // has to manage without such access.
    const HANDLE held = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const std::optional<FileIdentity> whileHeld = IdentifyFile(path);
    // Closed ahead of the assertion, which would leave the test on failure with the file still
    // held.
    CloseHandle(held);
    ASSERT_TRUE(whileHeld);
    EXPECT_EQ(*whileHeld, *free);
}

}  // namespace

}  // namespace kestrova
