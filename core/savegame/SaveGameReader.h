#pragma once
// A save game read as the game writes it, without writing anything: what it
// holds (its header and screenshot, its plugins) and where the player's record
// lies, so that the face is written there and nowhere else.
//
// The layout, every number little-endian (in brackets what the real save game
// in tests/data holds):
//   file header: "TES4SAVEGAME", two version bytes (0, 125), the executable's
//     time (a SYSTEMTIME, 16 bytes);
//   save header: its version (125), its size counted from the end of that field
//     (110664), the save number, the player's name (a length byte that counts the
//     closing zero, the text, the zero; the length byte lies at offset 42), the
//     level (16 bits), the location (stored as the name), game days (a float),
//     game ticks (milliseconds played), the time of the save (a SYSTEMTIME), the
//     screenshot: its size (8 + width × height × 3), width, height, RGB bytes;
//   plugins: a count byte, then each name after a length byte (no zero);
//   global data: the form ID array's offset and the number of change records,
//     then parts that each carry their own size or count;
//   change records, one after the other: form ID (32 bits), type (8), flags (32),
//     version (8), data size (16), the data;
//   temporary effects (a 32-bit size, the data), ending at the form ID array's
//     offset; the form ID array (a count, then 32-bit form IDs); the world spaces
//     (a count, then form IDs), ending at the end of the file.
//
// Nothing in the file is trusted: every size and count must fit in what is left
// of the file or of the part that holds it, the parts must add up to the sizes
// and offsets that name them, and the screenshot has at most
// kMaxScreenshotSide pixels on a side. The file is read forward, once, through
// a buffer of 64 KiB; beyond it the reader holds only the screenshot, the plugin
// names and one change record's data (at most 65,535 bytes), whatever the
// file's size. A failed read or seek of the file class is a FileError and
// passes through; everything the file's content can do gives an answer.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kestrova {

class CMyFile;

// The largest screenshot width and height taken (the game writes 256 × 144 or
// 256 × 192); a bigger one makes the header unreadable.
constexpr std::uint32_t kMaxScreenshotSide = 1024;

// The form ID of the player's reference, whose change record holds the face.
constexpr std::uint32_t kPlayerReferenceFormId = 0x00000014;

// A time as the game stores it, Windows' SYSTEMTIME; the values as stored,
// not checked.
struct SaveGameTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;      // 1 = January
    std::uint16_t dayOfWeek = 0;  // 0 = Sunday
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// The picture the game took as it saved: rows from the top, three bytes (red,
// green, blue) per pixel.
struct SaveGameScreenshot {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgb;  // width × height × 3 bytes
};

struct SaveGameHeader {
    std::uint8_t majorVersion = 0;  // 0
    std::uint8_t minorVersion = 0;  // 125
    SaveGameTime executableTime;
    std::uint32_t headerVersion = 0;
    std::uint32_t headerSize = 0;  // counted from the end of its own field
    std::uint32_t saveNumber = 0;
    // Texts as the file holds them, in the game's code page (Windows-1252 for
    // the western editions), up to their first zero byte.
    std::string playerName;
    std::uint16_t playerLevel = 0;
    std::string location;         // where the game was saved
    float gameDays = 0;           // days passed in the game
    std::uint32_t gameTicks = 0;  // milliseconds played
    SaveGameTime saveTime;        // when the game was saved, the player's local time
    SaveGameScreenshot screenshot;
};

// The change record of form ID kPlayerReferenceFormId; offsets in bytes from
// the start of the file.
struct SavePlayerRecord {
    std::uint64_t dataBegin = 0;  // the first byte of the record's data
    std::uint64_t dataEnd = 0;    // one past its last byte
    std::uint8_t type = 0;        // 50 in the game's saves
    // The player's face block, found inside the data by the player's name: the
    // first copy of the header's name (as many bytes as its length byte, less
    // one, tells) that is stored with that length byte before it and a zero byte
    // after it, is not followed, past that zero, by "MODL", and has its 520-byte
    // face block, 542 bytes before the copy, and the four bytes after the zero
    // inside the data. nullopt when no copy qualifies.
    std::optional<std::uint64_t> faceBlockOffset;
    // The three references right after the face block, turned into form IDs
    // through the form ID array (a reference of 0xFF000000 or more is a form ID
    // already); each nullopt when there is no face block, the reference does not
    // lie inside the data or is not in the array.
    std::optional<std::uint32_t> raceFormId;
    std::optional<std::uint32_t> hairFormId;
    std::optional<std::uint32_t> eyesFormId;
};

struct SaveGameStructure {
    std::vector<std::string> plugins;  // the names as stored, in the file's order
    std::uint32_t formIdArrayOffset = 0;
    std::uint32_t formIdCount = 0;
    std::uint32_t changeRecordCount = 0;
    std::uint64_t firstChangeRecordOffset = 0;
    std::uint64_t changeRecordsEnd = 0;  // one past the last change record's data
    SavePlayerRecord player;
};

struct SaveGameReading {
    // nullopt when the file is no save game or its header is not readable: it
    // ends early, its screenshot's size disagrees with its width and height or
    // is too big, or the header's parts do not add up to its size.
    std::optional<SaveGameHeader> header;
    // nullopt when the structure is not readable: no header, or the plugins,
    // the global data, the change records or the form ID array end early or do
    // not add up, or there is no change record of the player's reference (or
    // more than one).
    std::optional<SaveGameStructure> structure;
    // With no structure: what was not readable, a short sentence for the user
    // ("the change records run past the form ID array").
    std::string problem;
};

// Reads the header only, from the start of the file: what a save game's
// preview shows. The answer depends on no byte past the header's end, and
// reading stops at most one buffer past it (at the header's end when the
// header is longer than the buffer, as the game's are).
std::optional<SaveGameHeader> ReadSaveGameHeader(CMyFile& file);

// Whether the file, read from where it stands, begins with the save game's
// signature "TES4SAVEGAME": reads its 12 bytes, or fewer at the file's end.
bool HasSaveGameSignature(CMyFile& file);

// Reads the whole structure from the start of the file to its end. The file's
// position afterwards is not specified.
SaveGameReading ReadSaveGame(CMyFile& file);

}  // namespace kestrova
