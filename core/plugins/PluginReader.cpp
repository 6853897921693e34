/*
 * Walks a plugin entry by entry: NextEntry reads one 20-byte header and leaves the reader just
 * behind it, and the caller then skips the entry, reads a record's data, or enters a group by
 * calling NextEntry again with the group's end. A break in the layout is recorded as a problem,
 * after which these calls do nothing more. A file that ends before its length throws FileError
 * instead.
 */
#include "core/plugins/PluginReader.h"

#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "core/plugins/RecordInflate.h"

namespace kestrova {

namespace {

// Put together byte by byte, so neither the machine's byte order nor the alignment of the bytes
// matters.
std::uint32_t U32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::string Tag(const std::uint8_t* bytes) { return std::string(reinterpret_cast<const char*>(bytes), 4); }

// Size of the compressed record's decompressed size field.
constexpr std::uint32_t kDecompressedSizeField = 4;

}  // namespace

// A group's size counts its header and a record's does not: at offset 100, a group of size 50 ends
// at 150, a record of size 50 at 170. The sum is 64-bit, so a size near 4 GiB does not wrap round
// and pass for a small one.
std::uint64_t PluginEntry::End() const {
    return offset + (isGroup ? group.groupSize : kRecordHeaderSize + std::uint64_t{record.dataSize});
}

PluginReader::PluginReader(CMyFile& file) : m_file(file), m_reader(file) {}

void PluginReader::FailShrunk() const { throw FileError(m_file.GetFilePath(), "the file ended before its length"); }

void PluginReader::Fail(std::uint64_t offset, const std::string& what) {
    // The first problem stays: SkipHeaderRecord calls this even when NextEntry has already
    // recorded a more exact one.
    if (m_problem.empty()) m_problem = "the plugin breaks its layout at offset " + std::to_string(offset) + ": " + what;
}

bool PluginReader::SkipHeaderRecord() {
    const std::optional<PluginEntry> header = NextEntry(Length());
    if (!header || header->isGroup || header->record.type != "TES4") {
        Fail(0, "the file does not begin with a plugin's header record \"TES4\"");
        return false;
    }
    Skip(*header);
    return true;
}

std::optional<PluginEntry> PluginReader::NextEntry(std::uint64_t end) {
    if (Failed()) return std::nullopt;
    PluginEntry entry;
    entry.offset = m_reader.Position();
    // Reaching the end of the holder is no failure: the result is empty as after one, but no
    // problem is recorded, and callers tell the two apart by Failed.
    if (entry.offset >= end) return std::nullopt;
    std::uint8_t header[kRecordHeaderSize];
    static_assert(kRecordHeaderSize == kGroupHeaderSize, "one header read serves both");
    if (end - entry.offset < sizeof header) {
        Fail(entry.offset, "an entry's header is cut short by the end at offset " + std::to_string(end));
        return std::nullopt;
    }
    if (!m_reader.Read(header, sizeof header)) FailShrunk();
    entry.isGroup = Tag(header) == "GRUP";
    if (entry.isGroup) {
        entry.group.groupSize = U32(header + 4);
        entry.group.label = Tag(header + 8);
        entry.group.groupType = U32(header + 12);
        entry.group.stamp = U32(header + 16);
        // A smaller size would put the entry's end before the reader's position, and the
        // subtraction in Skip would wrap to a huge count.
        if (entry.group.groupSize < kGroupHeaderSize) {
            Fail(entry.offset,
                 "a group claims " + std::to_string(entry.group.groupSize) + " bytes, fewer than its own header");
            // The header was read whole, so the entry is kept along with the problem; a header cut
            // short leaves nothing to keep.
            m_broken = entry;
            return std::nullopt;
        }
    } else {
        entry.record.type = Tag(header);
        entry.record.dataSize = U32(header + 4);
        entry.record.flags = U32(header + 8);
        entry.record.formId = U32(header + 12);
        entry.record.versionControl = U32(header + 16);
    }
    // Checked against the holder's end, not just the file's, so an entry cannot run out of its
    // group into the next one.
    if (entry.End() > end) {
        Fail(entry.offset, std::string(entry.isGroup ? "a group" : "a record") + " runs to offset " +
                               std::to_string(entry.End()) + ", past the end at offset " + std::to_string(end) +
                               " of what holds it");
        m_broken = entry;
        return std::nullopt;
    }
    return entry;
}

void PluginReader::Skip(const PluginEntry& entry) {
    if (Failed()) return;
    // NextEntry has checked that the entry ends inside the file.
    if (!m_reader.Skip(entry.End() - m_reader.Position())) FailShrunk();
}

std::optional<std::vector<std::uint8_t>> PluginReader::ReadRecordData(const PluginEntry& entry) {
    if (Failed()) return std::nullopt;
    const RecordHeader& record = entry.record;
    // Checked before the buffer is allocated, as the size comes straight from the file. The data
    // is then still unread.
    if (record.dataSize > kMaxRecordDataSize) {
        Fail(entry.offset, "a record holds " + std::to_string(record.dataSize) + " bytes, more than the " +
                               std::to_string(kMaxRecordDataSize) + " bytes a record may hold");
        return std::nullopt;
    }
    // NextEntry has checked that the data lies inside the file.
    std::vector<std::uint8_t> stored(record.dataSize);
    if (!m_reader.Read(stored.data(), stored.size())) FailShrunk();
    // A record without data gives an empty vector here, which is not the nullopt of a failure.
    if (!record.IsCompressed()) return stored;

    if (stored.size() < kDecompressedSizeField) {
        Fail(entry.offset, "a compressed record holds " + std::to_string(stored.size()) +
                               " bytes, too few for its decompressed size");
        return std::nullopt;
    }
    // Of 100 stored bytes, the first 4 give the decompressed size and the other 96 are the zlib
    // data.
    InflatedRecordData inflated = InflateRecordData(stored.data() + kDecompressedSizeField,
                                                    stored.size() - kDecompressedSizeField, U32(stored.data()));
    if (!inflated.inflated) {
        Fail(entry.offset, "a compressed record " + inflated.problem);
        return std::nullopt;
    }
    // A member of a local is not moved on return by itself; without the move the data would be
    // copied.
    return std::move(inflated.data);
}

}  // namespace kestrova
