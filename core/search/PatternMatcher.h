#pragma once
// Finds a byte pattern in a buffer, fast on ordinary data and never slower than
// linear in the buffer's size on any data.

#include <cstddef>
#include <cstdint>

#include "core/search/TwoWayMatcher.h"

namespace kestrova {

class PatternMatcher {
public:
    // The pattern, of at least one byte, must outlive the matcher.
    PatternMatcher(const std::uint8_t* pattern, std::size_t length);

    // The first place in buffer[0, size) where the pattern begins, or size.
    std::size_t Find(const std::uint8_t* buffer, std::size_t size) const;

private:
    const std::uint8_t* m_pattern;
    std::size_t m_length;
    // Two places of the pattern whose bytes every occurrence must show: the
    // pattern's rarest byte, and the farthest byte from it that differs from it.
    std::size_t m_rare;
    std::size_t m_other;
    TwoWayMatcher m_linear;
};

}  // namespace kestrova
