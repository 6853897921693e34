/*
 * Serves reads from one buffered chunk and keeps the reader's own position apart from the file's,
 * which runs ahead by the bytes still buffered. Reading and skipping both use up the chunk first
 * and touch the file only when it does not suffice.
 */
#include "core/plugins/ChunkedReader.h"

#include <algorithm>
#include <cstring>

#include "core/files/FileError.h"
#include "core/files/MyFile.h"

namespace kestrova {

ChunkedReader::ChunkedReader(CMyFile& file)
    : m_file(file), m_length(file.GetLength()), m_position(0), m_chunk(kChunkSize) {
    // The file's position and the reader's agree whenever the chunk is used up.
    m_file.Seek(0, CMyFile::SeekFrom::Begin);
}

bool ChunkedReader::Read(void* buffer, std::size_t count) {
    if (count > Remaining()) return false;
    auto* out = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        if (Buffered() == 0) {
            // Whole chunks go straight to the caller; a part is read as a chunk.
            const std::size_t direct = count - count % kChunkSize;
            if (direct > 0) {
                if (m_file.Read(out, direct) != direct) {
                    throw FileError(m_file.GetFilePath(), "the file ended before its length");
                }
                out += direct;
                count -= direct;
                m_position += direct;
                continue;
            }
            // Near the end of the file the chunk is only as long as what remains, so a short read
            // means the file has shrunk.
            m_filled = static_cast<std::size_t>(std::min<std::uint64_t>(kChunkSize, Remaining()));
            m_next = 0;
            if (m_file.Read(m_chunk.data(), m_filled) != m_filled) {
                throw FileError(m_file.GetFilePath(), "the file ended before its length");
            }
        }
        const std::size_t taken = std::min(count, Buffered());
        std::memcpy(out, m_chunk.data() + m_next, taken);
        m_next += taken;
        out += taken;
        count -= taken;
        m_position += taken;
    }
    return true;
}

bool ChunkedReader::Skip(std::uint64_t count) {
    if (count > Remaining()) return false;
    if (count <= Buffered()) {
        m_next += static_cast<std::size_t>(count);
    } else {
        // Seeks from the beginning, because the file stands past the reader: after reading 20
        // bytes of a large file it is at 32768, and skipping 40000 must lead to 40020.
        m_file.Seek(static_cast<std::int64_t>(m_position + count), CMyFile::SeekFrom::Begin);
        m_filled = 0;
        m_next = 0;
    }
    m_position += count;
    return true;
}

}  // namespace kestrova
