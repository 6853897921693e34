#include "core/ForwardReader.h"

#include <cstring>

#include "core/MyFile.h"

namespace kestrova {

CForwardReader::CForwardReader(CMyFile& file) : m_file(file), m_buffer(kBufferSize) {
    m_length = m_file.GetLength();
    m_filePosition = m_file.Seek(0, CMyFile::SeekFrom::Begin);
}

bool CForwardReader::Refill() {
    if (m_filePosition != m_position) {
        m_filePosition = m_file.Seek(static_cast<std::int64_t>(m_position), CMyFile::SeekFrom::Begin);
    }
    const std::uint64_t left = m_length - m_position;
    const std::size_t ask = left < kBufferSize ? static_cast<std::size_t>(left) : kBufferSize;
    m_bufferStart = m_position;
    m_bufferFill = m_file.Read(m_buffer.data(), ask);
    m_filePosition += m_bufferFill;
    if (m_bufferFill < ask) {
        // The file is shorter than it was: it ends here.
        m_length = m_bufferStart + m_bufferFill;
    }
    return m_bufferFill > 0;
}

bool CForwardReader::Read(void* out, std::size_t count) {
    if (count > Remaining()) {
        return false;
    }
    const std::uint64_t start = m_position;
    auto* bytes = static_cast<std::uint8_t*>(out);
    std::size_t done = 0;
    while (done < count) {
        const std::uint64_t inBuffer = m_position - m_bufferStart;
        if (m_position < m_bufferStart || inBuffer >= m_bufferFill) {
            if (!Refill()) {
                m_position = start;
                return false;
            }
            continue;
        }
        const std::size_t available = m_bufferFill - static_cast<std::size_t>(inBuffer);
        const std::size_t take = count - done < available ? count - done : available;
        std::memcpy(bytes + done, m_buffer.data() + inBuffer, take);
        done += take;
        m_position += take;
    }
    return true;
}

bool CForwardReader::Skip(std::uint64_t count) {
    if (count > Remaining()) {
        return false;
    }
    m_position += count;
    return true;
}

std::optional<std::uint8_t> CForwardReader::U8() {
    std::uint8_t byte = 0;
    if (!Read(&byte, 1)) return std::nullopt;
    return byte;
}

std::optional<std::uint16_t> CForwardReader::U16() {
    std::uint8_t bytes[2];
    if (!Read(bytes, sizeof bytes)) return std::nullopt;
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::optional<std::uint32_t> CForwardReader::U32() {
    std::uint8_t bytes[4];
    if (!Read(bytes, sizeof bytes)) return std::nullopt;
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::optional<float> CForwardReader::F32() {
    const std::optional<std::uint32_t> bits = U32();
    if (!bits) return std::nullopt;
    float value = 0;
    std::memcpy(&value, &*bits, sizeof value);
    return value;
}

}  // namespace kestrova
