#include "core/search/TwoWayMatcher.h"

#include <algorithm>
#include <cstring>

namespace kestrova {

namespace {

struct MaximalSuffix {
    std::ptrdiff_t start;  // the suffix begins at start + 1
    std::ptrdiff_t period;
};

// The pattern's maximal suffix in the byte order (or in the reversed one) and
// its period.
MaximalSuffix FindMaximalSuffix(const std::uint8_t* pattern, std::ptrdiff_t length, bool reversed) {
    std::ptrdiff_t start = -1;
    std::ptrdiff_t j = 0;
    std::ptrdiff_t k = 1;
    std::ptrdiff_t period = 1;
    while (j + k < length) {
        const std::uint8_t a = pattern[j + k];
        const std::uint8_t b = pattern[start + k];
        if (a == b) {
            if (k == period) {
                j += period;
                k = 1;
            } else {
                ++k;
            }
        } else if ((a < b) != reversed) {
            j += k;
            k = 1;
            period = j - start;
        } else {
            start = j;
            j = start + 1;
            k = 1;
            period = 1;
        }
    }
    return {start, period};
}

// The first i in [from, to) with a[i] != b[i], or to; eight bytes at a time
// while they agree, the matching part of a place being long on the data that
// needs this search.
std::ptrdiff_t FirstMismatch(const std::uint8_t* a, const std::uint8_t* b, std::ptrdiff_t from, std::ptrdiff_t to) {
    for (; from + 8 <= to; from += 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a + from, 8);
        std::memcpy(&y, b + from, 8);
        if (x != y) {
            break;
        }
    }
    while (from < to && a[from] == b[from]) {
        ++from;
    }
    return from;
}

}  // namespace

TwoWayMatcher::TwoWayMatcher(const std::uint8_t* pattern, std::size_t length)
    : m_pattern(pattern), m_length(static_cast<std::ptrdiff_t>(length)) {
    // The later of the two maximal suffixes gives a critical factorization.
    const MaximalSuffix forward = FindMaximalSuffix(pattern, m_length, false);
    const MaximalSuffix backward = FindMaximalSuffix(pattern, m_length, true);
    const MaximalSuffix& critical = forward.start > backward.start ? forward : backward;
    m_split = critical.start;
    m_periodic = std::memcmp(pattern, pattern + critical.period, static_cast<std::size_t>(m_split + 1)) == 0;
    m_period = m_periodic ? critical.period : std::max(m_split + 1, m_length - m_split - 1) + 1;
}

std::size_t TwoWayMatcher::Find(const std::uint8_t* text, std::size_t size) const {
    const std::ptrdiff_t last = static_cast<std::ptrdiff_t>(size) - m_length;
    // Bytes of the left part already known to match at the current place.
    std::ptrdiff_t memory = -1;
    for (std::ptrdiff_t place = 0; place <= last;) {
        const std::uint8_t* window = text + place;
        std::ptrdiff_t i = FirstMismatch(m_pattern, window, std::max(m_split, memory) + 1, m_length);
        if (i < m_length) {
            place += i - m_split;
            memory = -1;
            continue;
        }
        i = m_split;
        while (i > memory && m_pattern[i] == window[i]) {
            --i;
        }
        if (i <= memory) {
            return static_cast<std::size_t>(place);
        }
        place += m_period;
        memory = m_periodic ? m_length - m_period - 1 : -1;
    }
    return size;
}

}  // namespace kestrova
