#pragma once
// Walks a plugin file as the game lays it out (core/plugins/PluginFormat.h): entry by
// entry, each a record or a group, skipping what the caller does not want by
// seeking and reading only the records it asks for.
//
// No size or count in the file is trusted: an entry must lie wholly inside the
// group or file that holds it, and a record's data is read only up to
// kMaxRecordDataSize bytes, stored and decompressed alike. The first entry that
// breaks the layout stops the reader: Failed() is true from then on and
// Problem() tells where and how. A failed read or seek of the file itself
// throws FileError.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/files/ForwardReader.h"
#include "core/plugins/PluginFormat.h"

namespace kestrova {

class CMyFile;

struct PluginEntry {
    std::uint64_t offset = 0;  // of its header
    bool isGroup = false;
    RecordHeader record;  // when it is a record
    GroupHeader group;    // when it is a group

    // Just past the entry: its header and its data or contents.
    std::uint64_t End() const;
};

class PluginReader {
public:
    // Reads the file from its start; the file must not be used by anything
    // else while the reader is.
    explicit PluginReader(CMyFile& file);

    std::uint64_t Length() const { return m_reader.Length(); }

    // Reads the header record "TES4" at the start of the file and skips its
    // data. False when the file does not begin with one.
    bool SkipHeaderRecord();

    // The header of the next entry, which must end by end: the end of the
    // group being walked, or Length(). Nullopt at end, and when the entry
    // breaks the layout (then Failed()). A group's contents follow its header:
    // walk them with NextEntry(group.End()), or pass them with Skip.
    std::optional<PluginEntry> NextEntry(std::uint64_t end);

    // Passes the data of the record, or the contents of the group, whose
    // header NextEntry has just given.
    void Skip(const PluginEntry& entry);

    // The subrecords of the record whose header NextEntry has just given, as
    // one block of bytes, decompressed when the record is compressed. Nullopt
    // when they cannot be had (then Failed()).
    std::optional<std::vector<std::uint8_t>> ReadRecordData(const PluginEntry& entry);

    bool Failed() const { return !m_problem.empty(); }
    const std::string& Problem() const { return m_problem; }
    // The entry whose header NextEntry read whole but whose size breaks the
    // layout, so that a caller can tell what broke; nullopt otherwise.
    const std::optional<PluginEntry>& BrokenEntry() const { return m_broken; }

private:
    void Fail(std::uint64_t offset, const std::string& what);

    // A read the layout allowed that still fails: the file shrank under it.
    [[noreturn]] void FailShrunk() const;

    CMyFile& m_file;
    CForwardReader m_reader;
    std::string m_problem;
    std::optional<PluginEntry> m_broken;
};

}  // namespace kestrova
