#pragma once
// The fast first pass of the pattern search: places where two chosen bytes of
// the pattern agree with the data.

#include <cstddef>
#include <cstdint>

namespace kestrova {

// The first place p in [from, places) with first[p] == a and second[p] == b, or
// places. Both first and second must be readable at every place below places.
std::size_t FindBytePair(const std::uint8_t* first, std::uint8_t a, const std::uint8_t* second, std::uint8_t b,
                         std::size_t from, std::size_t places);

// The same search in plain C++ alone, whatever the processor: what FindBytePair
// does where it has no vector instructions to use.
std::size_t FindBytePairPlain(const std::uint8_t* first, std::uint8_t a, const std::uint8_t* second, std::uint8_t b,
                              std::size_t from, std::size_t places);

}  // namespace kestrova
