#include "PatternSearch.h"

#include <cstring>
#include <vector>

#include "MyFile.h"

// The search behaves as if a window of pattern-length bytes, zero-filled at the
// start of the call, slid over the file one byte at a time and was compared with
// the pattern after every byte. Rather than shifting a window, each chunk is read
// behind the last length - 1 bytes seen so far (zeros at the start of the call),
// so every occurrence that ends inside the chunk lies whole in one buffer.

namespace {

constexpr std::size_t kChunkSize = 0x8000;

// The first place in [0, candidates) of buffer where pattern begins, or candidates.
std::size_t FirstMatch(const std::uint8_t* buffer, std::size_t candidates, const std::uint8_t* pattern,
                       std::size_t length) {
    const std::uint8_t first = pattern[0];
    std::size_t at = 0;
    while (at < candidates) {
        const void* hit = std::memchr(buffer + at, first, candidates - at);
        if (hit == nullptr) {
            return candidates;
        }
        at = static_cast<std::size_t>(static_cast<const std::uint8_t*>(hit) - buffer);
        if (std::memcmp(buffer + at + 1, pattern + 1, length - 1) == 0) {
            return at;
        }
        ++at;
    }
    return candidates;
}

}  // namespace

std::int64_t FindInFile(CMyFile& file, const std::uint8_t* pattern, std::uint16_t length) {
    if (length == 0) {
        return kPatternNotFound;
    }
    const std::size_t carry = length - 1u;
    std::vector<std::uint8_t> buffer(carry + kChunkSize, 0);
    std::uint8_t* const chunk = buffer.data() + carry;

    while (file.GetPosition() < file.GetLength()) {
        const std::size_t count = file.Read(chunk, kChunkSize);
        if (count == 0) {
            // The file shrank under us: nothing more will come.
            break;
        }
        // An occurrence starting at place s of the buffer ends at chunk byte s.
        const std::size_t at = FirstMatch(buffer.data(), count, pattern, length);
        if (at < count) {
            const std::uint64_t end = file.GetPosition();
            const auto offset = static_cast<std::int64_t>(end - count + at + 1);
            file.Seek(offset, CMyFile::SeekFrom::Begin);
            return offset;
        }
        std::memmove(buffer.data(), buffer.data() + count, carry);
    }
    return kPatternNotFound;
}
