// The uninstall log's lines as the engine writes them: a value that could end
// its line early or add one is never written.
#include "setup/base/log_line.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

struct LineCase {
    const char* name;
    std::string key;
    std::string value;
    std::string expected;  // empty: the line is not written
};

class UninstallLogLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(UninstallLogLines, AreWrittenOnlyWithoutControlCharacters) {
    EXPECT_EQ(UninstallLogLine(GetParam().key, GetParam().value), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UninstallLogLines,
    ::testing::Values(
        LineCase{"Plain", "FILE", "C:\\App\\a.exe", "FILE=C:\\App\\a.exe\r\n"},
        LineCase{"EmptyValue", "RUN3RDCMD", "", "RUN3RDCMD=\r\n"},
        // Characters of other code pages are text, not control characters.
        LineCase{"HighBytes", "DIR", "C:\\Z\xe1vod\\", "DIR=C:\\Z\xe1vod\\\r\n"},
        LineCase{"SpacesAndPunctuation", "REGVAL", "HKEY_CURRENT_USER\\Software\\M & N\\V (x)",
                 "REGVAL=HKEY_CURRENT_USER\\Software\\M & N\\V (x)\r\n"},
        // The reply of a web variable once carried a FILE line of its own.
        LineCase{"CrLfAddsALine", "DIR", "C:\\App\\x\r\nFILE=C:\\victim.txt", ""},
        LineCase{"LoneLf", "FILE", "C:\\App\\a\nFILE=C:\\victim.txt", ""},
        LineCase{"LoneCr", "FILE", "C:\\App\\a\rFILE=C:\\victim.txt", ""},
        LineCase{"Tab", "FILE", "C:\\App\\a\tb", ""},
        LineCase{"Escape", "FILE", "C:\\App\\a\x1b", ""},
        LineCase{"Delete", "FILE", "C:\\App\\a\x7f", ""},
        LineCase{"ControlCharacterInTheKey", "FILE\r\nDIR", "C:\\App", ""},
        LineCase{"EmptyKey", "", "C:\\App", ""},
        // A text ends at a NUL, as a formatted line does; what follows is not looked at.
        LineCase{"EndsAtNul", "FILE", std::string("C:\\App\\a") + '\0' + "\r\nFILE=C:\\victim.txt", "FILE=C:\\App\\a\r\n"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(ControlCharacters, EveryByteBelowSpaceAndDeleteAndNothingElse) {
    for (int b = 0; b < 256; ++b) {
        const std::string text(1, static_cast<char>(b));
        EXPECT_EQ(HoldsControlCharacter("a" + text + "b"), b < 0x20 || b == 0x7F) << b;
    }
    EXPECT_FALSE(HoldsControlCharacter(""));
}

}  // namespace
}  // namespace qx
