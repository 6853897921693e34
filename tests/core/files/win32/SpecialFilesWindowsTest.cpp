// Devices and pipes where a file of the user's is expected: the file class
// refuses what is not a file on a disk, at once, in every mode.
#include <windows.h>

#include <gtest/gtest.h>

#include "core/files/MyFile.h"
#include "tests/fixtures/Deadline.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// Limit handed to the deadlines, for calls that could wait on a device or pipe without end.
constexpr int kSeconds = 10;

const CMyFile::Mode kModes[] = {CMyFile::Mode::Read, CMyFile::Mode::ReadWrite, CMyFile::Mode::CreateWrite,
                                CMyFile::Mode::CreateNew};

TEST(SpecialFilesWindowsTest, TheNullDeviceDoesNotOpen) {
    for (CMyFile::Mode mode : kModes) {
        SCOPED_TRACE(static_cast<int>(mode));
        CMyFile file;
        // Made anew in each round, so every mode gets the whole time for itself.
        Deadline deadline("opening NUL", kSeconds);
        EXPECT_FALSE(file.Open("NUL", mode));
        EXPECT_FALSE(file.IsOpen());
    }
}

TEST(SpecialFilesWindowsTest, ANamedPipeDoesNotOpen) {
    const char kPipe[] = "\\\\.\\pipe\\kestrova-special-files-test";
    // The server end stays open through the loop, so the name leads to a real pipe and a refusal
    // can't come from its absence.
    const HANDLE server = CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    for (CMyFile::Mode mode : {CMyFile::Mode::Read, CMyFile::Mode::ReadWrite, CMyFile::Mode::CreateWrite}) {
        SCOPED_TRACE(static_cast<int>(mode));
        CMyFile file;
        Deadline deadline("opening a named pipe", kSeconds);
        EXPECT_FALSE(file.Open(kPipe, mode));
    }
    // Closed after the checks, since the pipe's name goes away with its last handle.
    CloseHandle(server);
}

// Told by the path alone, at once: no pipe is connected to, no device opened.
TEST(SpecialFilesWindowsTest, WhatStandsAtAPathIsToldWithoutOpeningIt) {
    const char kPipe[] = "\\\\.\\pipe\\kestrova-special-file-kind-test";
    const HANDLE server = CreateNamedPipeA(kPipe, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT,
                                           PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    TempDir dir;
    WriteFileBytes(dir.Path("file"), Bytes{1});
    // None stands both for an ordinary file and for a path with nothing there, so it doesn't tell
    // that a file exists. The null device is asked for by its short name and by its full device
    // path.
    const struct {
        std::string path;
        SpecialFile kind;
    } cases[] = {{kPipe, SpecialFile::NamedPipe},       {"NUL", SpecialFile::Device},
                 {"\\\\.\\NUL", SpecialFile::Device},   {dir.Root(), SpecialFile::Folder},
                 {dir.Path("file"), SpecialFile::None}, {dir.Path("missing"), SpecialFile::None}};
    {
        // One deadline covers all six paths together.
        Deadline deadline("telling what stands at a path", kSeconds);
        for (const auto& c : cases) EXPECT_EQ(SpecialFileAt(c.path), c.kind) << c.path;
    }
    CloseHandle(server);
}

}  // namespace

}  // namespace kestrova
