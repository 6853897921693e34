#pragma once
// How the game's plugin files (.esm/.esp) are laid out. A plugin is a header
// record "TES4" followed by top groups. A group is a 20-byte header ("GRUP",
// its size counting the header, a label, a group type and a stamp) and the
// records and groups inside it; a top group has type 0 and the record type it
// holds as its label. A record is a 20-byte header (its type, the size of its
// data without the header, flags, form ID and version control data) and its
// data: a chain of subrecords, each a 4-character tag, a 16-bit size and the
// data. A subrecord of more than 65535 bytes is preceded by one tagged "XXXX"
// that holds its size as a 32-bit number. A record flagged as compressed holds
// its data's decompressed size as a 32-bit number, then the data in zlib's
// format. Every number is little-endian.

#include <cstddef>
#include <cstdint>
#include <string>

namespace kestrova {

constexpr std::size_t kRecordHeaderSize = 20;
constexpr std::size_t kGroupHeaderSize = 20;
constexpr std::size_t kSubrecordHeaderSize = 6;
constexpr std::uint32_t kCompressedRecordFlag = 0x00040000;
constexpr std::uint32_t kTopGroupType = 0;

// Most data the reader holds for one record, as stored and once decompressed.
// The game's own records stay far below it: the largest, a worldspace with its
// offset table, takes some 70 KiB.
constexpr std::uint32_t kMaxRecordDataSize = 16 * 1024 * 1024;

struct RecordHeader {
    std::string type;  // four characters
    std::uint32_t dataSize = 0;
    std::uint32_t flags = 0;
    std::uint32_t formId = 0;
    std::uint32_t versionControl = 0;

    bool IsCompressed() const { return (flags & kCompressedRecordFlag) != 0; }
};

struct GroupHeader {
    std::uint32_t groupSize = 0;  // the header's 20 bytes included
    std::string label;            // four bytes; a top group's record type
    std::uint32_t groupType = 0;
    std::uint32_t stamp = 0;
};

}  // namespace kestrova
