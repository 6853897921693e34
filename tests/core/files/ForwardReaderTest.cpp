// The forward reader at every edge of its buffer: reads and takes of sizes
// around half a buffer and a whole one, starting inside the buffer, at its end
// and past it; files that end exactly where a refill ends; files that shrink
// while they are read.
#include "core/files/ForwardReader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>
#include <string>

#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

constexpr std::size_t kBuffer = CForwardReader::kBufferSize;
constexpr std::size_t kHalf = kBuffer / 2;
constexpr std::uint8_t kUntouched = 0xA5;

// Bytes that tell their offsets apart across a buffer's length (251 is prime).
Bytes Numbered(std::size_t size) {
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i % 251 ^ i / 251);
    return bytes;
}

Bytes Slice(const Bytes& bytes, std::uint64_t at, std::size_t count) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + count));
}

class NumberedFile {
public:
    explicit NumberedFile(std::size_t size, CMyFile::Mode mode = CMyFile::Mode::Read) : m_bytes(Numbered(size)) {
        WriteFileBytes(m_dir.Path("file.bin"), m_bytes);
        if (!m_file.Open(m_dir.Path("file.bin"), mode)) throw std::runtime_error("cannot open the test's file");
    }
    CMyFile& File() { return m_file; }
    const Bytes& Content() const { return m_bytes; }

    // Cuts the open file to size through its own handle, keeping the file
    // class's position, as another program cutting it would.
    void ShrinkTo(std::uint64_t size) {
#ifdef _WIN32
        const auto handle = reinterpret_cast<HANDLE>(m_file.NativeHandle());
        LARGE_INTEGER zero{}, kept{}, end{};
        end.QuadPart = static_cast<LONGLONG>(size);
        if (!SetFilePointerEx(handle, zero, &kept, FILE_CURRENT) ||
            !SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) || !SetEndOfFile(handle) ||
            !SetFilePointerEx(handle, kept, nullptr, FILE_BEGIN)) {
            throw std::runtime_error("cannot shrink the test's file");
        }
#else
        if (ftruncate(static_cast<int>(m_file.NativeHandle()), static_cast<off_t>(size)) != 0) {
            throw std::runtime_error("cannot shrink the test's file");
        }
#endif
    }

private:
    TempDir m_dir;
    Bytes m_bytes;
    CMyFile m_file;
};

// How the reader is brought to the read's start: a take that fills the buffer
// from offset 0 and hands out its first bytes, then a skip.
struct Start {
    const char* where;
    std::size_t taken;      // the first take's size
    std::uint64_t skipped;  // then skipped
};

const Start kStarts[] = {
    {"at the buffer's first byte", 0, 0},
    {"just inside the buffer", 1, 0},
    {"inside the buffer, before its middle", 100, 0},
    {"at the buffer's middle", kHalf, 0},
    {"one byte before the buffer's end", kBuffer - 1, 0},
    {"at the buffer's end", kBuffer - 1, 1},
    {"a few bytes past the buffer", 16, kBuffer - 16 + 10},
    {"farther past the buffer than a seek is worth", 16, kBuffer - 16 + CForwardReader::kSeekDistance + 7},
    {"two buffers on", 16, 2 * kBuffer - 16},
};

const std::size_t kSizes[] = {1,           kHalf - 1, kHalf,       kHalf + 1,       40000,
                              kBuffer - 1, kBuffer,   kBuffer + 1, kBuffer + kHalf, 2 * kBuffer + 3};

struct EdgeCase {
    Start start;
    std::size_t size;
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.size << " bytes " << c.start.where; }

std::vector<EdgeCase> EdgeCases() {
    std::vector<EdgeCase> cases;
    for (const Start& start : kStarts) {
        for (std::size_t size : kSizes) cases.push_back({start, size});
    }
    return cases;
}

constexpr std::size_t kFileSize = 4 * kBuffer + 123;

std::uint64_t Arrive(CForwardReader& in, const Start& start) {
    if (start.taken > 0 && !in.Take(start.taken)) throw std::runtime_error("the first take failed");
    if (!in.Skip(start.skipped)) throw std::runtime_error("the skip failed");
    return start.taken + start.skipped;
}

}  // namespace

class ForwardReaderEdgeTest : public testing::TestWithParam<EdgeCase> {};

TEST_P(ForwardReaderEdgeTest, AReadFillsExactlyWhatWasAskedWithTheFilesBytesAndGoesOnFromThere) {
    NumberedFile file(kFileSize);
    CForwardReader in(file.File());
    const std::uint64_t at = Arrive(in, GetParam().start);
    const std::size_t size = GetParam().size;
    // A whole buffer's room past what was asked: a read that overruns lands there.
    Bytes out(size + kBuffer, kUntouched);
    ASSERT_TRUE(in.Read(out.data(), size));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)), Slice(file.Content(), at, size));
    EXPECT_EQ(Bytes(out.begin() + static_cast<std::ptrdiff_t>(size), out.end()), Bytes(kBuffer, kUntouched));
    EXPECT_EQ(in.Position(), at + size);
    const std::uint8_t* next = in.Take(12);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(Bytes(next, next + 12), Slice(file.Content(), at + size, 12));
}

TEST_P(ForwardReaderEdgeTest, ATakeHandsOutTheFilesBytesUpToABuffersLengthAndNothingBeyond) {
    NumberedFile file(kFileSize);
    CForwardReader in(file.File());
    const std::uint64_t at = Arrive(in, GetParam().start);
    const std::size_t size = GetParam().size;
    const std::uint8_t* taken = in.Take(size);
    if (size > kBuffer) {
        EXPECT_EQ(taken, nullptr);
        EXPECT_EQ(in.Position(), at);
        return;
    }
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(Bytes(taken, taken + size), Slice(file.Content(), at, size));
    EXPECT_EQ(in.Position(), at + size);
    EXPECT_EQ(in.U32(), LittleEndian32(file.Content().data() + at + size));
}

INSTANTIATE_TEST_SUITE_P(EveryBufferEdge, ForwardReaderEdgeTest, testing::ValuesIn(EdgeCases()));

TEST(ForwardReaderTest, AReadOfTheRestOfTheBufferFromInsideItLeavesTheBytesAfterItAlone) {
    // The first read fills the buffer; the second, larger than half of it,
    // starts inside and asks for less than the buffer holds after it.
    NumberedFile file(kFileSize);
    CForwardReader in(file.File());
    ASSERT_TRUE(in.U32());
    for (std::size_t size : {kHalf + 1, std::size_t{40000}, kBuffer - 5}) {
        Bytes out(size + kBuffer, kUntouched);
        const std::uint64_t at = in.Position();
        ASSERT_TRUE(in.Read(out.data(), size)) << size;
        EXPECT_EQ(Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(size)), Slice(file.Content(), at, size));
        EXPECT_EQ(std::count(out.begin() + static_cast<std::ptrdiff_t>(size), out.end(), kUntouched),
                  static_cast<std::ptrdiff_t>(kBuffer))
            << size;
    }
}

struct WalkCase {
    std::size_t fileSize;
    std::size_t step;
};

void PrintTo(const WalkCase& c, std::ostream* out) { *out << c.fileSize << " bytes in takes of " << c.step; }

class ForwardReaderToTheEndTest : public testing::TestWithParam<WalkCase> {};

// Files whose last byte is the last of a refill, taken to their very end in
// steps that end exactly there.
TEST_P(ForwardReaderToTheEndTest, TakesReachTheFilesLastByteAndNoFurther) {
    const WalkCase walk = GetParam();
    NumberedFile file(walk.fileSize);
    CForwardReader in(file.File());
    EXPECT_EQ(in.Length(), walk.fileSize);
    std::uint64_t at = 0;
    while (at < walk.fileSize) {
        const std::uint8_t* taken = in.Take(walk.step);
        ASSERT_NE(taken, nullptr) << "at " << at;
        ASSERT_EQ(Bytes(taken, taken + walk.step), Slice(file.Content(), at, walk.step)) << "at " << at;
        at += walk.step;
    }
    EXPECT_EQ(in.Position(), walk.fileSize);
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(in.Take(1), nullptr);
    EXPECT_EQ(in.U8(), std::nullopt);
    EXPECT_EQ(in.Position(), walk.fileSize);
}

INSTANTIATE_TEST_SUITE_P(EndsAtARefill, ForwardReaderToTheEndTest,
                         testing::Values(WalkCase{kBuffer, 1}, WalkCase{kBuffer, 4}, WalkCase{kBuffer, 4096},
                                         WalkCase{kBuffer, kHalf}, WalkCase{kBuffer, kBuffer}, WalkCase{2 * kBuffer, 4},
                                         WalkCase{2 * kBuffer, kBuffer}, WalkCase{kBuffer + kHalf, kHalf},
                                         WalkCase{3 * 12 * 1000, 12}));

TEST(ForwardReaderTest, AReadOfTheFilesLastBytesEndingAtARefillSucceedsAndOneMoreByteFails) {
    for (std::size_t size : {std::size_t{4}, kHalf, kHalf + 1, kBuffer - 4}) {
        NumberedFile file(kBuffer);
        CForwardReader in(file.File());
        ASSERT_TRUE(in.Skip(kBuffer - size - 4));
        ASSERT_TRUE(in.U32());
        Bytes out(size);
        ASSERT_TRUE(in.Read(out.data(), size)) << size;
        EXPECT_EQ(out, Slice(file.Content(), kBuffer - size, size)) << size;
        std::uint8_t one = 0;
        EXPECT_FALSE(in.Read(&one, 1)) << size;
    }
}

TEST(ForwardReaderTest, TakesThatTheBufferHoldsUpToItsLastByteReadNothingMoreFromTheFile) {
    NumberedFile file(3 * kBuffer);
    CForwardReader in(file.File());
    ASSERT_TRUE(in.Take(kBuffer - 4));
    EXPECT_EQ(file.File().GetPosition(), kBuffer);
    const std::uint8_t* last = in.Take(4);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Bytes(last, last + 4), Slice(file.Content(), kBuffer - 4, 4));
    EXPECT_EQ(file.File().GetPosition(), kBuffer);
}

TEST(ForwardReaderTest, ReadsAndTakesOfMoreThanIsLeftFailAndLeaveThePositionAlone) {
    NumberedFile file(kBuffer + 100);
    CForwardReader in(file.File());
    ASSERT_TRUE(in.Skip(50));
    Bytes out(kBuffer + 100);
    EXPECT_FALSE(in.Read(out.data(), kBuffer + 51));
    EXPECT_EQ(in.Take(kBuffer + 51), nullptr);
    EXPECT_FALSE(in.Skip(kBuffer + 51));
    EXPECT_EQ(in.Position(), 50u);
    ASSERT_TRUE(in.Read(out.data(), kBuffer + 50));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + kBuffer + 50), Slice(file.Content(), 50, kBuffer + 50));
}

TEST(ForwardReaderTest, ATakeOfACountThatWouldWrapAroundGivesNothing) {
    NumberedFile file(1000);
    CForwardReader in(file.File());
    ASSERT_TRUE(in.U32());
    EXPECT_EQ(in.Take(SIZE_MAX), nullptr);
    EXPECT_EQ(in.Take(SIZE_MAX - 2), nullptr);
    EXPECT_EQ(in.Position(), 4u);
}

// A file cut short while it is read (another program writing it) ends where
// the reads stop: nothing past that is handed out as read.
TEST(ForwardReaderTest, ALargeReadOfAFileThatShrankMeanwhileFails) {
    struct Shrink {
        std::uint64_t to;
        std::size_t read;  // from offset 4, past the new end
    };
    for (const Shrink shrink :
         {Shrink{kBuffer, kBuffer}, Shrink{kBuffer + 100, 2 * kBuffer}, Shrink{3 * kBuffer - 1, 3 * kBuffer - 4}}) {
        NumberedFile file(3 * kBuffer, CMyFile::Mode::ReadWrite);
        CForwardReader in(file.File());
        ASSERT_TRUE(in.U32());
        file.ShrinkTo(shrink.to);
        Bytes out(shrink.read);
        EXPECT_FALSE(in.Read(out.data(), shrink.read)) << shrink.read;
        EXPECT_EQ(in.Position(), 4u) << shrink.read;
        EXPECT_EQ(in.Length(), shrink.to) << shrink.read;
    }
}

TEST(ForwardReaderTest, ATakeOfAFileThatShrankMeanwhileFailsAndNothingRemains) {
    for (std::uint64_t skipped :
         {std::uint64_t{kBuffer - 4}, std::uint64_t{kBuffer + 10}, std::uint64_t{2 * kBuffer}}) {
        NumberedFile file(3 * kBuffer, CMyFile::Mode::ReadWrite);
        CForwardReader in(file.File());
        ASSERT_TRUE(in.U32());
        ASSERT_TRUE(in.Skip(skipped));
        file.ShrinkTo(kBuffer + 5);
        EXPECT_EQ(in.Take(16), nullptr) << skipped;
        EXPECT_EQ(in.Position(), 4 + skipped) << skipped;
        // Nothing past the file's new end counts as left to read.
        const std::uint64_t end = kBuffer + 5;
        EXPECT_EQ(in.Remaining(), in.Position() < end ? end - in.Position() : 0) << skipped;
        std::uint8_t out[8];
        EXPECT_FALSE(in.Read(out, 8)) << skipped;
    }
}

}  // namespace kestrova
