#pragma once
// Reading a game file forward through one buffer: the many small reads of a
// structured file at the cost of a few large reads of the file class, and
// never a read past the file's end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestrova {

class CMyFile;

class CForwardReader {
public:
    static constexpr std::size_t kBufferSize = 0x10000;

    // Reads file from offset 0 up to the length it has now; a file that shrinks
    // meanwhile ends where its reads stop.
    explicit CForwardReader(CMyFile& file);
    CForwardReader(const CForwardReader&) = delete;
    CForwardReader& operator=(const CForwardReader&) = delete;

    std::uint64_t Position() const { return m_position; }
    std::uint64_t Length() const { return m_length; }
    std::uint64_t Remaining() const { return m_length - m_position; }

    // False, with the position unchanged and out undefined, when fewer than
    // count bytes are left.
    bool Read(void* out, std::size_t count);
    // False, with the position unchanged, when fewer than count bytes are left.
    // A skip past the buffer seeks instead of reading.
    bool Skip(std::uint64_t count);

    // Little-endian numbers; nullopt when the file ends first.
    std::optional<std::uint8_t> U8();
    std::optional<std::uint16_t> U16();
    std::optional<std::uint32_t> U32();
    std::optional<float> F32();

private:
    // Fills the buffer from the current position; false when nothing was read.
    bool Refill();

    CMyFile& m_file;
    std::uint64_t m_length = 0;
    std::uint64_t m_position = 0;      // of the next byte to hand out
    std::uint64_t m_filePosition = 0;  // where the file class stands
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_bufferStart = 0;  // the file offset of m_buffer[0]
    std::size_t m_bufferFill = 0;
};

}  // namespace kestrova
