#include "fuzz/SaveGameMutator.h"

#include <algorithm>
#include <random>
#include <vector>

#include "fuzz/SaveGameModel.h"

namespace kestrova {

namespace {

constexpr std::size_t kHeaderSizeField = 34;  // counts from 38
constexpr std::size_t kRecordHeaderSize = 12;
constexpr std::uint32_t kPlayerFormId = 0x14;

using Random = std::minstd_rand;

std::uint32_t U32At(const Bytes& file, std::size_t at) {
    return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16) |
           static_cast<std::uint32_t>(file[at + 3]) << 24;
}

void PutU32(Bytes& file, std::size_t at, std::uint32_t value) {
    for (std::size_t i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void AddU32(Bytes& file, std::size_t at, std::ptrdiff_t growth) {
    PutU32(file, at, static_cast<std::uint32_t>(U32At(file, at) + static_cast<std::uint32_t>(growth)));
}

// A size a few bytes on either side of one of the reader's marks, or now and
// then any size up to most.
std::size_t SizeNearAMark(Random& random, std::size_t most) {
    static const std::size_t kMarks[] = {0, 4096, 32768, 65536, 98304};
    if (random() % 8 == 0) return random() % (most + 1);
    const std::size_t mark = kMarks[random() % (sizeof kMarks / sizeof *kMarks)];
    const std::size_t delta = random() % 65;
    return std::min(mark + delta >= 32 ? mark + delta - 32 : 0, most);
}

// The form ID array's offset, the global data's first field, after the header
// and the plugin list; 0 when the file ends first.
std::size_t FormIdArrayOffsetField(const Bytes& file) {
    std::size_t at = 38 + std::size_t{U32At(file, kHeaderSizeField)};
    if (at >= file.size()) return 0;
    const std::size_t plugins = file[at++];
    for (std::size_t i = 0; i < plugins && at < file.size(); ++i) at += 1 + file[at];
    return at + 4 <= file.size() ? at : 0;
}

// Bytes to put in: the file's own, from anywhere in it. Long runs of one byte
// would make a one-byte name stand thousands of times in the file, and every
// input slow to search.
void InsertBytes(Bytes& file, std::size_t at, std::size_t count, Random& random) {
    Bytes inserted(count);
    const std::size_t from = random() % file.size();
    for (std::size_t i = 0; i < count; ++i) inserted[i] = file[(from + i) % file.size()];
    file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
}

bool ResizeScreenshot(Bytes& file, const ModelSaveGame& model, std::size_t maxSize, Random& random) {
    static const std::uint32_t kWidths[] = {1, 2, 3, 64, 127, 128, 255, 256, 257, 1024};
    const std::uint32_t width = kWidths[random() % (sizeof kWidths / sizeof *kWidths)];
    const std::size_t target = SizeNearAMark(random, maxSize);
    const std::uint32_t height =
        std::min<std::uint32_t>(1024, static_cast<std::uint32_t>((target + 3 * width - 1) / (3 * width)));
    const std::size_t oldPixels = std::size_t{model.screenshotWidth} * model.screenshotHeight * 3;
    const std::size_t newPixels = std::size_t{width} * height * 3;
    const std::size_t end = model.screenshotOffset + oldPixels;
    const std::ptrdiff_t growth = static_cast<std::ptrdiff_t>(newPixels) - static_cast<std::ptrdiff_t>(oldPixels);
    const std::size_t arrayField = FormIdArrayOffsetField(file);
    if (growth > 0) {
        InsertBytes(file, end, static_cast<std::size_t>(growth), random);
    } else {
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(end) + growth,
                   file.begin() + static_cast<std::ptrdiff_t>(end));
    }
    const std::size_t shot = model.screenshotOffset - 12;
    PutU32(file, shot, static_cast<std::uint32_t>(8 + newPixels));
    PutU32(file, shot + 4, width);
    PutU32(file, shot + 8, height);
    AddU32(file, kHeaderSizeField, growth);
    // The field lies after the screenshot, and moved with it.
    if (arrayField != 0)
        AddU32(file, static_cast<std::size_t>(static_cast<std::ptrdiff_t>(arrayField) + growth), growth);
    return true;
}

// The change records from the first on, as far as their headers lie in the file.
std::vector<std::size_t> ChangeRecords(const Bytes& file, const ModelSaveGame& model) {
    std::vector<std::size_t> records;
    std::size_t at = model.firstChangeRecord;
    for (std::uint32_t i = 0; i < model.changeRecordCount && at + kRecordHeaderSize <= file.size(); ++i) {
        records.push_back(at);
        at += kRecordHeaderSize + (file[at + 10] | file[at + 11] << 8);
    }
    return records;
}

bool ResizeChangeRecord(Bytes& file, const ModelSaveGame& model, Random& random) {
    if (model.firstChangeRecord == 0) return false;
    const std::vector<std::size_t> records = ChangeRecords(file, model);
    if (records.empty()) return false;
    std::size_t record = records[random() % records.size()];
    if (random() % 2) {
        const auto player = std::find_if(records.begin(), records.end(),
                                         [&](std::size_t at) { return U32At(file, at) == kPlayerFormId; });
        if (player != records.end()) record = *player;
    }
    const std::size_t dataBegin = record + kRecordHeaderSize;
    const std::size_t oldSize =
        std::min<std::size_t>(file[record + 10] | file[record + 11] << 8, file.size() - dataBegin);
    const std::size_t newSize = SizeNearAMark(random, 0xFFFF);
    // Grown or shrunk at its start, at its end, or anywhere between.
    const std::size_t choice = random() % 3;
    const std::size_t at = choice == 0 ? 0 : choice == 1 ? oldSize : random() % (oldSize + 1);
    const std::size_t arrayField = FormIdArrayOffsetField(file);
    std::ptrdiff_t growth = 0;
    if (newSize > oldSize) {
        growth = static_cast<std::ptrdiff_t>(newSize - oldSize);
        InsertBytes(file, dataBegin + at, newSize - oldSize, random);
    } else {
        const std::size_t cut = std::min(oldSize - newSize, oldSize - at);
        const std::size_t from = dataBegin + at;
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(from),
                   file.begin() + static_cast<std::ptrdiff_t>(from + cut));
        growth = -static_cast<std::ptrdiff_t>(cut);
    }
    const std::size_t size = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(oldSize) + growth);
    file[record + 10] = static_cast<std::uint8_t>(size);
    file[record + 11] = static_cast<std::uint8_t>(size >> 8);
    if (arrayField != 0) AddU32(file, arrayField, growth);
    return true;
}

}  // namespace

std::size_t MutateSaveGame(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    Random random(seed);
    if (random() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    Bytes file(data, data + size);
    const ModelSaveGame model = ModelReadSaveGame(file);
    const bool changed = model.headerReadable && (random() % 2 == 0 ? ResizeScreenshot(file, model, maxSize, random)
                                                                    : ResizeChangeRecord(file, model, random));
    if (!changed || file.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::copy(file.begin(), file.end(), data);
    return file.size();
}

std::size_t MutateSaveGameAfterFirstByte(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
    if (size == 0 || maxSize == 0 || seed % 16 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    return 1 + MutateSaveGame(data + 1, size - 1, maxSize - 1, seed);
}

}  // namespace kestrova
