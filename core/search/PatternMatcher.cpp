#include "core/search/PatternMatcher.h"

#include <array>
#include <cstring>

#include "core/search/BytePairScan.h"

namespace kestrova {

// Candidates are the places where the two chosen bytes agree; each is compared
// whole. On data that agrees with those bytes nearly everywhere the comparisons
// would cost up to a pattern length per place, so once they have cost more than
// a few times the bytes passed, the rest of the buffer goes to the linear search.

namespace {

// What one comparison costs beyond its bytes, in bytes scanned.
constexpr std::size_t kComparisonCost = 16;
// Comparisons allowed per byte passed, and before any byte is passed.
constexpr std::size_t kWorkPerByte = 2;
constexpr std::size_t kFreeWork = 1024;

std::size_t Distance(std::size_t a, std::size_t b) { return a > b ? a - b : b - a; }

}  // namespace

PatternMatcher::PatternMatcher(const std::uint8_t* pattern, std::size_t length)
    : m_pattern(pattern), m_length(length), m_rare(0), m_other(0), m_linear(pattern, length) {
    std::array<std::size_t, 256> counts{};
    for (std::size_t i = 0; i < length; ++i) {
        ++counts[pattern[i]];
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (counts[pattern[i]] < counts[pattern[m_rare]]) {
            m_rare = i;
        }
    }
    // With every byte alike, the last one: a place at most as likely as any other.
    m_other = length - 1;
    bool differs = false;
    for (std::size_t i = 0; i < length; ++i) {
        if (pattern[i] != pattern[m_rare] && (!differs || Distance(i, m_rare) > Distance(m_other, m_rare))) {
            m_other = i;
            differs = true;
        }
    }
}

std::size_t PatternMatcher::Find(const std::uint8_t* buffer, std::size_t size) const {
    if (size < m_length) {
        return size;
    }
    const std::size_t places = size - m_length + 1;
    const std::uint8_t rare = m_pattern[m_rare];
    const std::uint8_t other = m_pattern[m_other];
    std::size_t work = 0;
    for (std::size_t at = FindBytePair(buffer + m_rare, rare, buffer + m_other, other, 0, places); at < places;
         at = FindBytePair(buffer + m_rare, rare, buffer + m_other, other, at + 1, places)) {
        if (std::memcmp(buffer + at, m_pattern, m_length) == 0) {
            return at;
        }
        work += m_length + kComparisonCost;
        if (work > kWorkPerByte * at + kFreeWork) {
            return at + 1 + m_linear.Find(buffer + at + 1, size - at - 1);
        }
    }
    return size;
}

}  // namespace kestrova
