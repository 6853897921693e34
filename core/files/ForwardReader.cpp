#include "core/files/ForwardReader.h"

#include <algorithm>

#include "core/files/MyFile.h"

namespace kestrova {

CForwardReader::CForwardReader(CMyFile& file) : m_file(file), m_buffer(new std::uint8_t[kBufferSize]) {
    m_length = m_file.GetLength();
    m_filePosition = m_file.Seek(0, CMyFile::SeekFrom::Begin);
}

bool CForwardReader::Refill(std::size_t count) {
    std::size_t kept = 0;
    bool sought = false;
    const std::uint64_t bufferEnd = m_bufferStart + m_bufferFill;
    if (m_position >= m_bufferStart && m_position < bufferEnd && m_filePosition == bufferEnd) {
        // The file stands where the buffer ends: what is left of it moves to the front.
        kept = static_cast<std::size_t>(bufferEnd - m_position);
        std::memmove(m_buffer.get(), m_buffer.get() + (m_position - m_bufferStart), kept);
        m_bufferStart = m_position;
    } else if (m_position > m_filePosition && m_position - m_filePosition < kSeekDistance &&
               m_position - m_filePosition + count <= kBufferSize) {
        // A few bytes skipped past the buffer are read through rather than sought past.
        m_bufferStart = m_filePosition;
    } else {
        if (m_filePosition != m_position) {
            m_filePosition = m_file.Seek(static_cast<std::int64_t>(m_position), CMyFile::SeekFrom::Begin);
            sought = true;
        }
        m_bufferStart = m_position;
    }
    // A file that shrank may leave the file class standing past its new end.
    const std::uint64_t left = m_filePosition < m_length ? m_length - m_filePosition : 0;
    // After a seek past a large record, what follows may be skipped as well.
    const std::size_t room = sought && count <= kReadAfterSeek ? kReadAfterSeek : kBufferSize - kept;
    const std::size_t ask = left < room ? static_cast<std::size_t>(left) : room;
    const std::size_t got = m_file.Read(m_buffer.get() + kept, ask);
    m_filePosition += got;
    m_bufferFill = kept + got;
    if (got < ask) {
        // The file is shorter than it was: it ends here.
        m_length = m_filePosition;
    }
    return m_position - m_bufferStart + count <= m_bufferFill;
}

const std::uint8_t* CForwardReader::TakeAfterRefill(std::size_t count) {
    if (count > kBufferSize || count > Remaining() || !Refill(count)) {
        return nullptr;
    }
    const std::uint8_t* bytes = m_buffer.get() + (m_position - m_bufferStart);
    m_position += count;
    return bytes;
}

bool CForwardReader::Read(void* out, std::size_t count) {
    if (count > Remaining()) {
        return false;
    }
    if (count == 0) {
        return true;  // out may be null then
    }
    auto* bytes = static_cast<std::uint8_t*>(out);
    if (count <= kBufferSize / 2) {
        const std::uint8_t* taken = Take(count);
        if (!taken) return false;
        std::memcpy(bytes, taken, count);
        return true;
    }
    // A large read takes what the buffer holds and the rest straight from the file.
    const std::uint64_t start = m_position;
    const std::uint64_t bufferEnd = m_bufferStart + m_bufferFill;
    std::size_t done = 0;
    if (m_position >= m_bufferStart && m_position < bufferEnd) {
        // The buffer may hold more than was asked: only count bytes are copied.
        done = static_cast<std::size_t>(std::min<std::uint64_t>(bufferEnd - m_position, count));
        std::memcpy(bytes, m_buffer.get() + (m_position - m_bufferStart), done);
        m_position += done;
        if (done == count) return true;
    }
    if (m_filePosition != m_position) {
        m_filePosition = m_file.Seek(static_cast<std::int64_t>(m_position), CMyFile::SeekFrom::Begin);
    }
    const std::size_t got = m_file.Read(bytes + done, count - done);
    m_filePosition += got;
    m_position += got;
    m_bufferStart = m_position;
    m_bufferFill = 0;
    if (done + got < count) {
        // The file is shorter than it was: it ends here.
        m_length = m_filePosition;
        m_position = start;
        return false;
    }
    return true;
}

std::optional<std::uint8_t> CForwardReader::U8() {
    const std::uint8_t* bytes = Take(1);
    if (!bytes) return std::nullopt;
    return bytes[0];
}

std::optional<std::uint16_t> CForwardReader::U16() {
    const std::uint8_t* bytes = Take(2);
    if (!bytes) return std::nullopt;
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::optional<std::uint32_t> CForwardReader::U32() {
    const std::uint8_t* bytes = Take(4);
    if (!bytes) return std::nullopt;
    return LittleEndian32(bytes);
}

std::optional<float> CForwardReader::F32() {
    const std::optional<std::uint32_t> bits = U32();
    if (!bits) return std::nullopt;
    float value = 0;
    std::memcpy(&value, &*bits, sizeof value);
    return value;
}

}  // namespace kestrova
