// The search's first pass on its own: the plain pass, which the processors
// without AVX2 use and the Windows build always does, run here whatever this
// processor has, and the pass the search takes on this processor. A pair at
// each place of a 32 KiB block, among places where one of its two bytes agrees.
#include "core/search/BytePairScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrova {

namespace {

constexpr std::size_t kPlaces = 32768;
constexpr std::uint8_t kA = 'R';
constexpr std::uint8_t kB = 'O';

using Scan = std::size_t (*)(const std::uint8_t*, std::uint8_t, const std::uint8_t*, std::uint8_t, std::size_t,
                             std::size_t);

struct ScanCase {
    const char* name;
    Scan scan;
};

void PrintTo(const ScanCase& c, std::ostream* out) { *out << c.name; }

class BytePairScanTest : public ::testing::TestWithParam<ScanCase> {
protected:
    // Every other place agrees in its first byte, the ones between in their
    // second: no place holds the pair.
    BytePairScanTest() : first(kPlaces), second(kPlaces) {
        for (std::size_t p = 0; p < kPlaces; ++p) {
            first[p] = p % 2 == 0 ? kA : 'x';
            second[p] = p % 2 == 1 ? kB : 'y';
        }
    }

    std::size_t Scan(std::size_t from, std::size_t places) const {
        return GetParam().scan(first.data(), kA, second.data(), kB, from, places);
    }

    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
};

}  // namespace

TEST_P(BytePairScanTest, FindsAPairAtEveryPlaceOfABlockAndNothingWhereOneByteAloneAgrees) {
    ASSERT_EQ(Scan(0, kPlaces), kPlaces);
    std::size_t wrong = 0;
    std::string examples;
    const auto expect = [&](std::size_t place, const char* how, std::size_t found, std::size_t expected) {
        if (found == expected || ++wrong > 5) return;
        examples += "\n  pair at " + std::to_string(place) + ", " + how + ": " + std::to_string(found) + ", not " +
                    std::to_string(expected);
    };
    for (std::size_t place = 0; place < kPlaces; ++place) {
        const std::uint8_t firstBefore = first[place];
        const std::uint8_t secondBefore = second[place];
        first[place] = kA;
        second[place] = kB;
        expect(place, "from the start", Scan(0, kPlaces), place);
        expect(place, "from its own place", Scan(place, kPlaces), place);
        expect(place, "from the place after it", Scan(place + 1, kPlaces), kPlaces);
        expect(place, "in the places before it", Scan(0, place), place);
        expect(place, "as the last place", Scan(0, place + 1), place);
        first[place] = firstBefore;
        second[place] = secondBefore;
    }
    EXPECT_EQ(wrong, 0u) << "the first:" << examples;
}

TEST_P(BytePairScanTest, FindsTheFirstOfSeveralPairs) {
    const std::vector<std::uint8_t> firstAlone = first;
    const std::vector<std::uint8_t> secondAlone = second;
    for (const std::size_t place : {std::size_t{0}, std::size_t{63}, std::size_t{64}, std::size_t{4097}}) {
        SCOPED_TRACE(place);
        first = firstAlone;
        second = secondAlone;
        for (const std::size_t pair : {place, place + 1, place + 130}) {
            first[pair] = kA;
            second[pair] = kB;
        }
        EXPECT_EQ(Scan(0, kPlaces), place);
        EXPECT_EQ(Scan(place + 1, kPlaces), place + 1);
        EXPECT_EQ(Scan(place + 2, kPlaces), place + 130);
    }
}

INSTANTIATE_TEST_SUITE_P(Passes, BytePairScanTest,
                         ::testing::Values(ScanCase{"Plain", &FindBytePairPlain},
                                           ScanCase{"ThisProcessors", &FindBytePair}),
                         [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

}  // namespace kestrova
