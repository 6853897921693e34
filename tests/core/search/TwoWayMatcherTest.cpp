// The linear search on its own, against the plainest search there is, over
// every pattern and every text that small alphabets allow: short patterns over
// two or three letters hold every kind of period and critical factorization
// the matcher distinguishes.
#include "core/search/TwoWayMatcher.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace kestrova {

namespace {

using Text = std::vector<std::uint8_t>;

// Every text of the given length over the first letters of "abc", in order.
class AllTexts {
public:
    AllTexts(std::size_t letters, std::size_t length) : m_letters(letters), m_text(length, 'a') {}

    const Text& Current() const { return m_text; }
    // False once every text has been given.
    bool Next() {
        for (std::uint8_t& letter : m_text) {
            if (letter - 'a' + 1u < m_letters) {
                ++letter;
                return true;
            }
            letter = 'a';
        }
        return false;
    }

private:
    std::size_t m_letters;
    Text m_text;
};

// Every place where the pattern begins, compared byte by byte.
std::vector<std::size_t> PlainPlaces(const Text& pattern, const Text& text) {
    std::vector<std::size_t> places;
    for (std::size_t place = 0; place + pattern.size() <= text.size(); ++place) {
        bool same = true;
        for (std::size_t i = 0; i < pattern.size() && same; ++i) same = text[place + i] == pattern[i];
        if (same) places.push_back(place);
    }
    return places;
}

// Every place the matcher finds, searching on from just after each one found.
std::vector<std::size_t> MatcherPlaces(const TwoWayMatcher& matcher, const Text& text) {
    std::vector<std::size_t> places;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t found = from + matcher.Find(text.data() + from, text.size() - from);
        if (found >= text.size()) break;
        places.push_back(found);
        from = found + 1;
    }
    return places;
}

std::string Spelled(const Text& text) { return text.empty() ? "(empty)" : std::string(text.begin(), text.end()); }

std::string Listed(const std::vector<std::size_t>& places) {
    std::ostringstream out;
    out << "{";
    for (std::size_t place : places) out << " " << place;
    out << " }";
    return out.str();
}

struct Alphabet {
    std::size_t letters;
    std::size_t longestPattern;
    std::size_t longestText;
};

void PrintTo(const Alphabet& alphabet, std::ostream* out) { *out << alphabet.letters << " letters"; }

class TwoWayMatcherTest : public ::testing::TestWithParam<Alphabet> {};

}  // namespace

TEST_P(TwoWayMatcherTest, FindsEveryPlaceThatAPlainSearchFinds) {
    const Alphabet& alphabet = GetParam();
    std::size_t searches = 0;
    std::size_t wrong = 0;
    std::string examples;
    for (std::size_t patternLength = 1; patternLength <= alphabet.longestPattern; ++patternLength) {
        AllTexts patterns(alphabet.letters, patternLength);
        do {
            const Text& pattern = patterns.Current();
            const TwoWayMatcher matcher(pattern.data(), pattern.size());
            for (std::size_t textLength = 0; textLength <= alphabet.longestText; ++textLength) {
                AllTexts texts(alphabet.letters, textLength);
                do {
                    ++searches;
                    const std::vector<std::size_t> expected = PlainPlaces(pattern, texts.Current());
                    const std::vector<std::size_t> found = MatcherPlaces(matcher, texts.Current());
                    if (found == expected) continue;
                    if (++wrong <= 5) {
                        examples += "\n  " + Spelled(pattern) + " in " + Spelled(texts.Current()) + ": found " +
                                    Listed(found) + ", not " + Listed(expected);
                    }
                } while (texts.Next());
            }
        } while (patterns.Next());
    }
    EXPECT_EQ(wrong, 0u) << "of " << searches << " searches; the first:" << examples;
}

// Patterns of 1 to 6 letters against every text of up to 12 letters over two
// letters, and of up to 9 over three.
INSTANTIATE_TEST_SUITE_P(SmallAlphabets, TwoWayMatcherTest, ::testing::Values(Alphabet{2, 6, 12}, Alphabet{3, 6, 9}),
                         [](const ::testing::TestParamInfo<Alphabet>& info) {
                             return std::to_string(info.param.letters) + "Letters";
                         });

}  // namespace kestrova
