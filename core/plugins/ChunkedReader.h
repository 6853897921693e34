#pragma once
// Reads an open file forward in chunks of 32 KiB and skips by seeking, so that
// a reader of a large file holds one chunk of it and whatever it asked for.
// Reads and skips never go past the end: they report false there instead. A
// failed read or seek of the file throws FileError, as CMyFile does.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova {

class CMyFile;

class ChunkedReader {
public:
    static constexpr std::size_t kChunkSize = 32768;

    // Starts at the beginning of the file; the file must not be used by
    // anything else while the reader is.
    explicit ChunkedReader(CMyFile& file);

    std::uint64_t Position() const { return m_position; }
    std::uint64_t Length() const { return m_length; }
    std::uint64_t Remaining() const { return m_length - m_position; }

    // Reads exactly count bytes; false, having read nothing, when fewer remain.
    bool Read(void* buffer, std::size_t count);
    // Moves forward by count bytes; false, not moving, when fewer remain.
    bool Skip(std::uint64_t count);

private:
    std::size_t Buffered() const { return m_filled - m_next; }

    CMyFile& m_file;
    std::uint64_t m_length;
    std::uint64_t m_position;           // of the reader, not of the file
    std::vector<std::uint8_t> m_chunk;  // kChunkSize bytes, m_filled of them read
    std::size_t m_filled = 0;
    std::size_t m_next = 0;  // the first byte of the chunk not yet taken
};

}  // namespace kestrova
