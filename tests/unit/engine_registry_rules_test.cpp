// The registry sections' rules as tables: root names, how a script path
// splits, value types, DWORD texts, binary texts, REGVAL lines, and the
// list reader's count and overlong values.
#include "setup/base/ini_text.h"
#include "setup/base/table_limits.h"
#include "setup/engine/registry_rules.h"
#include "setup/engine/section_list.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Only the five exact uppercase names map to a hive. Lower case, short forms, surrounding blanks,
// a trailing backslash or any other root give kNone, and kNone's name is the empty string.
TEST(RegistryRules, RootNamesAreTheFiveExactly) {
    EXPECT_EQ(RegistryHiveFromName("HKEY_CLASSES_ROOT"), RegistryHive::kClassesRoot);
    EXPECT_EQ(RegistryHiveFromName("HKEY_CURRENT_USER"), RegistryHive::kCurrentUser);
    EXPECT_EQ(RegistryHiveFromName("HKEY_LOCAL_MACHINE"), RegistryHive::kLocalMachine);
    EXPECT_EQ(RegistryHiveFromName("HKEY_USERS"), RegistryHive::kUsers);
    EXPECT_EQ(RegistryHiveFromName("HKEY_CURRENT_CONFIG"), RegistryHive::kCurrentConfig);
    for (const char* other : {"hkey_current_user", "HKCU", "HKLM", "HKEY_CURRENT_USER ", " HKEY_USERS", "",
                              "HKEY_LOCAL_MACHINE\\", "HKEY_DYN_DATA"})
        EXPECT_EQ(RegistryHiveFromName(other), RegistryHive::kNone) << other;
    EXPECT_STREQ(RegistryHiveName(RegistryHive::kUsers), "HKEY_USERS");
    EXPECT_STREQ(RegistryHiveName(RegistryHive::kNone), "");
}

// One row: the script text, the expected hive, the text taken as the root name, the key path after
// it, and whether IsUsableRegistryPath accepts the result.
struct SplitCase {
    const char* text;
    RegistryHive root;
    const char* rootName;
    const char* key;
    bool usable;
};

class RegistrySplit : public ::testing::TestWithParam<SplitCase> {};

// SplitRegistryPath cuts at the first backslash. The root name is the text before it even when
// that is no hive, and the key is the text after it with trailing backslashes removed. A usable
// path needs a known hive and a non-empty key.
TEST_P(RegistrySplit, RootAndKey) {
    const SplitCase& c = GetParam();
    const RegistryPath p = SplitRegistryPath(c.text);
    EXPECT_EQ(p.root, c.root) << c.text;
    EXPECT_EQ(p.rootName, c.rootName) << c.text;
    EXPECT_EQ(p.keyPath, c.key) << c.text;
    EXPECT_EQ(IsUsableRegistryPath(p), c.usable) << c.text;
}

// Only one backslash is consumed at the cut, so "HKEY_USERS\\\\x" keeps a leading backslash in its
// key "\\x" and still counts as usable.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistrySplit,
    ::testing::Values(
        SplitCase{"HKEY_LOCAL_MACHINE\\Software\\Vendor", RegistryHive::kLocalMachine, "HKEY_LOCAL_MACHINE",
                  "Software\\Vendor", true},
        // A trailing backslash names the same key.
        SplitCase{"HKEY_LOCAL_MACHINE\\Software\\Vendor\\", RegistryHive::kLocalMachine, "HKEY_LOCAL_MACHINE",
                  "Software\\Vendor", true},
        SplitCase{"HKEY_CURRENT_USER\\Software\\A\\\\", RegistryHive::kCurrentUser, "HKEY_CURRENT_USER",
                  "Software\\A", true},
        SplitCase{"HKEY_CLASSES_ROOT\\.kop", RegistryHive::kClassesRoot, "HKEY_CLASSES_ROOT", ".kop", true},
        // A root alone, or with backslashes only, is no key to write into.
        SplitCase{"HKEY_CURRENT_USER", RegistryHive::kCurrentUser, "HKEY_CURRENT_USER", "", false},
        SplitCase{"HKEY_CURRENT_USER\\", RegistryHive::kCurrentUser, "HKEY_CURRENT_USER", "", false},
        SplitCase{"HKEY_CURRENT_USER\\\\\\", RegistryHive::kCurrentUser, "HKEY_CURRENT_USER", "", false},
        SplitCase{"HKEY_USERS\\\\x", RegistryHive::kUsers, "HKEY_USERS", "\\x", true},
        // Lower case and other names are no roots.
        SplitCase{"hkey_current_user\\Software", RegistryHive::kNone, "hkey_current_user", "Software", false},
        SplitCase{"HKCU\\Software", RegistryHive::kNone, "HKCU", "Software", false},
        // A root name further in is not the path's root.
        SplitCase{"Software\\HKEY_CURRENT_USER\\x", RegistryHive::kNone, "Software", "HKEY_CURRENT_USER\\x", false},
        SplitCase{"", RegistryHive::kNone, "", "", false}));

// Exactly "0"/"String", "1"/"DWORD" and "2"/"Binary" are accepted. Other spellings, blank padding,
// a leading zero or another type name give kNone.
TEST(RegistryRules, TypeTexts) {
    EXPECT_EQ(RegistryValueKindFromType("0"), RegistryValueKind::kString);
    EXPECT_EQ(RegistryValueKindFromType("String"), RegistryValueKind::kString);
    EXPECT_EQ(RegistryValueKindFromType("1"), RegistryValueKind::kDword);
    EXPECT_EQ(RegistryValueKindFromType("DWORD"), RegistryValueKind::kDword);
    EXPECT_EQ(RegistryValueKindFromType("2"), RegistryValueKind::kBinary);
    EXPECT_EQ(RegistryValueKindFromType("Binary"), RegistryValueKind::kBinary);
    for (const char* other : {"", "3", "string", "Dword", "BINARY", "ExpandString", " 0", "0 ", "01", "REG_SZ"})
        EXPECT_EQ(RegistryValueKindFromType(other), RegistryValueKind::kNone) << other;
}

struct DwordCase {
    const char* text;
    std::uint32_t value;
};

class RegistryDword : public ::testing::TestWithParam<DwordCase> {};

// Leading blanks and tabs are skipped, then one optional sign is read, then decimal digits up to
// the first non-digit; no digits gives 0. A positive overflow saturates at 4294967295. A negative
// is the two's complement of its magnitude, so "-1" gives 0xFFFFFFFF, and magnitudes past
// 2147483648 clamp to 0x80000000.
TEST_P(RegistryDword, LeadingDecimalNumber) {
    EXPECT_EQ(DwordFromText(GetParam().text), GetParam().value) << GetParam().text;
}

// Worked rows: "0x1F" stops at 'x' after "0" and gives 0. "3.9" stops at '.' and gives 3. "1 2"
// stops at the blank and gives 1. "-2147483649" clamps to 0x80000000 instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Table, RegistryDword,
    ::testing::Values(DwordCase{"12", 12}, DwordCase{"12abc", 12}, DwordCase{"abc", 0}, DwordCase{"", 0},
                      DwordCase{"   42", 42}, DwordCase{"\t7", 7}, DwordCase{"+5", 5}, DwordCase{"-1", 0xFFFFFFFFu},
                      DwordCase{"-0", 0}, DwordCase{"--1", 0}, DwordCase{"+-1", 0}, DwordCase{"- 1", 0},
                      DwordCase{"0x1F", 0}, DwordCase{"1 2", 1}, DwordCase{"007", 7},
                      DwordCase{"2147483647", 2147483647u}, DwordCase{"2147483648", 2147483648u},
                      DwordCase{"4294967295", 4294967295u},
                      // Beyond 32 bits a number stays at the end instead of wrapping.
                      DwordCase{"4294967296", 4294967295u}, DwordCase{"99999999999999999999999", 4294967295u},
                      DwordCase{"-2147483648", 0x80000000u}, DwordCase{"-2147483649", 0x80000000u},
                      DwordCase{"-99999999999999999999", 0x80000000u}, DwordCase{"3.9", 3}));

// Each character is stored as its byte, unchanged, with one zero byte appended, so n characters
// give n + 1 bytes. "AB" gives three bytes, and hex-looking text is not decoded.
TEST(RegistryRules, BinaryIsTheTextsBytesAndANul) {
    EXPECT_EQ(BinaryFromText("AB"), (std::vector<unsigned char>{0x41, 0x42, 0x00}));
    EXPECT_EQ(BinaryFromText(""), (std::vector<unsigned char>{0x00}));
    // Hexadecimal-looking text, odd or even, is stored as its characters.
    EXPECT_EQ(BinaryFromText("ABC"), (std::vector<unsigned char>{0x41, 0x42, 0x43, 0x00}));
    EXPECT_EQ(BinaryFromText("0a1"), (std::vector<unsigned char>{'0', 'a', '1', 0x00}));
    // A character above 0x7F keeps its full unsigned byte value rather than a sign-extended one.
    EXPECT_EQ(BinaryFromText("\xff"), (std::vector<unsigned char>{0xFF, 0x00}));
}

// Root, key and value name are joined with single backslashes, and a trailing backslash on the key
// is dropped so the separator is not doubled.
TEST(RegistryRules, RegValLinesSeparateKeyAndName) {
    EXPECT_EQ(RegValLogText("HKEY_LOCAL_MACHINE", "Software\\Vendor\\", "Path"), "HKEY_LOCAL_MACHINE\\Software\\Vendor\\Path");
    EXPECT_EQ(RegValLogText("HKEY_LOCAL_MACHINE", "Software\\Vendor", "Path"), "HKEY_LOCAL_MACHINE\\Software\\Vendor\\Path");
    // The default value: the line ends in the separator.
    EXPECT_EQ(RegValLogText("HKEY_CURRENT_USER", "Software\\Vendor", ""), "HKEY_CURRENT_USER\\Software\\Vendor\\");
}

// Each level is a prefix that ends before a single backslash, outermost first, and the last level
// is the whole key without its trailing backslash. A double backslash stays inside the next level
// instead of forming an empty one, and "" or "\\" yields no levels.
TEST(RegistryRules, KeyLevelsRunFromTheOutermostToTheKey) {
    using Levels = std::vector<std::string>;
    EXPECT_EQ(RegistryKeyLevels("Software\\Maker\\Product"),
              (Levels{"Software", "Software\\Maker", "Software\\Maker\\Product"}));
    EXPECT_EQ(RegistryKeyLevels("Software"), (Levels{"Software"}));
    EXPECT_EQ(RegistryKeyLevels("Software\\Maker\\"), (Levels{"Software", "Software\\Maker"}));
    EXPECT_EQ(RegistryKeyLevels("Software\\\\Maker"), (Levels{"Software", "Software\\\\Maker"}))
        << "an empty part is no key of its own";
    EXPECT_EQ(RegistryKeyLevels(""), Levels{});
    EXPECT_EQ(RegistryKeyLevels("\\"), Levels{});
}

// TOTAL is read and clamped to 0..limit. Negatives and non-numbers give 0. "99999999999", past 32
// bits, still gives the limit. "7x" is read by its leading digits and clamped to 5. A missing
// section gives 0.
TEST(SectionList, TotalIsClampedToTheTable) {
    const IniText script("[A]\nTOTAL=3\n[B]\nTOTAL=-4\n[C]\nTOTAL=abc\n[D]\nTOTAL=99999999999\n[E]\nTOTAL=7x\n");
    EXPECT_EQ(SectionTotal(script, "A", 10), 3);
    EXPECT_EQ(SectionTotal(script, "B", 10), 0);
    EXPECT_EQ(SectionTotal(script, "C", 10), 0);
    EXPECT_EQ(SectionTotal(script, "D", kMaxRegistryValues), kMaxRegistryValues);
    EXPECT_EQ(SectionTotal(script, "E", 5), 5);
    EXPECT_EQ(SectionTotal(script, "Missing", 5), 0);
}

// SectionEntry for index i reads each key as the name followed by i, for example "A1". Values are
// returned whole up to kMaxSectionValue characters. A longer value sets TooLong, and TooLongKey
// reports the full key.
TEST(SectionList, ValuesAreTakenWholeAndOverlongOnesMarkTheEntry) {
    const std::string long300(300, 'x');
    const std::string tooLong(static_cast<std::size_t>(kMaxSectionValue) + 1, 'y');
    const std::string atLimit(static_cast<std::size_t>(kMaxSectionValue), 'z');
    const IniText script("[S]\nTOTAL=3\nA0=" + long300 + "\nB0=short\nA1=" + tooLong + "\nB1=b\nA2=" + atLimit +
                         "\n7=seven\n");
    SectionEntry first(script, "S", 0);
    EXPECT_EQ(first.Get("A"), long300) << "beyond the original's 255 characters, whole";
    EXPECT_EQ(first.Get("B"), "short");
    EXPECT_FALSE(first.TooLong());
    SectionEntry second(script, "S", 1);
    // This Get on the overlong value is what raises the mark, and the mark survives the later
    // valid read of B1.
    second.Get("A");
    EXPECT_EQ(second.Get("B"), "b");
    EXPECT_TRUE(second.TooLong());
    EXPECT_EQ(second.TooLongKey(), "A1");
    SectionEntry third(script, "S", 2);
    EXPECT_EQ(third.Get("A"), atLimit);
    EXPECT_FALSE(third.TooLong());
    // GetKey takes the key exactly as written, without appending the index.
    EXPECT_EQ(third.GetKey("7"), "seven");
    EXPECT_EQ(third.Get("Q"), "") << "a missing key is empty";
}

}  // namespace
}  // namespace qx
