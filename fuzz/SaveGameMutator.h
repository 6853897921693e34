#pragma once
// A mutator for save games that changes a size together with what it counts,
// so that a mutated input stays a save game the reader walks to its end: the
// screenshot grown or shrunk with its size, width and height, the header's size
// and the form ID array's offset; a change record's data grown or shrunk with
// its size field and the form ID array's offset. The new sizes lie mostly near
// the reader's buffer marks (4, 32 and 64 KiB), where byte mutations never get:
// those take five fields that agree, or two and a file grown by tens of KiB.

#include <cstddef>
#include <cstdint>

// libFuzzer's own mutation of the bytes as they are.
extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace kestrova {

// For LLVMFuzzerCustomMutator: mutates the size bytes at data (room for
// maxSize) and returns the new size. Half of the mutations, and those of
// inputs that are no save game, are libFuzzer's own.
std::size_t MutateSaveGame(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

// The same for an input whose first byte picks what the target does and whose
// rest is the save game; now and then libFuzzer mutates the whole input.
std::size_t MutateSaveGameAfterFirstByte(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

}  // namespace kestrova
