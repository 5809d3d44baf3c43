// The one text replacement of setup/base: linear, cut at a limit for the
// controller's captions, refused beyond a limit for the engine's paths.
#include "setup/base/text_replace.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace qx {
namespace {

// The search resumes after the inserted text, so a replacement containing the pattern ends. An
// empty pattern leaves the text unchanged.
TEST(ReplaceAll, ReplacementContainingPatternDoesNotLoop) {
    std::string s = "aXa";
    ReplaceAll(s, "a", "aa");
    EXPECT_EQ(s, "aaXaa");
    ReplaceAll(s, "", "zz");
    EXPECT_EQ(s, "aaXaa");
}

struct CutCase {
    const char* text;
    const char* from;
    const char* to;
    std::size_t limit;
    const char* expected;
};

// Google Test finds this PrintTo by argument lookup, so a failing case prints its three strings
// instead of raw bytes.
void PrintTo(const CutCase& c, std::ostream* os) { *os << c.text << " / " << c.from << " / " << c.to; }

class ReplacedAllTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(ReplacedAllTest, ReplacesAndCutsAtTheLimit) {
    const CutCase& c = GetParam();
    // ReplacedAll returns a new string cut to at most the limit's length; npos means no cut.
    EXPECT_EQ(ReplacedAll(c.text, c.from, c.to, c.limit), c.expected);
}

// In "a-b" with "12345" and a limit of 4, the cut falls inside the replacement and gives "a123".
// With "123" it falls exactly at the replacement's end.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplacedAllTest,
    ::testing::Values(CutCase{"a-b-c", "-", "+", std::string::npos, "a+b+c"},
                      CutCase{"--", "-", "ab", std::string::npos, "abab"},
                      CutCase{"xyz", "q", "r", std::string::npos, "xyz"},
                      CutCase{"xyz", "", "r", 2, "xy"},
                      // The cut falls inside the text, inside a replacement, and exactly at its end.
                      CutCase{"abcdef", "z", "y", 4, "abcd"},
                      CutCase{"a-b", "-", "12345", 4, "a123"},
                      CutCase{"a-b", "-", "123", 4, "a123"},
                      CutCase{"a-b-", "-", "", 10, "ab"}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return "case" + std::to_string(info.index); });

struct BoundedCase {
    const char* name;
    const char* text;
    const char* from;
    const char* to;
    std::size_t limit;
    bool done;
    const char* expected;
};

class ReplaceAllBoundedTable : public ::testing::TestWithParam<BoundedCase> {};

TEST_P(ReplaceAllBoundedTable, ReplacesOnlyWithinTheLimit) {
    const BoundedCase& c = GetParam();
    std::string text = c.text;
    // The result is false, and the text is left as it was, when the replaced text would be longer
    // than the limit. "aXa" with "bb" grows to 5, which fits a limit of 5 but not 4.
    EXPECT_EQ(ReplaceAllBounded(text, c.from, c.to, c.limit), c.done);
    EXPECT_EQ(text, c.expected);
}

// A pattern with no occurrences, or an empty pattern, returns true untouched even when the text is
// already longer than the limit. A replacement of equal length that stays over the limit returns
// false.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceAllBoundedTable,
    ::testing::Values(BoundedCase{"ExactlyAtLimit", "aXa", "a", "bb", 5, true, "bbXbb"},
                      BoundedCase{"OneOverLimitUnchanged", "aXa", "a", "bb", 4, false, "aXa"},
                      BoundedCase{"ShrinkingAlwaysFits", "aaaa", "aa", "", 0, true, ""},
                      BoundedCase{"NoOccurrence", "xyz", "a", "bbbbbbb", 1, true, "xyz"},
                      BoundedCase{"EmptyPattern", "xyz", "", "q", 0, true, "xyz"},
                      BoundedCase{"ReplacementHoldsPattern", "aXa", "a", "aa", 100, true, "aaXaa"},
                      BoundedCase{"TextAlreadyOverLimitGrowing", "aaaa", "a", "b", 3, false, "aaaa"}),
    [](const ::testing::TestParamInfo<BoundedCase>& info) { return std::string(info.param.name); });

// A long text with an occurrence every other character: the three forms
// agree where their limits allow.
TEST(TextReplace, ManyOccurrencesGiveTheSameTextInEveryForm) {
    std::string text;
    // 200000 copies of "ab" make 400000 characters. Turning each 'a' into "xyz" adds 2 per copy,
    // giving 800000.
    for (int i = 0; i < 200000; ++i) text += "ab";
    std::string replaced = text;
    ReplaceAll(replaced, "a", "xyz");
    EXPECT_EQ(replaced.size(), 800000u);
    std::string bounded = text;
    // A limit equal to the final length still succeeds.
    ASSERT_TRUE(ReplaceAllBounded(bounded, "a", "xyz", 800000));
    EXPECT_EQ(bounded, replaced);
    // The cut form stops after 10 characters: two "xyzb" plus "xy".
    EXPECT_EQ(ReplacedAll(text, "a", "xyz", 10), "xyzbxyzbxy");
}

}  // namespace
}  // namespace qx
