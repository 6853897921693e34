#include "fuzz/SaveGameModel.h"

#include <cstring>

namespace kestrova {

namespace {

// Reads forward through the bytes; every read that does not fit sets failed
// and gives zeros from then on.
struct Cursor {
    const Bytes& file;
    std::size_t at = 0;
    bool failed = false;

    bool Fits(std::uint64_t count) const { return !failed && count <= file.size() - at; }
    void Skip(std::uint64_t count) {
        if (!Fits(count)) {
            failed = true;
            return;
        }
        at += static_cast<std::size_t>(count);
    }
    std::uint64_t Number(int bytes) {
        if (!Fits(static_cast<std::uint64_t>(bytes))) {
            failed = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) value |= std::uint64_t{file[at + static_cast<std::size_t>(i)]} << (8 * i);
        at += static_cast<std::size_t>(bytes);
        return value;
    }
    std::string Text(std::uint64_t count) {
        if (!Fits(count)) {
            failed = true;
            return {};
        }
        std::string text(file.begin() + static_cast<std::ptrdiff_t>(at),
                         file.begin() + static_cast<std::ptrdiff_t>(at + count));
        at += static_cast<std::size_t>(count);
        return text;
    }
};

std::string BeforeZero(const std::string& text) { return text.substr(0, text.find('\0')); }

std::uint32_t U32At(const Bytes& file, std::size_t at) {
    return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16) |
           static_cast<std::uint32_t>(file[at + 3]) << 24;
}

// The first copy of the header's name in the player's data, searched from the
// end of the one before, whose length byte before it, zero byte and four more
// bytes after it, and face block 542 bytes before it all lie inside the data,
// that has the header's length byte before it and a zero byte after it, and no
// "MODL" after that.
std::optional<std::size_t> ModelFaceBlock(const Bytes& file, std::size_t begin, std::size_t end) {
    const std::uint8_t lengthByte = file[42];
    const std::size_t length = static_cast<std::uint8_t>(lengthByte - 1);
    if (lengthByte == 0 || length == 0) return std::nullopt;
    const Bytes name(file.begin() + 43, file.begin() + 43 + static_cast<std::ptrdiff_t>(length));
    std::size_t from = begin;
    while (from + length <= end) {
        std::size_t copy = from;
        while (copy + length <= end && std::memcmp(&file[copy], name.data(), length) != 0) ++copy;
        if (copy + length > end) return std::nullopt;
        const bool inside = copy >= begin + 542 && copy + length + 5 <= end;
        if (inside && file[copy - 1] == lengthByte && file[copy + length] == 0 &&
            std::memcmp(&file[copy + length + 1], "MODL", 4) != 0) {
            return copy - 542;
        }
        if (copy + length + 5 > end) return std::nullopt;
        from = copy + length;
    }
    return std::nullopt;
}

void ReadHeader(Cursor& in, ModelSaveGame& model) {
    if (in.Text(12) != "TES4SAVEGAME") return;
    in.Skip(2 + 16 + 4);
    const std::uint64_t headerSize = in.Number(4);
    const std::size_t headerEnd = in.at;
    model.saveNumber = static_cast<std::uint32_t>(in.Number(4));
    model.playerName = BeforeZero(in.Text(in.Number(1)));
    model.playerLevel = static_cast<std::uint16_t>(in.Number(2));
    model.location = BeforeZero(in.Text(in.Number(1)));
    in.Skip(4 + 4 + 16);
    const std::uint64_t shotSize = in.Number(4);
    model.screenshotWidth = static_cast<std::uint32_t>(in.Number(4));
    model.screenshotHeight = static_cast<std::uint32_t>(in.Number(4));
    model.screenshotOffset = in.at;
    const std::uint64_t pixels = std::uint64_t{model.screenshotWidth} * model.screenshotHeight * 3;
    in.Skip(pixels);
    model.headerReadable = !in.failed && model.screenshotWidth <= 1024 && model.screenshotHeight <= 1024 &&
                           shotSize == pixels + 8 && in.at == headerEnd + headerSize;
}

void ReadStructure(Cursor& in, ModelSaveGame& model) {
    const std::uint64_t pluginCount = in.Number(1);
    for (std::uint64_t i = 0; i < pluginCount && !in.failed; ++i) model.plugins.push_back(in.Text(in.Number(1)));
    model.formIdArrayOffset = static_cast<std::size_t>(in.Number(4));
    model.changeRecordCount = static_cast<std::uint32_t>(in.Number(4));
    in.Skip(32);
    in.Skip(8 * in.Number(2));
    const std::uint64_t deathsSize = in.Number(2);
    const std::uint64_t deaths = in.Number(4);
    if (deathsSize != 4 + 6 * deaths + 4) return;
    in.Skip(6 * deaths + 4);
    for (int i = 0; i < 3; ++i) in.Skip(in.Number(2));
    in.Skip(4);
    const std::uint64_t created = in.Number(4);
    for (std::uint64_t i = 0; i < created && !in.failed; ++i) {
        in.Skip(4);
        const std::uint64_t size = in.Number(4);
        in.Skip(12 + size);
    }
    for (int i = 0; i < 3; ++i) in.Skip(in.Number(2));
    const std::uint64_t regionsSize = in.Number(2);
    const std::uint64_t regions = in.Number(2);
    if (regionsSize != 2 + 8 * regions) return;
    in.Skip(8 * regions);
    if (in.failed || model.formIdArrayOffset < in.at || model.formIdArrayOffset > in.file.size()) return;

    model.firstChangeRecord = in.at;
    int players = 0;
    for (std::uint32_t i = 0; i < model.changeRecordCount && !in.failed; ++i) {
        const std::uint64_t formId = in.Number(4);
        in.Skip(1 + 4 + 1);
        const std::uint64_t size = in.Number(2);
        if (formId == 0x14) {
            ++players;
            model.playerBegin = in.at;
            model.playerEnd = in.at + static_cast<std::size_t>(size);
        }
        in.Skip(size);
        // The temporary effects' size follows the records, before the array.
        if (in.at + 4 > model.formIdArrayOffset) return;
    }
    model.changeRecordsEnd = in.at;
    if (in.failed || players != 1) return;
    in.Skip(in.Number(4));
    if (in.failed || in.at != model.formIdArrayOffset) return;
    model.formIdCount = static_cast<std::uint32_t>(in.Number(4));
    const std::size_t array = in.at;
    in.Skip(4 * std::uint64_t{model.formIdCount});
    in.Skip(4 * in.Number(4));
    if (in.failed || in.at != in.file.size()) return;
    model.structureReadable = true;

    model.faceBlock = ModelFaceBlock(in.file, model.playerBegin, model.playerEnd);
    if (!model.faceBlock) return;
    std::optional<std::uint32_t>* looks[] = {&model.race, &model.hair, &model.eyes};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::uint32_t reference = U32At(in.file, *model.faceBlock + 520 + 4 * i);
        if (reference >= 0xFF000000u) {
            *looks[i] = reference;
        } else if (reference < model.formIdCount) {
            *looks[i] = U32At(in.file, array + 4 * std::size_t{reference});
        }
    }
}

}  // namespace

ModelSaveGame ModelReadSaveGame(const Bytes& file) {
    ModelSaveGame model;
    Cursor in{file};
    ReadHeader(in, model);
    if (model.headerReadable) ReadStructure(in, model);
    return model;
}

}  // namespace kestrova
