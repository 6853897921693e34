#pragma once
// Finds a byte pattern in a buffer in time linear in the buffer's size, whatever
// the bytes, with no memory beyond the pattern itself (the Two-Way algorithm of
// Crochemore and Perrin).

#include <cstddef>
#include <cstdint>

namespace kestrova {

class TwoWayMatcher {
public:
    // The pattern, of at least one byte, must outlive the matcher.
    TwoWayMatcher(const std::uint8_t* pattern, std::size_t length);

    // The first place in text[0, size) where the pattern begins, or size.
    std::size_t Find(const std::uint8_t* text, std::size_t size) const;

private:
    const std::uint8_t* m_pattern;
    std::ptrdiff_t m_length;
    // The pattern splits after byte m_split into a left and a right part.
    std::ptrdiff_t m_split;
    std::ptrdiff_t m_period;
    // True when m_period is the pattern's own period, so that after a match of
    // the right part the left part's overlap with the last place is known.
    bool m_periodic;
};

}  // namespace kestrova
