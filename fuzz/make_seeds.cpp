// Writes the seed corpora of the fuzz targets, built by the test fixtures.
// Usage: make_seeds FOLDER; makes FOLDER/<target>/seed-<n> for every target.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/fixtures/FaceGenFixture.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/PluginFixture.h"
#include "tests/fixtures/RealSaveGame.h"
#include "tests/fixtures/SaveGameFixture.h"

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

// The real save game in tests/data (2.4 MB) reduced to fit the inputs' 70,000
// bytes with its structure still readable, at the offsets its README lists: its
// screenshot shrunk to every fourth pixel of every fourth row (64 × 36), then
// its own plugins and global data, its change records up to and including the
// player's, its temporary effects, the first 437 entries of its form ID array
// (the player's references go up to 0x1B4) and its world spaces; the header's
// size, the array's offset and the records' count put right.
Bytes ReducedRealSave() {
    const Bytes real = ReadFileBytes(RealSavePath());
    constexpr std::size_t kShotSize = 98, kPixels = 110, kPlugins = 110702, kGlobal = 111478;
    constexpr std::size_t kRecords = 118856, kPlayerEnd = 146497, kEffects = 2379777, kArray = 2379783;
    constexpr std::uint32_t kWidth = 256, kHeight = 144, kStep = 4, kEntries = 0x1B5;
    Bytes save = Slice(real, 0, kShotSize);
    Bytes pixels;
    for (std::uint32_t y = 0; y < kHeight; y += kStep) {
        for (std::uint32_t x = 0; x < kWidth; x += kStep) {
            const std::size_t at = kPixels + (std::size_t{y} * kWidth + x) * 3;
            AppendBytes(pixels, Slice(real, at, at + 3));
        }
    }
    AppendU32(save, static_cast<std::uint32_t>(8 + pixels.size()));
    AppendU32(save, kWidth / kStep);
    AppendU32(save, kHeight / kStep);
    AppendBytes(save, pixels);
    StoreU32(save, 34, static_cast<std::uint32_t>(save.size() - 38));

    const std::size_t global = save.size() + (kGlobal - kPlugins);
    AppendBytes(save, Slice(real, kPlugins, kPlayerEnd));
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
    return {
        reducedReal,
        CutFile(reducedReal, reducedReal.size() - 200),
        CutFile(ReadFileBytes(RealSavePath()), 69000),
        BuildSaveGame(namesakes).bytes,
        BuildSaveGame(noScreenshot).bytes,
        BuildSaveGame().bytes,
        BuildSaveGame(decoys).bytes,
        BuildSaveGame(longName).bytes,
        BuildSaveGame(nearStart).bytes,
        BuildSaveGame(shortTrailer).bytes,
        tooEarly,
        BuildSaveGameHeader("Kestrova Tern", 1),
        CutFile(BuildSaveGame().bytes, 11),
        BuildSaveGame(WithFaceNameAt(plain, searchStart + kChunk - halfName)).bytes,
        BuildSaveGame(WithFaceNameAt(plain, kChunk - kSaveFaceBlockSize / 2 + kSaveFaceBlockToName)).bytes,
        BuildSaveGame(decoyAcross).bytes,
        BuildSaveGame(WithFaceNameAt(plain, searchStart + 2 * kChunk - halfName)).bytes,
    };
}

// The first byte picks the blend modes; every pair appears once.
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
        kestrova::WriteSeeds(root / "fuzz_save_reader", kestrova::SaveGameSeeds());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_seeds: %s\n", error.what());
        return 1;
    }
    return 0;
}
