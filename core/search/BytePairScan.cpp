#include "core/search/BytePairScan.h"

// x86-64 processors with AVX2 test 64 places at a time with vector instructions
// chosen at run time. Not on Windows: GCC there cannot keep AVX values on the
// stack aligned, and a spilled value would crash the program.
#if (defined(__GNUC__) || defined(__clang__)) && defined(__x86_64__) && !defined(_WIN32)
#define KESTROVA_AVX2_SCAN 1
#include <immintrin.h>
#endif

namespace kestrova {

namespace {

// A whole number of places that compilers turn into vector instructions.
constexpr std::size_t kBlock = 64;

// Skips whole blocks without the pair in plain C++; returns where the pair may be.
std::size_t SkipBlocks(const std::uint8_t* first, std::uint8_t a, const std::uint8_t* second, std::uint8_t b,
                       std::size_t from, std::size_t places) {
    for (; from + kBlock <= places; from += kBlock) {
        std::uint8_t any = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            any |= static_cast<std::uint8_t>(-static_cast<int>(first[from + k] == a)) &
                   static_cast<std::uint8_t>(-static_cast<int>(second[from + k] == b));
        }
        if (any != 0) {
            break;
        }
    }
    return from;
}

#ifdef KESTROVA_AVX2_SCAN
// Finds the pair exactly in whole blocks; returns the place, or where the blocks end.
__attribute__((target("avx2"))) std::size_t ScanBlocksAvx2(const std::uint8_t* first, std::uint8_t a,
                                                           const std::uint8_t* second, std::uint8_t b, std::size_t from,
                                                           std::size_t places) {
    const __m256i va = _mm256_set1_epi8(static_cast<char>(a));
    const __m256i vb = _mm256_set1_epi8(static_cast<char>(b));
    for (; from + kBlock <= places; from += kBlock) {
        std::uint64_t mask = 0;
        for (std::size_t half = 0; half < kBlock; half += 32) {
            const auto* inFirst = reinterpret_cast<const __m256i*>(first + from + half);
            const auto* inSecond = reinterpret_cast<const __m256i*>(second + from + half);
            const __m256i both = _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_loadu_si256(inFirst), va),
                                                  _mm256_cmpeq_epi8(_mm256_loadu_si256(inSecond), vb));
            mask |= std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(both))} << half;
        }
        if (mask != 0) {
            return from + static_cast<std::size_t>(__builtin_ctzll(mask));
        }
    }
    return from;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Looks at each place from from on, one at a time.
std::size_t FindInPlaces(const std::uint8_t* first, std::uint8_t a, const std::uint8_t* second, std::uint8_t b,
                         std::size_t from, std::size_t places) {
    for (; from < places; ++from) {
        if (first[from] == a && second[from] == b) {
            return from;
        }
    }
    return places;
}

}  // namespace

std::size_t FindBytePairPlain(const std::uint8_t* first, std::uint8_t a, const std::uint8_t* second, std::uint8_t b,
                              std::size_t from, std::size_t places) {
    return FindInPlaces(first, a, second, b, SkipBlocks(first, a, second, b, from, places), places);
}

std::size_t FindBytePair(const std::uint8_t* first, std::uint8_t a, const std::uint8_t* second, std::uint8_t b,
                         std::size_t from, std::size_t places) {
#ifdef KESTROVA_AVX2_SCAN
    if (HasAvx2()) {
        return FindInPlaces(first, a, second, b, ScanBlocksAvx2(first, a, second, b, from, places), places);
    }
#endif
    return FindBytePairPlain(first, a, second, b, from, places);
}

}  // namespace kestrova
