/*
 * Checks FindInFile in two ways: against outcomes worked out by hand, and against a slow
 * byte-by-byte model run over the same random files. A search is right only if both the offset it
 * returns and the place where it leaves the file agree, so the two travel together in one Outcome.
 * The fixture's helpers write the bytes to one path, open it anew for each search and seek to the
 * start. Much of the data lies around multiples of the chunk size, where an occurrence is split
 * between two reads. The random tests also count hits and misses, so that neither kind can quietly
 * vanish.
 */
#include "core/search/PatternSearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

#include "core/files/MyFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

// The size of ReferenceFind's reads, and the spacing around which the tests place occurrences.
// Boundaries count from where a search starts, not from the beginning of the file: from offset 5
// the first full read ends at 32773.
constexpr std::size_t kChunk = 32768;

// The search as the program defines it: a zero-filled window of the pattern's
// length, shifted by one byte and compared with the pattern after every byte.
std::int64_t ReferenceFind(CMyFile& file, const Bytes& pattern) {
    // The pattern must not be empty: length - 1 serves below as a size and as an index, and would
    // wrap around at 0. The random tests draw their lengths from 1 for this reason; length 0 is
    // tried on FindInFile alone.
    const std::size_t length = pattern.size();
    // The window lives outside the loop, so an occurrence may begin in one chunk and end in the
    // next. Its zeros count as bytes before the start: the pattern 0 0 A B matches as soon as A
    // and B have been read.
    Bytes window(length, 0);
    Bytes chunk(kChunk);
    while (file.GetPosition() < file.GetLength()) {
        const std::size_t count = file.Read(chunk.data(), kChunk);
        // Without this a read that gives nothing before the end of the file would repeat for ever.
        if (count == 0) {
            break;
        }
        for (std::size_t i = 0; i < count; ++i) {
            std::memmove(window.data(), window.data() + 1, length - 1);
            window[length - 1] = chunk[i];
            if (window == pattern) {
                // The position already lies past the whole chunk, so count is taken off again; the
                // 1 leads past the last matching byte. For "ABC" in "xxABCyy" from 2, five bytes
                // are read up to position 7 and the match completes at i = 2: 7 + 2 - 5 + 1 = 5.
                const auto offset = static_cast<std::int64_t>(file.GetPosition() + i - count + 1);
                file.Seek(offset, CMyFile::SeekFrom::Begin);
                return offset;
            }
        }
    }
    return kPatternNotFound;
}

// After a hit both numbers are the offset just past the occurrence. After a miss the position
// still tells whether the search read to the end or, when started beyond it, stayed where it was.
struct Outcome {
    std::int64_t result;
    std::uint64_t position;
    bool operator==(const Outcome& other) const { return result == other.result && position == other.position; }
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "result " << outcome.result << ", position " << outcome.position;
}

class PatternSearchTest : public ::testing::Test {
protected:
    TempDir dir;
    // Initialised from dir, which therefore has to be declared first.
    std::string path = dir.Path("data.bin");

    Outcome Search(const Bytes& content, std::uint64_t start, const Bytes& pattern) {
        WriteFileBytes(path, content);
        return SearchWritten(start, pattern);
    }

    // Searches whatever the path holds already, so a test can write a large file once and search
    // it from several starts.
    Outcome SearchWritten(std::uint64_t start, const Bytes& pattern) {
        CMyFile file;
        if (!file.Open(path, CMyFile::Mode::Read)) {
            throw std::runtime_error("cannot open " + path);
        }
        file.Seek(static_cast<std::int64_t>(start), CMyFile::SeekFrom::Begin);
        // The length is passed in 16 bits: a pattern of 65536 bytes would arrive as length 0. The
        // longest pattern here has 1000.
        const std::int64_t result = FindInFile(file, pattern.data(), static_cast<std::uint16_t>(pattern.size()));
        return {result, file.GetPosition()};
    }

    // Must do the same steps as SearchWritten apart from the search itself, or the two outcomes
    // could not be compared.
    Outcome SearchByReference(std::uint64_t start, const Bytes& pattern) {
        CMyFile file;
        if (!file.Open(path, CMyFile::Mode::Read)) {
            throw std::runtime_error("cannot open " + path);
        }
        file.Seek(static_cast<std::int64_t>(start), CMyFile::SeekFrom::Begin);
        const std::int64_t result = ReferenceFind(file, pattern);
        return {result, file.GetPosition()};
    }
};

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

}  // namespace

TEST_F(PatternSearchTest, EdgeCases) {
    // The expected offsets are ends of occurrences, not beginnings. In three 'A' the pattern "AA"
    // ends at 2; a search from 2 reads only the last 'A', its window is 0 A, and it finds nothing.
    // Four zeros match after a single zero byte, since the window supplies the other three, yet
    // not before any byte has been read: an empty window is not compared.
    const struct {
        const char* what;
        Bytes content;
        std::uint64_t start;
        Bytes pattern;
        Outcome expected;
    } cases[] = {
        {"occurrence at the start position", Text("xxABCyy"), 2, Text("ABC"), {5, 5}},
        {"the occurrence that ends first wins", Text("xABCBCABC"), 0, Text("BC"), {4, 4}},
        {"overlapping occurrences", Bytes{0x41, 0x41, 0x41}, 0, Bytes{0x41, 0x41}, {2, 2}},
        {"a fresh window after the overlap", Bytes{0x41, 0x41, 0x41}, 2, Bytes{0x41, 0x41}, {-1, 3}},
        {"leading zeros before the first byte", Text("ABxyz"), 0, Bytes{0, 0, 0x41, 0x42}, {2, 2}},
        {"leading zeros from a later start", Text("zzABxyz"), 2, Bytes{0, 0, 0x41, 0x42}, {4, 4}},
        {"zeros match a first byte of zero", Bytes{0, 8, 0, 0, 9}, 0, Bytes{0, 0, 0, 0}, {1, 1}},
        {"zeros match once the window holds only zeros", Bytes{7, 8, 0, 0, 0, 9}, 0, Bytes{0, 0, 0}, {5, 5}},
        {"zeros longer than any run read", Bytes{7, 8, 0, 0, 0, 9}, 0, Bytes{0, 0, 0, 0}, {-1, 6}},
        {"one-byte pattern", Text("abcabc"), 1, Text("c"), {3, 3}},
        {"not found leaves the file at its end", Text("abcdef"), 1, Text("fa"), {-1, 6}},
        {"empty file", Bytes{}, 0, Text("a"), {-1, 0}},
        {"position at the end", Text("abc"), 3, Text("c"), {-1, 3}},
        {"position beyond the end", Text("abc"), 10, Bytes{0}, {-1, 10}},
        {"a length of 0 finds nothing and reads nothing", Text("abc"), 1, Bytes{}, {-1, 1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Search(c.content, c.start, c.pattern), c.expected) << c.what;
    }
}

TEST_F(PatternSearchTest, AnOccurrenceAcrossAChunkBoundaryIsFound) {
    Bytes content(3 * kChunk, 'x');
    std::memcpy(&content[kChunk - 2], "WXYZ", 4);
    // From kChunk + 100 the first occurrence is already behind the start, and the first read takes
    // in just the W of this one; X, Y and Z come with the next read.
    std::memcpy(&content[2 * kChunk + 100 - 1], "WXYZ", 4);
    EXPECT_EQ(Search(content, 0, Text("WXYZ")), (Outcome{static_cast<std::int64_t>(kChunk + 2), kChunk + 2}));
    // From offset 100 the chunks end 100 bytes later, across the second occurrence.
    EXPECT_EQ(SearchWritten(kChunk + 100, Text("WXYZ")),
              (Outcome{static_cast<std::int64_t>(2 * kChunk + 103), 2 * kChunk + 103}));
}

TEST_F(PatternSearchTest, AfterNotFoundTheNextSearchEndsAtOnce) {
    WriteFileBytes(path, Text("abcdefgh"));
    CMyFile file;
    ASSERT_TRUE(file.Open(path, CMyFile::Mode::Read));
    const Bytes missing = Text("zz");
    const Bytes present = Text("cd");
    EXPECT_EQ(FindInFile(file, missing.data(), 2), kPatternNotFound);
    EXPECT_EQ(file.GetPosition(), 8u);
    // "cd" is in the file, but a search goes on from the current position, and the miss has left
    // that at 8. To search the whole file again a caller has to seek back first.
    EXPECT_EQ(FindInFile(file, present.data(), 2), kPatternNotFound);
    EXPECT_EQ(file.GetPosition(), 8u);
}

TEST_F(PatternSearchTest, GivesTheResultsOfTheByteByByteWindow) {
    std::mt19937 random(20240611);
    int found = 0;
    int notFound = 0;
    for (int round = 0; round < 400; ++round) {
        // About one round in four uses all byte values; the others use 2 to 4 values, where short
        // patterns turn up by chance and near matches are common. Zero is among the values in
        // either case.
        const int alphabet = std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 256 : 2 + round % 3;
        std::uniform_int_distribution<int> byte(0, alphabet - 1);
        const std::size_t size = std::uniform_int_distribution<std::size_t>(0, round % 10 == 0 ? 3 * kChunk : 3000)(random);
        Bytes content(size);
        for (auto& b : content) {
            b = static_cast<std::uint8_t>(byte(random));
        }

        // Short patterns, lengths around the switch to the skipping search, the
        // longest the callers pass, and longer ones, searched in a buffer of their own.
        const std::size_t maxLength = round % 4 == 0 ? 12 : round % 4 == 1 ? 40 : round % 4 == 2 ? 259 : 1000;
        const std::size_t length = std::uniform_int_distribution<std::size_t>(1, maxLength)(random);
        Bytes pattern(length);
        // The size is tested first: it keeps size - length below from wrapping around. A copied
        // pattern is sure to occur in the file, though perhaps before the start.
        const bool fromContent = size >= length && random() % 2 == 0;
        const std::size_t from = fromContent ? std::uniform_int_distribution<std::size_t>(0, size - length)(random) : 0;
        for (std::size_t i = 0; i < length; ++i) {
            pattern[i] = fromContent ? content[from + i] : static_cast<std::uint8_t>(byte(random));
        }
        // Leading zeros let a pattern match partly against the window's initial fill, a case that
        // plain random bytes would seldom reach.
        if (random() % 4 == 0) {
            const std::size_t zeros = std::uniform_int_distribution<std::size_t>(1, length)(random);
            std::fill(pattern.begin(), pattern.begin() + static_cast<std::ptrdiff_t>(zeros), 0);
        }
        // Up to two bytes beyond the end, so that starts at and past the end are tried too.
        const std::uint64_t start = std::uniform_int_distribution<std::uint64_t>(0, size + 2)(random);

        WriteFileBytes(path, content);
        const Outcome expected = SearchByReference(start, pattern);
        EXPECT_EQ(SearchWritten(start, pattern), expected)
            << "round " << round << ", size " << size << ", length " << length << ", start " << start;
        ++(expected.result == kPatternNotFound ? notFound : found);
    }
    // Both outcomes must have been tried often.
    EXPECT_GT(found, 100);
    EXPECT_GT(notFound, 100);
}

TEST_F(PatternSearchTest, AnOffsetBeyond2GiBIsReturnedWhole) {
    const std::uint64_t twoGiB = std::uint64_t{1} << 31;
    // The end of the marker, 2147483752, no longer fits a signed 32-bit number, whose largest
    // value is 2147483647.
    const std::uint64_t at = twoGiB + 100;
    std::error_code error;
    WriteFileBytes(path, Bytes{});
    std::filesystem::resize_file(path, twoGiB + 4096, error);
    if (error) {
        GTEST_SKIP() << "no sparse file of 2 GiB here: " << error.message();
    }
    {
        CMyFile file;
        ASSERT_TRUE(file.Open(path, CMyFile::Mode::ReadWrite));
        file.Seek(static_cast<std::int64_t>(at), CMyFile::SeekFrom::Begin);
        const Bytes marker = Text("FGGS");
        file.Write(marker.data(), marker.size());
    }
    // Starts 98309 bytes before the 2 GiB mark, so the search crosses it without reading the
    // gigabytes of zeros. The odd 5 puts the mark inside a chunk rather than on its edge.
    const std::uint64_t start = twoGiB - 3 * kChunk - 5;
    EXPECT_EQ(SearchWritten(start, Text("FGGS")), (Outcome{static_cast<std::int64_t>(at + 4), at + 4}));
    EXPECT_EQ(SearchWritten(start, Text("FGTS")), (Outcome{kPatternNotFound, twoGiB + 4096}));
}

namespace {

// Runs of 258 'a', each closed by a 'c': no run of 259 'a' anywhere.
Bytes ShortRuns(std::size_t size) {
    Bytes content(size);
    for (std::size_t i = 0; i < size; ++i) {
        content[i] = i % 259 == 258 ? 'c' : 'a';
    }
    return content;
}

// The place of the first run's 'c' at or after the offset.
std::size_t RunEndFrom(std::size_t offset) { return offset + (258 + 259 - offset % 259) % 259; }

}  // namespace

TEST_F(PatternSearchTest, DataThatAgreesWithThePatternAlmostEverywhereIsSearchedRight) {
    const std::size_t size = 3 * kChunk + 5;
    const Bytes oneByte(size, 'a');
    // Against data of 'a' alone, every full-length place agrees in 257 of 258 bytes, so a search
    // that judged by part of the pattern would report a false hit.
    Bytes worst(258, 'a');
    worst[128] = 'b';
    Bytes oneByteWithB = oneByte;
    // The 'b' at the very end of the first chunk: the occurrence reaches 129 bytes into the second.
    const std::size_t b = kChunk - 1;
    oneByteWithB[b] = 'b';

    const Bytes runs = ShortRuns(size);
    const Bytes longRun(259, 'a');
    Bytes runsJoined = runs;
    // Two runs made one across the second chunk boundary: its first 259 'a' end
    // just after the place of the 'c' removed.
    const std::size_t c = RunEndFrom(2 * kChunk);
    // The joined run begins at 65527, nine bytes before the boundary, and its 259th 'a' is at c =
    // 65785; hence the expected end c + 1.
    runsJoined[c] = 'a';

    const struct {
        const char* what;
        const Bytes& content;
        const Bytes& pattern;
        Outcome expected;
    } cases[] = {
        {"one byte everywhere, the pattern absent", oneByte, worst, {-1, size}},
        {"one byte everywhere, the pattern across a boundary",
         oneByteWithB,
         worst,
         {static_cast<std::int64_t>(b + 130), b + 130}},
        {"runs one byte too short, the pattern absent", runs, longRun, {-1, size}},
        {"runs one byte too short, two of them joined across a boundary",
         runsJoined,
         longRun,
         {static_cast<std::int64_t>(c + 1), c + 1}},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(Search(test.content, 0, test.pattern), test.expected) << test.what;
    }
}

TEST_F(PatternSearchTest, ALongOccurrenceSplitAnywhereByAChunkBoundaryIsFound) {
    // The longest race pattern: its rarest byte is the zero near its end.
    Bytes pattern;
    for (int i = 0; i < 254; ++i) {
        // The remainder stays below 8, so the literal's closing zero is not copied in and the zero
        // pushed after the loop is the first in the pattern.
        pattern.push_back(static_cast<std::uint8_t>("Kestrova"[i % 8]));
    }
    pattern.push_back(0);
    AppendText(pattern, "DESC");

    std::mt19937 random(20240612);
    Bytes filler(2 * kChunk + 300);
    for (auto& b : filler) {
        b = static_cast<std::uint8_t>(random());
    }
    // Bytes of the occurrence that lie in the first chunk.
    for (const std::size_t before :
         {std::size_t{1}, std::size_t{2}, std::size_t{63}, std::size_t{130}, std::size_t{255}, std::size_t{258}}) {
        Bytes content = filler;
        std::copy(pattern.begin(), pattern.end(), content.begin() + static_cast<std::ptrdiff_t>(kChunk - before));
        const std::uint64_t end = kChunk - before + pattern.size();
        EXPECT_EQ(Search(content, 0, pattern), (Outcome{static_cast<std::int64_t>(end), end}))
            << before << " bytes before the boundary";
    }
}

TEST_F(PatternSearchTest, GivesTheResultsOfTheByteByByteWindowOnRepetitiveData) {
    std::mt19937 random(20240613);
    int found = 0;
    int notFound = 0;
    // Runs of one byte broken now and then by another, in the data and in the pattern alike.
    const auto runs = [&random](std::size_t size, int breaks) {
        Bytes bytes(size, 'a');
        for (auto& b : bytes) {
            if (static_cast<int>(random() % 1000) < breaks) {
                b = random() % 2 == 0 ? 'b' : 0;
            }
        }
        return bytes;
    };
    for (int round = 0; round < 100; ++round) {
        const std::size_t size =
            std::uniform_int_distribution<std::size_t>(0, round % 3 == 0 ? 2 * kChunk + 600 : 4000)(random);
        const Bytes content = runs(size, std::uniform_int_distribution<int>(0, 30)(random));
        const std::size_t length = std::uniform_int_distribution<std::size_t>(1, round % 2 == 0 ? 259 : 20)(random);
        const Bytes pattern = runs(length, std::uniform_int_distribution<int>(0, 20)(random));
        // At least half of the file stays ahead of the start, which leaves room for hits.
        const std::uint64_t start = std::uniform_int_distribution<std::uint64_t>(0, size / 2)(random);

        WriteFileBytes(path, content);
        const Outcome expected = SearchByReference(start, pattern);
        EXPECT_EQ(SearchWritten(start, pattern), expected)
            << "round " << round << ", size " << size << ", length " << length << ", start " << start;
        ++(expected.result == kPatternNotFound ? notFound : found);
    }
    // Content and pattern are drawn apart here, so hits depend on chance; these floors make sure
    // that the comparison met both outcomes.
    EXPECT_GT(found, 25);
    EXPECT_GT(notFound, 15);
}

}  // namespace kestrova
