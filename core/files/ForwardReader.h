#pragma once
// Reading a game file forward through one buffer, for the save game reader
// and the plugin reader alike: the many small reads of a structured file at
// the cost of a few large reads of the file class, and never a read past the
// file's end. A file that shrinks while it is read ends where its reads stop.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace kestrova {

class CMyFile;

class CForwardReader {
public:
    static constexpr std::size_t kBufferSize = 0x10000;
    // A skip shorter than this past the buffer's end is read through: a seek
    // costs more than reading a few kilobytes.
    static constexpr std::uint64_t kSeekDistance = 0x1000;
    // How much is read right after a seek; reads that go on from there fill
    // the whole buffer.
    static constexpr std::size_t kReadAfterSeek = 0x1000;

    // Reads file from offset 0 up to the length it has now; a file that shrinks
    // meanwhile ends where its reads stop.
    explicit CForwardReader(CMyFile& file);
    CForwardReader(const CForwardReader&) = delete;
    CForwardReader& operator=(const CForwardReader&) = delete;

    std::uint64_t Position() const { return m_position; }
    std::uint64_t Length() const { return m_length; }
    // None once the file has shrunk to before the position.
    std::uint64_t Remaining() const { return m_position < m_length ? m_length - m_position : 0; }

    // The next count bytes (at most kBufferSize), valid until the next call,
    // and the position moved past them; null, with the position unchanged,
    // when fewer are left.
    const std::uint8_t* Take(std::size_t count) {
        // Compared as what is left in the buffer, so that no count wraps around.
        if (m_position >= m_bufferStart && m_position - m_bufferStart <= m_bufferFill &&
            count <= m_bufferFill - (m_position - m_bufferStart)) {
            const std::uint8_t* bytes = m_buffer.get() + (m_position - m_bufferStart);
            m_position += count;
            return bytes;
        }
        return TakeAfterRefill(count);
    }
    // What the buffer holds from the position on, read already: for walking
    // many small records in place. Empty when the position lies past it.
    struct Buffered {
        const std::uint8_t* data;
        std::size_t size;
    };
    Buffered InBuffer() const {
        if (m_position < m_bufferStart || m_position - m_bufferStart >= m_bufferFill) return {nullptr, 0};
        const std::size_t at = static_cast<std::size_t>(m_position - m_bufferStart);
        return {m_buffer.get() + at, m_bufferFill - at};
    }
    // False, with the position unchanged and out undefined, when fewer than
    // count bytes are left.
    bool Read(void* out, std::size_t count);
    // False, with the position unchanged, when fewer than count bytes are left.
    // A skip far past the buffer seeks instead of reading.
    bool Skip(std::uint64_t count) {
        if (count > Remaining()) return false;
        m_position += count;
        return true;
    }

    // Little-endian numbers; nullopt when the file ends first.
    std::optional<std::uint8_t> U8();
    std::optional<std::uint16_t> U16();
    std::optional<std::uint32_t> U32();
    std::optional<float> F32();

private:
    const std::uint8_t* TakeAfterRefill(std::size_t count);
    // Makes the buffer begin at the position, keeping what it holds from
    // there on; false when the file ends before count bytes.
    bool Refill(std::size_t count);

    CMyFile& m_file;
    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;      // of the next byte to hand out
    std::uint64_t m_filePosition = 0;  // where the file class stands
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint64_t m_bufferStart = 0;  // the file offset of m_buffer[0]
    std::size_t m_bufferFill = 0;
};

// The little-endian 32-bit number at bytes.
inline std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

}  // namespace kestrova
