/*
 * Unit tests pin the controller's text rules to exact outputs: the background colour and gradient,
 * which action command a text names, drive and backslash helpers, theme file and work folder
 * names, the private folder descriptor, where resource paths point, and the trace line format.
 * Every check calls a free function with fixed inputs and compares the returned value, so the
 * tests share no state and can run in any order.
 */
#include "setup/controller/action_command.h"
#include "setup/controller/background_colors.h"
#include "setup/controller/folder_rules.h"
#include "setup/dialogs/trace_line.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Each component after the '@' is compared as text: 0x40 and lowercase 0xff both give 0, a missing
// component gives 0, and the name before the '@' plays no part.
TEST(BackgroundColor, ParsesKnownComponentsAndZeroesOthers) {
    struct Case {
        const char* text;
        Rgb expected;
    } cases[] = {
        {"Blue@0x00,0x00,0x80", {0, 0, 128}},
        {"Silver@0xC0,0xC0,0xC0", {192, 192, 192}},
        {"White@0xFF,0xFF,0xFF", {255, 255, 255}},
        {"@0xFF,0x80,0x00", {255, 128, 0}},
        {"Odd@0x40,0xff,0xFF", {0, 0, 255}},  // only the four listed texts, case-sensitive
        {"Short@0xFF", {255, 0, 0}},
        {"", {0, 0, 0}},
        {"NoAt", {0, 0, 0}},
    };
    // Streaming the input text names the failing case in the message.
    for (const auto& c : cases) EXPECT_EQ(ParseBackgroundColor(c.text), c.expected) << c.text;
}

// Each channel moves from top toward bottom by (bottom - top) * row / height, truncated toward
// zero.
TEST(BackgroundColor, GradientRowsUseTruncatingDivision) {
    Rgb top{0, 255, 128}, bottom{255, 0, 128};
    EXPECT_EQ(GradientRow(top, bottom, 0, 768), top);
    // 255 * 767 / 768 = 254.67 -> 254 ; 255 + (-255 * 767) / 768 = 255 - 254 = 1
    EXPECT_EQ(GradientRow(top, bottom, 767, 768), (Rgb{254, 1, 128}));
    // Row 384 of 768: red 255 * 384 / 768 = 127.5 truncates to 127, green 255 + (-255 * 384) / 768
    // = 255 - 127 = 128, and blue stays at 128.
    EXPECT_EQ(GradientRow(top, bottom, 384, 768), (Rgb{127, 128, 128}));
    // A zero height returns top unchanged instead of dividing by zero.
    EXPECT_EQ(GradientRow(top, bottom, 5, 0), top);
}

// CancelInstall must match the whole text exactly, while ShowMessage is recognised from its prefix
// alone and its message is cut from the text.
TEST(ActionCommand, TellsTheThreeKindsApart) {
    struct Case {
        const char* text;
        ActionKind kind;
        const char* message;
    } cases[] = {
        {"CancelInstall();", ActionKind::CancelInstall, ""},
        {"CancelInstall();x", ActionKind::None, ""},
        {" CancelInstall();", ActionKind::None, ""},
        {"CancelInstall()", ActionKind::None, ""},
        {"ShowMessage(Hello there);", ActionKind::ShowMessage, "Hello there"},
        {"ShowMessage(a(b));", ActionKind::ShowMessage, "a(b)"},
        {"ShowMessage(x", ActionKind::ShowMessage, ""},
        {"ShowMessage", ActionKind::ShowMessage, ""},
        {"RunApp();", ActionKind::None, ""},
    };
    // Kind and message are both compared for every case, so a wrong message fails even when the
    // kind is right.
    for (const auto& c : cases) {
        ActionCommand cmd = ParseActionCommand(c.text);
        EXPECT_EQ(cmd.kind, c.kind) << c.text;
        EXPECT_EQ(cmd.message, c.message) << c.text;
    }
}

// A drive-letter path gives its first three characters, and a UNC path gives a lone backslash.
TEST(FolderRules, CurrentDriveAndBackslash) {
    EXPECT_EQ(CurrentDriveOf("C:\\pkg\\"), "C:\\");
    EXPECT_EQ(CurrentDriveOf("Z:\\"), "Z:\\");
    EXPECT_EQ(CurrentDriveOf("\\\\server\\share\\pkg\\"), "\\");
    // A backslash is added only when the last one is missing, so an empty text becomes a single
    // backslash.
    EXPECT_EQ(WithTrailingBackslash("C:\\a"), "C:\\a\\");
    EXPECT_EQ(WithTrailingBackslash("C:\\a\\"), "C:\\a\\");
    EXPECT_EQ(WithTrailingBackslash(""), "\\");
}

// Every "^!" is stripped, in the folder as well as the file name.
TEST(FolderRules, ThemeFilesLoseEveryMarker) {
    EXPECT_EQ(ThemeFileDestination("C:\\pkg\\theme\\", "^!logo.bmp"), "C:\\pkg\\theme\\logo.bmp");
    EXPECT_EQ(ThemeFileDestination("C:\\pkg\\theme\\", "^!a^!b.gif"), "C:\\pkg\\theme\\ab.gif");
    EXPECT_EQ(ThemeFileDestination("C:\\p^!\\theme\\", "^!x"), "C:\\p\\theme\\x");
}

TEST(FolderRules, WorkFolderNameAndFileName) {
    // Hour, minute and second are each zero-padded to two digits after "qx": 9, 5, 7 gives
    // qx090507.
    EXPECT_EQ(WorkFolderName(9, 5, 7), "qx090507");
    EXPECT_EQ(WorkFolderName(23, 59, 59), "qx235959");
    // The name is whatever follows the last backslash, so a path ending in one yields an empty
    // name.
    EXPECT_EQ(FileNamePart("C:\\a\\b\\pic.jpg"), "pic.jpg");
    EXPECT_EQ(FileNamePart("pic.jpg"), "pic.jpg");
    EXPECT_EQ(FileNamePart("C:\\a\\"), "");
}

// Zero or negative attempts give the bare name; from attempt 1 on, "_" and the random value as
// eight zero-padded lowercase hex digits follow.
TEST(FolderRules, WorkFolderCandidatesAfterTheFirstCarryTheRandomPart) {
    struct Case {
        int attempt;
        unsigned long random;
        const char* expected;
    } cases[] = {
        {0, 0x1234u, "qx090507"},
        {-1, 0x1234u, "qx090507"},
        {1, 0x1234u, "qx090507_00001234"},
        {2, 0xdeadbeefu, "qx090507_deadbeef"},
        {7, 0u, "qx090507_00000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WorkFolderCandidate("qx090507", c.attempt, c.random), c.expected) << c.attempt;
}

// Full control, inherited by what is made inside, for SYSTEM, the
// administrators and the user; protected, so nothing comes from above; and
// no entry for anyone else.
TEST(FolderRules, ThePrivateFolderDescriptorNamesOnlyTheThree) {
    // The user's SID text is placed unchanged as the third entry's trustee.
    EXPECT_EQ(PrivateFolderDescriptor("S-1-5-21-1-2-3-1001"),
              "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;S-1-5-21-1-2-3-1001)");
}

// Not extracted: the token becomes the package folder plus DiskImage1. Extracted: it becomes the
// temp token, the work folder and a backslash, so the text's own backslash leaves a doubled one. A
// text without the token passes through unchanged.
TEST(FolderRules, ResourceDirGoesToDiskImageOrWorkFolder) {
    EXPECT_EQ(ResolveResourceText("<ResourceDir>\\tool.exe", false, "qx101010", "C:\\pkg\\"),
              "C:\\pkg\\DiskImage1\\tool.exe");
    EXPECT_EQ(ResolveResourceText("<ResourceDir>\\tool.exe", true, "qx101010", "C:\\pkg\\"),
              "<TempFolder>\\qx101010\\\\tool.exe");
    EXPECT_EQ(ResolveResourceText("C:\\x\\tool.exe", true, "qx101010", "C:\\pkg\\"), "C:\\x\\tool.exe");
}

// Each time field is zero-padded to two digits, and an empty text still gets the prefix and the
// closing star.
TEST(TraceLine, TimePrefixTextAndStar) {
    EXPECT_EQ(FormatTraceLine(14, 3, 7, "UnCompress"), "(14:03:07) -UnCompress*");
    EXPECT_EQ(FormatTraceLine(0, 0, 0, ""), "(00:00:00) -*");
}

}  // namespace
}  // namespace qx
