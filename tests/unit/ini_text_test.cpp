/*
 * Tests IniText, which reads profile-style text. Section and key names match regardless of case,
 * and repeated sections merge. The first value of a key wins, trimmed and unquoted, then cut to a
 * buffer size. The tests also cover line numbers, notes on lines the rules pass over, and
 * LeadingNumber.
 */
#include "setup/base/ini_text.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// The blanks around Trombela are trimmed and the quotes around quoted are removed. The later
// [appinfo] joins APPINFO, and the line without = is ignored. Keys keep first-seen order without
// the second a1.
TEST(IniText, ReadsLikeTheProfileApi) {
    IniText ini(
        "; comment\r\n[APPINFO]\r\na1 = Trombela \r\nA2=\"quoted\"\r\na1=second\r\n"
        "[Empty]\r\n[appinfo]\r\nlate=yes\r\nnoequals\r\n");
    EXPECT_EQ(ini.Read("APPINFO", "a1"), "Trombela");
    EXPECT_EQ(ini.Read("appinfo", "a2"), "quoted");
    EXPECT_EQ(ini.Read("APPINFO", "late"), "yes");
    EXPECT_EQ(ini.Read("APPINFO", "missing"), "");
    EXPECT_EQ(ini.Read("NOPE", "a1"), "");
    EXPECT_TRUE(ini.HasSection("Empty"));
    EXPECT_EQ(ini.Keys("APPINFO"), (std::vector<std::string>{"a1", "A2", "late"}));
}

// Each result is one character shorter than the buffer size it is read with, so a size of 1 or 0
// leaves nothing.
TEST(IniText, CutsValuesToTheBuffer) {
    IniText ini("[S]\nk=" + std::string(300, 'x') + "\n");
    EXPECT_EQ(ini.Read("S", "k").size(), 254u);
    EXPECT_EQ(ini.Read("S", "k", kShortValueBuffer).size(), 99u);
    EXPECT_EQ(ini.Read("S", "k", 1), "");
    EXPECT_EQ(ini.Read("S", "k", 0), "");
}

// A leading blank and a minus sign are accepted, reading stops at the first non-digit, and too
// large a number clamps to 2147483647.
TEST(LeadingNumber, ReadsLeadingDigitsOnly) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"255 ", 255}, {"0255", 255}, {"", 0}, {"abc", 0}, {"12abc", 12}, {"-3", -3},
                 {"99999999999999", 2147483647}, {" 7", 7}};
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace qx

namespace qx {
namespace {

// Lines count from 1. A repeated key or section note carries the line where the name first
// appeared, and Sections lists each merged section once.
TEST(IniText, KeepsLinesAndWhatTheRulesPassOver) {
    IniText ini("loose=1\r\n[A]\r\nk=1\r\njunk line\r\nK=2\r\n; comment\r\n[B]\r\nx=3\r\n[a]\r\nlate=4\r\n");
    EXPECT_EQ(ini.LineOf("A", "k"), 3);
    EXPECT_EQ(ini.LineOf("a", "late"), 10);
    EXPECT_EQ(ini.LineOf("A", "missing"), 0);
    EXPECT_EQ(ini.SectionLine("b"), 7);
    EXPECT_EQ(ini.Sections(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ini.Read("A", "k"), "1");  // the first one counts
    struct Expected {
        IniText::Note::Kind kind;
        int line, firstLine;
    } expected[] = {{IniText::Note::OutsideSection, 1, 0},
                    {IniText::Note::NotUnderstood, 4, 0},
                    {IniText::Note::RepeatedKey, 5, 3},
                    {IniText::Note::RepeatedSection, 9, 2}};
    ASSERT_EQ(ini.Notes().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ini.Notes()[i].kind, expected[i].kind) << i;
        EXPECT_EQ(ini.Notes()[i].line, expected[i].line) << i;
        EXPECT_EQ(ini.Notes()[i].firstLine, expected[i].firstLine) << i;
    }
}

}  // namespace
}  // namespace qx
