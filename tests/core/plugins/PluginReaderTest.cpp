/*
 * Checks the two layers that read a plugin: PluginReader goes through the groups and records of
 * the file, and SubrecordWalker splits one record's data. The plugins are written to a temporary
 * file, opened, and passed to a reader that must get past the header record before it is asked for
 * entries. The walker's Next gives nothing both at the end and at a fault, so Failed has to be
 * asked afterwards. A file cut short during reading is another matter: that throws a FileError.
 */
#include "core/plugins/PluginReader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <stdexcept>

#include "core/files/FileError.h"
#include "core/files/MyFile.h"
#include "core/plugins/SubrecordWalker.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/TempDir.h"

namespace kestrova {

namespace {

std::vector<std::string> Tags(const std::vector<std::uint8_t>& data) {
    std::vector<std::string> tags;
    SubrecordWalker walker(data);
    while (const std::optional<SubrecordView> subrecord = walker.Next()) {
        tags.push_back(subrecord->tag + ":" + std::to_string(subrecord->size));
    }
    // Without this, a list cut short by a fault would look like a complete one.
    EXPECT_FALSE(walker.Failed()) << walker.Problem();
    return tags;
}

// Cuts the open file to size through its own handle, as another program
// cutting it while it is read would.
void ShrinkOpenFile(CMyFile& file, std::uint64_t size) {
#ifdef _WIN32
    const auto handle = reinterpret_cast<HANDLE>(file.NativeHandle());
    LARGE_INTEGER zero{}, kept{}, end{};
    end.QuadPart = static_cast<LONGLONG>(size);
    // SetEndOfFile cuts at the file pointer, so the pointer is first read by a move of zero bytes,
    // then set to the new end, and put back last. The || chain keeps that order and stops at the
    // first call that fails. Without the last move the reader would go on from the wrong place.
    if (!SetFilePointerEx(handle, zero, &kept, FILE_CURRENT) || !SetFilePointerEx(handle, end, nullptr, FILE_BEGIN) ||
        !SetEndOfFile(handle) || !SetFilePointerEx(handle, kept, nullptr, FILE_BEGIN)) {
        throw std::runtime_error("cannot shrink the test's file");
    }
#else
    if (ftruncate(static_cast<int>(file.NativeHandle()), static_cast<off_t>(size)) != 0) {
        throw std::runtime_error("cannot shrink the test's file");
    }
#endif
}

}  // namespace

TEST(PluginReaderTest, WalksTheTopGroupsAndTheGroupsInsideThemEntryByEntry) {
    TempDir dir;
    const std::string path = dir.Path("Oblivion.esm");
    const Bytes master = BuildMasterFile(MasterEdition::English);
    WriteFileBytes(path, master);
    CMyFile file;
    ASSERT_TRUE(file.Open(path, CMyFile::Mode::Read));
    PluginReader reader(file);
    ASSERT_TRUE(reader.SkipHeaderRecord());

    std::vector<std::string> labels;
    std::vector<std::string> cellEntries;
    while (const std::optional<PluginEntry> top = reader.NextEntry(reader.Length())) {
        ASSERT_TRUE(top->isGroup);
        EXPECT_EQ(top->group.groupType, 0u);
        labels.push_back(top->group.label);
        if (top->group.label != "CELL") {
            // Reading a group's entry passes only its header; without Skip the next NextEntry
            // would read inside the group instead of giving the next top group.
            reader.Skip(*top);
            continue;
        }
        // A block, in it a sub-block, in it a cell and its compressed land.
        const std::optional<PluginEntry> block = reader.NextEntry(top->End());
        ASSERT_TRUE(block && block->isGroup);
        EXPECT_EQ(block->group.groupType, 2u);
        const std::optional<PluginEntry> subBlock = reader.NextEntry(block->End());
        ASSERT_TRUE(subBlock && subBlock->isGroup);
        EXPECT_EQ(subBlock->group.groupType, 3u);
        // ReadRecordData takes the reader past the record, so no Skip is needed before the next
        // entry. Compressed data comes back unpacked, which is why the LAND record's subrecords
        // can be listed.
        while (const std::optional<PluginEntry> record = reader.NextEntry(subBlock->End())) {
            ASSERT_FALSE(record->isGroup);
            const std::optional<std::vector<std::uint8_t>> data = reader.ReadRecordData(*record);
            ASSERT_TRUE(data) << reader.Problem();
            cellEntries.push_back(record->record.type + (record->record.IsCompressed() ? " compressed" : ""));
            for (const std::string& tag : Tags(*data)) cellEntries.push_back(tag);
        }
        // The three groups end at the same byte, so each outer level has nothing left either, and
        // the reader already stands at the end of CELL.
        EXPECT_EQ(reader.NextEntry(block->End()), std::nullopt);
        EXPECT_EQ(reader.NextEntry(top->End()), std::nullopt);
    }
    EXPECT_FALSE(reader.Failed()) << reader.Problem();
    EXPECT_EQ(labels, (std::vector<std::string>{"GMST", "CLAS", "RACE", "NPC_", "CELL"}));
    EXPECT_EQ(cellEntries,
              (std::vector<std::string>{"CELL", "EDID:15", "FULL:16", "LAND compressed", "DATA:4", "VHGT:1096"}));
}

TEST(PluginReaderTest, ASubrecordPast64KiBIsGivenWholeAfterItsXXXX) {
    // 70000 does not fit the 16-bit size field, whose largest value is 65535, so the real size
    // travels in an XXXX subrecord before DESC. The walker uses it up: no XXXX is in the list.
    Record record{"RACE", 0x00000907, {{"EDID", {'I', 0}}, {"DESC", Bytes(70000, 'd')}, {"DATA", Bytes(36, 0)}}};
    const Bytes data = RecordData(record);
    EXPECT_EQ(Tags(data), (std::vector<std::string>{"EDID:2", "DESC:70000", "DATA:36"}));
    // The XXXX's size taken for the next subrecord alone.
    Record twoLong{"RACE", 0x00000907, {{"DESC", Bytes(70000, 'd')}, {"ICON", Bytes(65536, 'i')}}};
    EXPECT_EQ(Tags(RecordData(twoLong)), (std::vector<std::string>{"DESC:70000", "ICON:65536"}));
}

namespace {

// Six bytes, four for the tag and two for the size, without any data: the caller appends that, and
// so can make the size untrue.
Bytes SubrecordHeader(const std::string& tag, std::uint16_t size) {
    Bytes bytes(tag.begin(), tag.end());
    AppendU16(bytes, size);
    return bytes;
}

Bytes LongSize(std::uint32_t size) {
    Bytes bytes = SubrecordHeader("XXXX", 4);
    AppendU32(bytes, size);
    return bytes;
}

}  // namespace

// A plugin that another program cuts short while it is read: what its layout
// promised is not there, which is the file's fault, not the layout's.
TEST(PluginReaderTest, AFileThatShrinksUnderTheReaderEndsTheReadWithAFileError) {
    // 200 KiB is 204800 bytes, so both cuts, at 102400 and 153600, fall inside this record's data.
    Record large{"RACE", 0x00000907, {{"DESC", Bytes(200 * 1024, 0x5A)}}};
    Record after = RaceRecord("Imperial", SampleRaceValues(1));
    struct Case {
        const char* what;
        bool skipTheLargeRecord;  // then the next header is what is cut off
        std::uint64_t shrinkTo;
    };
    for (const Case& c : {Case{"the large record's data", false, 100 * 1024},
                          Case{"the header after the large record", true, 150 * 1024}}) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.Path("Large.esp");
        WriteFileBytes(path, BuildPlugin({large, after}));
        CMyFile file;
        // Shrinking the file through this handle needs write access, hence ReadWrite.
        ASSERT_TRUE(file.Open(path, CMyFile::Mode::ReadWrite));
        PluginReader reader(file);
        ASSERT_TRUE(reader.SkipHeaderRecord());
        const std::optional<PluginEntry> group = reader.NextEntry(reader.Length());
        ASSERT_TRUE(group && group->isGroup);
        const std::optional<PluginEntry> record = reader.NextEntry(group->End());
        ASSERT_TRUE(record && !record->isGroup);
        // The group and the record are read before the cut, while their ends still lie within the
        // file; their layout has been accepted by then, and what fails is the read itself.
        ShrinkOpenFile(file, c.shrinkTo);
        if (c.skipTheLargeRecord) {
            // Skip stands outside EXPECT_THROW: passing over the lost bytes must not throw, only
            // the read of the next header.
            reader.Skip(*record);
            EXPECT_THROW(reader.NextEntry(group->End()), FileError);
        } else {
            EXPECT_THROW(reader.ReadRecordData(*record), FileError);
        }
    }
}

TEST(SubrecordWalkerTest, EmptySubrecordsMayComeAnywhereTheLastToo) {
    Bytes data = SubrecordHeader("EDID", 0);
    AppendBytes(data, SubrecordHeader("FULL", 2));
    AppendBytes(data, {'K', 0});
    // DATA's header is the last thing in the data: 6 + 6 + 2 + 6 = 20 bytes, and a size of 0 at
    // the very end is no overrun.
    AppendBytes(data, SubrecordHeader("DATA", 0));
    EXPECT_EQ(Tags(data), (std::vector<std::string>{"EDID:0", "FULL:2", "DATA:0"}));
}

TEST(SubrecordWalkerTest, ASubrecordThatBreaksTheDataStopsTheWalkSayingWhereAndHow) {
    // EDID takes 6 + 2 = 8 bytes, so DESC begins at byte 8; it claims 5 bytes where 4 are left.
    Bytes oversized = SubrecordHeader("EDID", 2);
    AppendBytes(oversized, {'K', 0});
    AppendBytes(oversized, SubrecordHeader("DESC", 5));
    AppendBytes(oversized, {'a', 'b', 'c', 'd'});
    // An XXXX with its size takes 10 bytes, which puts the second one at byte 10.
    Bytes twoLong = LongSize(8);
    AppendBytes(twoLong, LongSize(8));
    AppendBytes(twoLong, SubrecordHeader("DESC", 0));
    AppendBytes(twoLong, Bytes(8, 'd'));
    // Read as a size, the 8 would fit the 8 bytes after DESC, so only the XXXX's own length gives
    // it away. The six-byte one below is built alike: its first four bytes say 2, and 2 bytes
    // follow DESC.
    Bytes longOfTwo = SubrecordHeader("XXXX", 2);
    AppendBytes(longOfTwo, {8, 0});
    AppendBytes(longOfTwo, SubrecordHeader("DESC", 0));
    AppendBytes(longOfTwo, Bytes(8, 'd'));
    Bytes longOfSix = SubrecordHeader("XXXX", 6);
    AppendBytes(longOfSix, {2, 0, 0, 0, 0, 0});
    AppendBytes(longOfSix, SubrecordHeader("DESC", 0));
    AppendBytes(longOfSix, Bytes(2, 'd'));
    Bytes cut = SubrecordHeader("EDID", 0);
    AppendBytes(cut, {'F', 'U', 'L', 'L', 1});
    const struct {
        const char* what;
        Bytes data;
        const char* says;
        std::vector<std::string> before;  // the subrecords given until then
    } cases[] = {
        {"a subrecord longer than the data",
         oversized,
         "at byte 8 of its data: subrecord DESC claims 5 bytes, more than the record's data holds after it",
         {"EDID:2"}},
        {"two XXXX in a row", twoLong, "at byte 10 of its data: an XXXX subrecord follows another", {}},
        {"an XXXX of 2 bytes", longOfTwo, "at byte 0 of its data: an XXXX subrecord holds 2 bytes, not 4", {}},
        {"an XXXX of 6 bytes", longOfSix, "at byte 0 of its data: an XXXX subrecord holds 6 bytes, not 4", {}},
        {"a header cut short",
         cut,
         "at byte 6 of its data: a subrecord's header is cut short by the end of the data",
         {"EDID:0"}},
    };
    for (const auto& c : cases) {
        SubrecordWalker walker(c.data);
        std::vector<std::string> given;
        while (const std::optional<SubrecordView> subrecord = walker.Next()) {
            given.push_back(subrecord->tag + ":" + std::to_string(subrecord->size));
        }
        EXPECT_TRUE(walker.Failed()) << c.what;
        EXPECT_EQ(walker.Problem(), c.says) << c.what;
        EXPECT_EQ(given, c.before) << c.what;
    }
}

}  // namespace kestrova
