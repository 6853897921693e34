#pragma once
// The data of a compressed plugin record, decompressed with zlib. The declared
// size is trusted for nothing but the answer's length: the output grows only as
// zlib produces it and stops one byte past the declared size, so neither a lying
// size nor a stream that expands without end (a decompression bomb) costs more
// than kMaxRecordDataSize bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrova {

struct InflatedRecordData {
    bool inflated = false;
    std::vector<std::uint8_t> data;  // exactly the declared size when inflated
    std::string problem;             // when not: what is wrong with the stored data
};

// compressed: the zlib stream that follows the record's 4-byte decompressed size.
// Bytes after the stream's end are not looked at.
InflatedRecordData InflateRecordData(const std::uint8_t* compressed, std::size_t size, std::uint32_t declaredSize);

}  // namespace kestrova
