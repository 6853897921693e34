// Writes the seed corpora of the fuzz targets, built by the test fixtures.
// Usage: make_seeds FOLDER; makes FOLDER/<target>/seed-<n> for every target.

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/MasterFileFixture.h"
#include "tests/fixtures/ModdedGameFixture.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"
#include "tests/gamefolders/fakes/posix/FakeLinuxHome.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// The searches read the file in chunks of this size, counted from where each
// search starts; seeds put what is searched for and read across their ends.
constexpr std::size_t kChunk = 32768;

std::size_t OffsetOf(const Bytes& bytes, const Bytes& part) {
    const auto at = std::search(bytes.begin(), bytes.end(), part.begin(), part.end());
    if (at == bytes.end()) {
        throw std::logic_error("a seed lacks what it was built around");
    }
    return static_cast<std::size_t>(at - bytes.begin());
}

Bytes TextBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes Texture(std::size_t size) {
    Bytes texture = {0xFF, 0xD8, 0xFF, 0xE0};
    while (texture.size() + 2 < size) {
        texture.push_back(static_cast<std::uint8_t>(texture.size() * 37));
    }
    AppendBytes(texture, {0xFF, 0xD9});
    return texture;
}

std::vector<Bytes> FaceFileSeeds() {
    const FaceCoefficients coefficients = SampleCoefficients(3);
    const Bytes withTexture = BuildFaceGenFile(coefficients, Texture(64));
    return {
        BuildFaceGenFile(coefficients),
        withTexture,
        BuildFaceGenFile(coefficients, {}),
        BuildFaceGenFile(coefficients, Texture(16), Bytes(24, 0x55)),
        BuildFaceGenFileWithCount(coefficients, 0xFFFFFFFFu, Texture(8)),
        CutFile(withTexture, 302),
        CutFile(withTexture, 150),
        // Textures that cross the chunk ends at 32768 and 65536.
        BuildFaceGenFile(coefficients, Texture(40000)),
        BuildFaceGenFile(coefficients, Texture(69000)),
        BuildFaceGenFileWithCount(coefficients, 60000, Texture(50000)),
    };
}

std::string LongName(std::size_t length) {
    std::string name;
    while (name.size() < length) {
        name += "Kestrova Highland ";
    }
    return name.substr(0, length);
}

const Bytes kImperialPattern = TextBytes(std::string("Imperial\0DESC", 13));

// A plugin with a padding record before the imperial race, grown until the
// bytes part begin at offset at; the race's DESC subrecord grown by descGrowth.
Bytes PlacedPlugin(const Bytes& part, std::size_t at, std::size_t descGrowth = 0) {
    Record race = RaceRecord("Imperial", SampleRaceValues(6));
    Bytes& desc = SubrecordOf(race, "DESC").data;
    desc.insert(desc.end(), descGrowth, 'd');
    const auto build = [&](std::size_t padSize) {
        const Record pad{"RACE", 0x00001234, {{"EDID", Bytes(padSize, 'p')}}};
        return BuildPlugin({pad, race});
    };
    const std::size_t unpadded = OffsetOf(build(0), part);
    if (unpadded > at) {
        throw std::logic_error("a plugin seed's part cannot come that early");
    }
    return build(at - unpadded);
}

// The imperial race's DESC grown until its FGGS header begins at offset at,
// counted from the end of the race's name and "\0DESC", where that search starts.
Bytes PluginWithFaceSubrecordAt(std::size_t at) {
    Bytes header = TextBytes("FGGS");
    AppendU16(header, 200);
    const Bytes plain = PlacedPlugin(kImperialPattern, 0x100);
    const std::size_t searchStart = OffsetOf(plain, kImperialPattern) + kImperialPattern.size();
    return PlacedPlugin(kImperialPattern, 0x100, searchStart + at - OffsetOf(plain, header));
}

std::vector<Bytes> PluginSeeds() {
    const Record imperial = RaceRecord("Imperial", SampleRaceValues(1));
    Record withoutAsymmetry = RaceRecord("Dark Elf", SampleRaceValues(2));
    DropSubrecord(withoutAsymmetry, "FGGA");
    Record shortTone = RaceRecord("Imperial", SampleRaceValues(3));
    SubrecordOf(shortTone, "FGTS").data.resize(12);
    return {
        BuildPlugin({imperial}),
        BuildPlugin({RaceRecord("Dark Elf", SampleRaceValues(2)), imperial}),
        BuildPlugin({withoutAsymmetry}),
        BuildPlugin({RaceRecordWithoutFace("Imperial")}),
        BuildPlugin({RaceRecord("", SampleRaceValues(4))}),
        BuildPlugin({RaceRecord(LongName(254), SampleRaceValues(5))}),
        CutFile(BuildPlugin({shortTone}), 400),
        // The race's name across the first chunk's end.
        PlacedPlugin(kImperialPattern, kChunk - 4),
        // Its FGGS header across the end of the first chunk of its own search.
        PluginWithFaceSubrecordAt(kChunk - 3),
        // The FGTS data across the second chunk's end.
        PlacedPlugin(TextBytes("FGTS"), 2 * kChunk - 100),
    };
}

// The Imperial's record (index 5 of the built-in races) changed by change, in
// an English master file.
Bytes MasterWithImperial(const std::function<void(Record&)>& change) {
    std::vector<Record> races;
    for (std::size_t i = 0; i < 11; ++i) races.push_back(BuiltInRaceRecord(i, MasterEdition::English));
    change(races[5]);
    return MasterFileOf(races);
}

// A plugin whose races' group starts with padding records, grown until the
// Imperial's record (RACE 0x00000907) begins at offset at.
Bytes ImperialRecordAt(std::size_t at, const Record& imperial) {
    const auto build = [&](std::size_t padSize) {
        return BuildPlugin({Record{"RACE", 0x00001234, {{"EDID", Bytes(padSize, 'p')}}}, imperial});
    };
    Bytes header = TextBytes("RACE");
    AppendU32(header, static_cast<std::uint32_t>(RecordBytes(imperial).size() - 20));
    const std::size_t unpadded = OffsetOf(build(0), header);
    if (unpadded > at) throw std::logic_error("a plugin reader seed's record cannot come that early");
    return build(at - unpadded);
}

// A compressed Imperial record as stored: the declared size, then zlib's stream of payload.
Bytes CompressedRecord(std::uint32_t declared, const Bytes& payload) {
    uLongf size = compressBound(static_cast<uLong>(payload.size()));
    Bytes compressed(size);
    if (compress2(compressed.data(), &size, payload.data(), static_cast<uLong>(payload.size()), 9) != Z_OK) {
        throw std::runtime_error("zlib could not compress a seed");
    }
    compressed.resize(size);
    Bytes record = TextBytes("RACE");
    AppendU32(record, static_cast<std::uint32_t>(4 + compressed.size()));
    AppendU32(record, kCompressedFlag);
    AppendU32(record, 0x00000907);
    AppendU32(record, 0);
    AppendU32(record, declared);
    AppendBytes(record, compressed);
    return record;
}

// A plugin whose races' group holds the given record bytes.
Bytes PluginWithRecordBytes(const Bytes& record) { return PluginOf({GroupOf("RACE", record)}); }

// The 32-bit number at offset at set to value.
Bytes WithU32(Bytes bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
    return bytes;
}

std::vector<Bytes> PluginReaderSeeds() {
    const Record imperial = BuiltInRaceRecord(5, MasterEdition::English);
    Record compressedImperial = imperial;
    compressedImperial.flags = kCompressedFlag;
    Record longDescription = imperial;
    SubrecordOf(longDescription, "DESC").data.assign(66000, 'd');
    const Bytes plain = BuildPlugin({imperial});
    const std::size_t group = OffsetOf(plain, TextBytes("GRUP"));
    const std::size_t record = group + 20;
    const Bytes imperialData = RecordData(imperial);
    return {
        BuildMasterFile(MasterEdition::English),
        BuildMasterFile(MasterEdition::German),
        BuildMasterFile(MasterEdition::Nameless),
        MasterWithImperial([](Record& race) { race.flags = kCompressedFlag; }),
        MasterWithImperial([](Record& race) { DropSubrecord(race, "FGGA"); }),
        MasterWithImperial([](Record& race) { SubrecordOf(race, "FGTS").data.resize(196); }),
        // The record's header, then its FGGS data, across the first chunk's end.
        ImperialRecordAt(kChunk - 10, imperial),
        ImperialRecordAt(kChunk - 300, imperial),
        ImperialRecordAt(kChunk - 50, compressedImperial),
        // A description past 65535 bytes, in the XXXX form, across two chunk ends.
        BuildPlugin({longDescription}),
        // Sizes that lie: the group's, the record's, a subrecord's.
        WithU32(plain, group + 4, 0xFFFFFFF0),
        WithU32(plain, group + 4, 7),
        WithU32(plain, record + 4, 0x7FFFFFFF),
        WithU32(plain, record + 20 + 4, 0xFFFF),
        CutFile(BuildMasterFile(MasterEdition::English), 3000),
        // Decompressed sizes that lie, and 1 MiB of zeros declared as 1,000 bytes.
        PluginWithRecordBytes(CompressedRecord(static_cast<std::uint32_t>(imperialData.size()), imperialData)),
        PluginWithRecordBytes(CompressedRecord(static_cast<std::uint32_t>(imperialData.size() + 1), imperialData)),
        PluginWithRecordBytes(CompressedRecord(static_cast<std::uint32_t>(imperialData.size() - 1), imperialData)),
        PluginWithRecordBytes(CompressedRecord(1000, Bytes(1 << 20, 0))),
        PluginWithRecordBytes(CompressedRecord(0xFFFFFFFF, imperialData)),
        // A group inside the races' group, and races' groups that are not top groups.
        PluginOf({GroupOf("RACE", GroupBytes("RACE", {imperial}), 0)}),
        PluginOf({GroupOf("RACE", RecordBytes(imperial), 1)}),
    };
}

// The spec with its filler grown until the player's copy of the name begins at
// offset at.
SaveGameSpec WithFaceNameAt(SaveGameSpec spec, std::size_t at) {
    spec.fillerSize = 0;
    const std::size_t unpadded = BuildSaveGame(spec).faceNameOffset;
    if (unpadded > at) {
        throw std::logic_error("a save game seed's name cannot come that early");
    }
    spec.fillerSize = at - unpadded;
    return spec;
}

std::uint32_t LoadU32(const Bytes& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8 | bytes.at(at + 2) << 16) |
           static_cast<std::uint32_t>(bytes.at(at + 3)) << 24;
}

void StoreU32(Bytes& bytes, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

Bytes Slice(const Bytes& bytes, std::size_t begin, std::size_t end) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(begin), bytes.begin() + static_cast<std::ptrdiff_t>(end));
}

// The real save game in tests/data (2.4 MB) reduced to fit the inputs with its
// structure still readable, at the offsets its README lists: its screenshot
// shrunk to every fourth pixel of every fourth row (64 × 36), or else drawn by
// the fixture at width × height, then its own plugins and global data, its
// change records up to and including the player's (whose data grows by
// playerGrowth filler bytes before the face block), its temporary effects, the
// first 437 entries of its form ID array (the player's references go up to
// 0x1B4) and its world spaces; the header's size, the player's record's size,
// the array's offset and the records' count put right.
Bytes ReducedRealSave(std::uint32_t width = 0, std::uint32_t height = 0, std::size_t playerGrowth = 0) {
    const Bytes real = ReadFileBytes(RealSavePath(KherosSave()));
    constexpr std::size_t kShotSize = 98, kPixels = 110, kPlugins = 110702, kGlobal = 111478;
    constexpr std::size_t kRecords = 118856, kPlayerEnd = 146497, kEffects = 2379777, kArray = 2379783;
    constexpr std::uint32_t kWidth = 256, kHeight = 144, kStep = 4, kEntries = 0x1B5;
    const std::size_t playerBegin = KherosSave().recordBegin, face = KherosSave().faceBlockOffset;
    Bytes save = Slice(real, 0, kShotSize);
    Bytes pixels;
    if (width == 0) {
        width = kWidth / kStep;
        height = kHeight / kStep;
        for (std::uint32_t y = 0; y < kHeight; y += kStep) {
            for (std::uint32_t x = 0; x < kWidth; x += kStep) {
                const std::size_t at = kPixels + (std::size_t{y} * kWidth + x) * 3;
                AppendBytes(pixels, Slice(real, at, at + 3));
            }
        }
    } else {
        pixels = ScreenshotPixels(width, height);
    }
    AppendU32(save, static_cast<std::uint32_t>(8 + pixels.size()));
    AppendU32(save, width);
    AppendU32(save, height);
    AppendBytes(save, pixels);
    StoreU32(save, 34, static_cast<std::uint32_t>(save.size() - 38));

    const std::size_t global = save.size() + (kGlobal - kPlugins);
    const std::size_t playerSize = save.size() + (playerBegin - kPlugins) - 2;
    AppendBytes(save, Slice(real, kPlugins, face));
    save.insert(save.end(), playerGrowth, 0xEE);
    AppendBytes(save, Slice(real, face, kPlayerEnd));
    const std::size_t dataSize = kPlayerEnd - playerBegin + playerGrowth;
    if (dataSize > 0xFFFF) throw std::logic_error("a change record holds at most 65,535 bytes");
    save.at(playerSize) = static_cast<std::uint8_t>(dataSize);
    save.at(playerSize + 1) = static_cast<std::uint8_t>(dataSize >> 8);
    std::uint32_t records = 0;
    for (std::size_t at = kRecords; at < kPlayerEnd; at += 12 + (real.at(at + 10) | real.at(at + 11) << 8)) ++records;
    AppendBytes(save, Slice(real, kEffects, kArray));
    const std::size_t array = save.size();
    AppendU32(save, kEntries);
    AppendBytes(save, Slice(real, kArray + 4, kArray + 4 + 4 * kEntries));
    const std::size_t worldSpaces = kArray + 4 + 4 * std::size_t{LoadU32(real, kArray)};
    AppendBytes(save, Slice(real, worldSpaces, real.size()));
    StoreU32(save, global, static_cast<std::uint32_t>(array));
    StoreU32(save, global + 4, records);
    return save;
}

std::vector<Bytes> SaveGameSeeds() {
    SaveGameSpec decoys;
    decoys.decoyCount = 2;
    SaveGameSpec longName;
    longName.playerName = LongName(255);
    SaveGameSpec nearStart;
    nearStart.fillerSize = 0;
    nearStart.playerName = "Tern";
    SaveGameSpec shortTrailer;
    shortTrailer.trailer.clear();
    // The name's copy comes too soon for a face block to lie before it.
    Bytes tooEarly = BuildSaveGameHeader("Tern", 5);
    AppendStoredName(tooEarly, "Tern");
    AppendText(tooEarly, "NPC_");
    tooEarly.resize(700, 0xEE);
    // The search for the name starts after the header's copy, so its chunks end
    // 32768 bytes after that.
    const SaveGameSpec plain;
    const std::size_t searchStart = kSaveNameOffset + plain.playerName.size();
    const std::size_t halfName = plain.playerName.size() / 2;
    SaveGameSpec decoyAcross = plain;
    decoyAcross.decoyCount = 1;
    decoyAcross.fillerSize = 0;
    // The decoy's copy is the first after the header's.
    const Bytes unpadded = BuildSaveGame(decoyAcross).bytes;
    const std::size_t decoyName =
        searchStart + OffsetOf(Bytes(unpadded.begin() + searchStart, unpadded.end()), TextBytes(plain.playerName));
    decoyAcross.fillerSize = searchStart + kChunk - halfName - decoyName;
    decoyAcross.createdSpells = {plain.playerName, plain.playerName + "'s Flame"};
    // A length byte of 0, which announces a name of 255 bytes, before a short name.
    Bytes zeroLengthByte = BuildSaveGame().bytes;
    zeroLengthByte[kSaveLengthByteOffset] = 0;
    SaveGameSpec namesakes;
    namesakes.namesakeCount = 2;
    namesakes.decoyCount = 1;
    namesakes.createdSpells = {plain.playerName};
    namesakes.plugins = {"Oblivion.esm", "DLCShiveringIsles.esp", "Knights.esp"};
    namesakes.screenshotWidth = 40;
    namesakes.screenshotHeight = 30;
    SaveGameSpec noScreenshot;
    noScreenshot.screenshotWidth = 0;
    noScreenshot.trailer = Bytes(60000, 0x5A);
    const Bytes reducedReal = ReducedRealSave();
    // The reader reads a screenshot or a player's record of more than half its
    // buffer in one read: sizes on each side of 32 and 64 KiB, lying across
    // those offsets of the file.
    const std::size_t playerSize = KherosSave().recordEnd - KherosSave().recordBegin;
    SaveGameSpec wideScreenshot;
    wideScreenshot.screenshotWidth = 256;
    wideScreenshot.screenshotHeight = 72;
    SaveGameSpec longRecord;
    longRecord.fillerSize = 40000;
    return {
        reducedReal,
        ReducedRealSave(256, 48),
        ReducedRealSave(128, 96),
        ReducedRealSave(256, 72),
        ReducedRealSave(256, 86),
        ReducedRealSave(1, 1, 32769 - playerSize),
        ReducedRealSave(1, 1, 40000 - playerSize),
        ReducedRealSave(0, 0, 65535 - playerSize),
        ReducedRealSave(256, 43, 40000 - playerSize),
        BuildSaveGame(wideScreenshot).bytes,
        BuildSaveGame(longRecord).bytes,
        CutFile(reducedReal, reducedReal.size() - 200),
        CutFile(ReadFileBytes(RealSavePath(KherosSave())), 69000),
        BuildSaveGame(namesakes).bytes,
        BuildSaveGame(noScreenshot).bytes,
        BuildSaveGame().bytes,
        BuildSaveGame(decoys).bytes,
        BuildSaveGame(longName).bytes,
        BuildSaveGame(nearStart).bytes,
        BuildSaveGame(shortTrailer).bytes,
        tooEarly,
        BuildSaveGameHeader("Kestrova Tern", 1),
        zeroLengthByte,
        CutFile(BuildSaveGame().bytes, 11),
        BuildSaveGame(WithFaceNameAt(plain, searchStart + kChunk - halfName)).bytes,
        BuildSaveGame(WithFaceNameAt(plain, kChunk - kSaveFaceBlockSize / 2 + kSaveFaceBlockToName)).bytes,
        BuildSaveGame(decoyAcross).bytes,
        BuildSaveGame(WithFaceNameAt(plain, searchStart + 2 * kChunk - halfName)).bytes,
    };
}

// The first byte picks the blend modes; every pair appears once.
std::vector<Bytes> PatchSeeds();

// As the patch's, and each again with the name-alone search allowed (the top bit).
std::vector<Bytes> PlanSeeds() {
    std::vector<Bytes> seeds = PatchSeeds();
    const std::size_t refused = seeds.size();
    for (std::size_t i = 0; i < refused; ++i) {
        Bytes allowed = seeds[i];
        allowed[0] = static_cast<std::uint8_t>(allowed[0] | 0x80);
        seeds.push_back(allowed);
    }
    return seeds;
}

std::vector<Bytes> PatchSeeds() {
    const std::vector<Bytes> saves = SaveGameSeeds();
    std::vector<Bytes> seeds;
    for (std::size_t i = 0; i < saves.size(); ++i) {
        for (std::uint8_t modes = 0; modes < 9; modes = static_cast<std::uint8_t>(modes + (i == 0 ? 1 : 9))) {
            Bytes seed = {static_cast<std::uint8_t>(modes + i)};
            AppendBytes(seed, saves[i]);
            seeds.push_back(seed);
        }
    }
    return seeds;
}

std::string WithCrlf(const std::string& text) {
    std::string crlf;
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

// Steam's library lists and Wine's registry files, as those programs write
// them and as a hostile user might: past the number of libraries taken, blocks
// nested to the limit, lines ending in CR LF, a key of many names.
std::vector<Bytes> GameLookupSeeds() {
    std::vector<ListedLibrary> many;
    for (int i = 0; i < 150; ++i) many.push_back({"/media/library" + std::to_string(i), {i == 120 ? "22330" : "7"}});
    std::string nested = "\"libraryfolders\"";
    for (int i = 0; i < 64; ++i) nested += " { \"" + std::to_string(i) + "\"";
    nested += " \"/deep\"" + std::string(64, '}');
    const std::string steamKinds =
        "\"libraryfolders\" [$WIN32] {\n// comment\n\t\"1\" { \"path\" \"/a\\\\b \\\"c\\\"\" [$LINUX] \"apps\" { "
        "\"22330\" \"1\" } }\n\t\"2\" \"bare\"\n\tContentStatsID 7 }\n";
    const std::string registry =
        FakeLinuxHome::WineRegistryText({{kWow64GameKey, {{"Installed Path", "C:\\Games\\Oblivion\\"}}},
                                         {kPlainGameKey,
                                          {{"Installed Path",
                                            "D:\\Spiele\\\xC3\x96"
                                            "blivion\\"},
                                           {"", "default"}}}});
    const std::string values =
        "WINE REGISTRY Version 2\n#arch=win64\n[Software\\\\Bethesda Softworks\\\\Oblivion] 1\n"
        "\"Installed Path\"=str(2):\"C:\\\\x\\\\\\x00e9\\xd83d\\xde00\\101\"\n\"Bin\"=hex:01,02,\\\n  ff\n"
        "\"Num\"=dword:0000002a\n\"Wide\"=hex(2):43,00,3a,00,5c,00,00,00\n\"Multi\"=str(7):\"a\\0b\\0\"\n"
        "@=\"unended\n\"After\"=\"read\"\n";
    std::string deep = "WINE REGISTRY Version 2\n[k";
    for (int i = 0; i < 20000; ++i) deep += "\\\\k";
    deep += "] 1\n\"Deep\"=\"yes\"\n[Software\\\\Bethesda Softworks\\\\Oblivion] 1\n\"Installed Path\"=\"C:\\\\\"\n";
    return {
        TextBytes(FakeLinuxHome::OldLibraryList({"/media/games/SteamLibrary", "/mnt/ssd"})),
        TextBytes(FakeLinuxHome::NewLibraryList(
            {{"/home/me/.local/share/Steam", {"7", "228980"}}, {"/run/media/mmcblk0p1", {"22330"}}})),
        TextBytes(FakeLinuxHome::NewLibraryList(many)),
        TextBytes(nested),
        TextBytes(steamKinds),
        TextBytes(WithCrlf(FakeLinuxHome::NewLibraryList({{"/media/games", {"22330"}}}))),
        TextBytes(registry),
        TextBytes(WithCrlf(registry)),
        TextBytes(FakeLinuxHome::WineRegistryText({{kPlainGameKey, {{"Installed Path", "C:\\Oblivion\\"}}}}, "win32")),
        TextBytes(values),
        TextBytes(WithCrlf(values)),
        TextBytes(deep),
    };
}

// Plugins of custom races that build on masters: the race's own record, a
// race of a master changed, the name first in a book, a header naming the
// most masters, a compressed header, sizes that lie.
std::vector<Bytes> RaceIdentitySeeds() {
    const std::vector<std::string> masters = {"Oblivion.esm", "Big City.esm"};
    const Record own = RaceRecord("Kestrova Highlander", SampleRaceValues(5), OwnFormId(2, 0xD63));
    const Bytes plugin =
        PluginWithMasters(masters, {RaceRecord("Kestrova Lowlander", SampleRaceValues(4), OwnFormId(2, 0xD62)), own});
    Bytes booked = RecordBytes(PluginHeaderRecord(masters));
    AppendBytes(booked, GroupBytes("BOOK", {Record{"BOOK",
                                                   OwnFormId(2, 0xA01),
                                                   {{"FULL", TextBytes(std::string("Kestrova Highlander", 20))},
                                                    {"DESC", TextBytes(std::string("...", 4))}}}}));
    AppendBytes(booked, GroupBytes("RACE", {own}));
    Record compressedHeader = PluginHeaderRecord(masters);
    compressedHeader.flags = kCompressedFlag;
    Bytes compressed = RecordBytes(compressedHeader);
    AppendBytes(compressed, GroupBytes("RACE", {own}));
    const std::size_t group = RecordBytes(PluginHeaderRecord(masters)).size();
    return {
        plugin,
        PluginWithMasters({"Oblivion.esm"}, {RaceRecord("Changed", SampleRaceValues(3), 0x00000D63),
                                             RaceRecord("Kestrova Highlander", SampleRaceValues(5), 0x01000D63)}),
        PluginWithMasters(std::vector<std::string>(255, "Master.esm"), {own}),
        booked,
        compressed,
        PluginOf({GroupOf("RACE", GroupBytes("RACE", {own}), 0)}),
        WithU32(plugin, group + 4, 7),
        WithU32(plugin, 4, 0xFFFFFFF0),
        CutFile(plugin, plugin.size() - 30),
    };
}

void WriteSeeds(const fs::path& folder, const std::vector<Bytes>& seeds) {
    fs::create_directories(folder);
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        WriteFileBytes((folder / ("seed-" + std::to_string(i))).string(), seeds[i]);
    }
}

}  // namespace

}  // namespace kestrova

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path root = argv[1];
        kestrova::WriteSeeds(root / "fuzz_face_file", kestrova::FaceFileSeeds());
        kestrova::WriteSeeds(root / "fuzz_race_lookup", kestrova::PluginSeeds());
        kestrova::WriteSeeds(root / "fuzz_save_check", kestrova::SaveGameSeeds());
        kestrova::WriteSeeds(root / "fuzz_face_patch", kestrova::PatchSeeds());
        kestrova::WriteSeeds(root / "fuzz_conversion_plan", kestrova::PlanSeeds());
        kestrova::WriteSeeds(root / "fuzz_plugin_reader", kestrova::PluginReaderSeeds());
        kestrova::WriteSeeds(root / "fuzz_save_reader", kestrova::SaveGameSeeds());
        kestrova::WriteSeeds(root / "fuzz_game_lookup", kestrova::GameLookupSeeds());
        kestrova::WriteSeeds(root / "fuzz_race_identity", kestrova::RaceIdentitySeeds());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
