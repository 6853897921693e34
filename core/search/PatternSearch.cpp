#include "core/search/PatternSearch.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/files/MyFile.h"
#include "core/search/PatternMatcher.h"

namespace kestrova {

// The search behaves as if a window of pattern-length bytes, zero-filled at the
// start of the call, slid over the file one byte at a time and was compared with
// the pattern after every byte. Rather than shifting a window, each chunk is read
// behind the last length - 1 bytes seen so far (zeros at the start of the call),
// so every occurrence that ends inside the chunk lies whole in one buffer, and
// the first occurrence in that buffer is the one the window would meet first.

namespace {

constexpr std::size_t kChunkSize = 0x8000;
// Patterns up to this long plus one (all that the callers pass) are searched in
// a buffer on the stack: a caller that passes over many occurrences calls the
// search once for each, and a fresh heap buffer every time costs more than the
// search itself.
constexpr std::size_t kStackCarry = 258;

}  // namespace

std::int64_t FindInFile(CMyFile& file, const std::uint8_t* pattern, std::uint16_t length) {
    if (length == 0) {
        return kPatternNotFound;
    }
    const PatternMatcher matcher(pattern, length);
    const std::size_t carry = length - 1u;
    std::uint8_t stackBuffer[kStackCarry + kChunkSize];
    std::unique_ptr<std::uint8_t[]> heapBuffer;
    if (carry > kStackCarry) {
        heapBuffer.reset(new std::uint8_t[carry + kChunkSize]);
    }
    std::uint8_t* const buffer = heapBuffer ? heapBuffer.get() : stackBuffer;
    // Only the carry needs its zeros; the chunk part is read into before it is looked at.
    std::fill_n(buffer, carry, 0);

    // Asking the system for the position and the length costs as much as a good
    // part of a read, so the position is counted here (only reads move it) and
    // the length is asked again only once the position has reached it, in case
    // the file grew.
    std::uint64_t position = file.GetPosition();
    std::uint64_t fileLength = file.GetLength();
    while (position < fileLength || position < (fileLength = file.GetLength())) {
        const std::size_t count = file.Read(buffer + carry, kChunkSize);
        if (count == 0) {
            // The file shrank under us: nothing more will come.
            break;
        }
        position += count;
        // An occurrence beginning at place s of the buffer ends at chunk byte s.
        const std::size_t at = matcher.Find(buffer, carry + count);
        if (at < carry + count) {
            const auto offset = static_cast<std::int64_t>(position - count + at + 1);
            file.Seek(offset, CMyFile::SeekFrom::Begin);
            return offset;
        }
        std::memmove(buffer, buffer + count, carry);
    }
    return kPatternNotFound;
}

}  // namespace kestrova
