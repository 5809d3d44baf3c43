/*
 * Tests ReadLayout, which turns a page layout text into a PageLayout. It reads the [MAINWINDOW]
 * settings, then one control per [INFO] record whose key is below TOTAL. Each record is a comma
 * list: fields 1 to 4 give position and size, field 5 the type, field 6 a text or file, and field
 * 8 the [DADOS] record N. In that record, "N,t" counts the properties "N,0", "N,1"…, each written
 * as label|value|flag. Controls are created from the highest key down, take window ids from 3000
 * upward in that order, and are capped per pool and in total. Refusals are counted in
 * skippedRecords. An optional notes vector collects messages without changing the result.
 */
#include "setup/pages/layout_reader.h"

#include "setup/base/ini_text.h"
#include "setup/pages/layout_limits.h"
#include "setup/pages/layout_values.h"

#include <gtest/gtest.h>

#include <sstream>

namespace qx::pages {
namespace {

// File fields such as a control's text are joined to this path's folder, giving
// "C:\\pkg\\theme\\".
const char* kPath = "C:\\pkg\\theme\\page.lcd";

// Builds a layout text with one INFO record per control and the properties
// under record number 3000 + key, as the page designer writes them.
struct LayoutText {
    // info collects the [INFO] lines and dados the [DADOS] lines. window is the fixed [MAINWINDOW]
    // text, and total counts records added without an explicit key.
    std::ostringstream info, dados;
    std::string window = "[MAINWINDOW]\ncaption=Page\n";
    int total = 0;
    void Add(const std::string& record, const std::vector<std::string>& props = {}, int key = -1) {
        // An explicit key leaves total unchanged, so a layout with gaps needs a TOTAL passed to
        // Read.
        if (key < 0) key = total++;
        info << key << "=" << record << "," << 3000 + key << "\n";
        dados << 3000 + key << ",t=" << props.size() << "\n";
        for (std::size_t p = 0; p < props.size(); ++p) dados << 3000 + key << "," << p << "=" << props[p] << "\n";
    }
    // A negative override writes the number of records added as TOTAL. Any other value is written
    // as is, to test limits and gaps.
    PageLayout Read(int totalOverride = -1) const {
        std::ostringstream all;
        all << window << "[INFO]\nTOTAL=" << (totalOverride < 0 ? total : totalOverride) << "\n"
            << info.str() << "[DADOS]\n" << dados.str();
        return ReadLayout(IniText(all.str()), kPath);
    }
};

std::vector<int> Ids(const PageLayout& page) {
    std::vector<int> ids;
    for (const auto& c : page.controls) ids.push_back(c.windowId);
    return ids;
}

TEST(LayoutReader, MissingFileGivesEmptyPage) {
    // An empty text gives an empty page with zeroed sizes and an empty caption.
    PageLayout page = ReadLayout(IniText(), kPath);
    EXPECT_TRUE(page.controls.empty());
    EXPECT_EQ(page.window.widthPixels, 0);
    EXPECT_EQ(page.window.caption, "");
}

TEST(LayoutReader, WindowSettings) {
    IniText file(
        "[MAINWINDOW]\nidcname=IDD_WELCOME\ncaption=Welcome <ProductName>\nbkimage={back.bmp}\n"
        "width=503px\nheight=abc\nsoundfile={s}.wav\nfontbold=No\nfontsize=9\n");
    // "503px" reads its leading digits as 503, and "abc" reads as 0. All braces are removed from
    // bkimage and soundfile, but, unlike control files, they get no folder.
    PageLayout page = ReadLayout(file, kPath);
    EXPECT_EQ(page.window.idcname, "IDD_WELCOME");
    EXPECT_EQ(page.window.caption, "Welcome <ProductName>");
    EXPECT_EQ(page.window.bkimage, "back.bmp");  // braces go, no folder
    EXPECT_EQ(page.window.soundfile, "s.wav");
    EXPECT_EQ(page.window.widthPixels, 503);
    EXPECT_EQ(page.window.heightPixels, 0);
    EXPECT_EQ(page.window.fontsize, "9");
}

TEST(LayoutReader, WindowSizesAreClampedWhereTheyAreRead) {
    struct Case {
        const char* width;
        const char* height;
        int w, h;
    };
    // Window sizes are held between 0 and 32767. Both a too-large and a negative input land on
    // those ends.
    const Case cases[] = {{"99999999999", "-99999999999", 32767, 0},
                          {"-5", "2147483647", 0, 32767},
                          {"640", "480", 640, 480}};
    for (const Case& c : cases) {
        IniText file(std::string("[MAINWINDOW]\nwidth=") + c.width + "\nheight=" + c.height + "\n");
        PageLayout page = ReadLayout(file, kPath);
        EXPECT_EQ(page.window.widthPixels, c.w) << c.width;
        EXPECT_EQ(page.window.heightPixels, c.h) << c.height;
        // What the page then computes from them stays in range.
        EXPECT_GE(EffectiveHeight(page.window.heightPixels, 18), -7) << c.height;
    }
}

TEST(LayoutReader, ControlsAreNumberedFromTheLastKeyDown) {
    // Key 2 is created first and becomes IDC_BUTTON1, with default text "Button 1". Key 0 comes
    // second in the button pool, so its poolIndex is 1, and it keeps its Name property IDC_A.
    LayoutText t;
    t.Add("0,10,10,100,30,BUTTON,,", {"Name|IDC_A|0"});
    t.Add("0,10,50,100,30,TEXT,,");
    t.Add("0,10,90,100,30,BUTTON,,");
    PageLayout page = t.Read();
    ASSERT_EQ(page.controls.size(), 3u);
    EXPECT_EQ(Ids(page), (std::vector<int>{3002, 3001, 3000}));
    EXPECT_EQ(page.controls[0].key, 0);
    EXPECT_EQ(page.controls[0].idName, "IDC_A");
    EXPECT_EQ(page.controls[0].poolIndex, 1);
    EXPECT_EQ(page.controls[2].idName, "IDC_BUTTON1");
    EXPECT_EQ(page.controls[2].defaultText, "Button 1");
    EXPECT_EQ(page.controls[1].idName, "IDC_STATIC1");
    EXPECT_EQ(page.controls[1].creationNumber, 1);
}

TEST(LayoutReader, SizeRules) {
    struct Case { const char* record; Rect expected; };
    // Rect is left, top, right, bottom. A button of 20×5 or 20×9 is replaced by 90×25, while 40×5
    // and 20×30 are kept, so the default applies only when both sides are small. TEXT keeps 20×9
    // but not 20×7. RECT is always 0,0,100,100, ICON is always 32×32, and BITMAP keeps even 3×2.
    // Non-numeric fields read as 0.
    const Case cases[] = {
        {"0,5,6,20,5,BUTTON,,", {5, 6, 95, 31}},
        {"0,5,6,20,30,BUTTON,,", {5, 6, 25, 36}},
        {"0,5,6,40,5,BUTTON,,", {5, 6, 45, 11}},
        {"0,5,6,20,9,BUTTON,,", {5, 6, 95, 31}},
        {"0,5,6,20,9,TEXT,,", {5, 6, 25, 15}},
        {"0,5,6,20,7,TEXT,,", {5, 6, 95, 31}},
        {"0,5,6,20,7,PROGRESS,,", {5, 6, 95, 31}},
        {"0,50,60,300,200,RECT,,", {0, 0, 100, 100}},
        {"0,50,60,300,200,ICON,,", {50, 60, 82, 92}},
        {"0,50,60,3,2,ICON,,", {50, 60, 82, 92}},
        {"0,50,60,3,2,BITMAP,,", {50, 60, 53, 62}},
        {"0,x,,,,HOTSPOT,,", {0, 0, 90, 25}},
        // Numbers beyond what a window can show are clamped where they are read.
        {"x,2000000000,5,2000000000,5,BUTTON,,", {32767, 5, 65534, 10}},
        {"x,-2000000000,-5,-2000000000,-5,BUTTON,,", {-32767, -5, -32677, 20}},
        {"x,2000000000,2000000000,5,5,TEXT,,", {32767, 32767, 32857, 32792}},
        {"x,2000000000,-99999999999,9,9,ICON,,", {32767, -32767, 32799, -32735}},
        {"x,1,2,-50,40,TEXT,,", {1, 2, 1, 42}},
    };
    for (const auto& c : cases) {
        LayoutText t;
        t.Add(c.record);
        PageLayout page = t.Read();
        ASSERT_EQ(page.controls.size(), 1u) << c.record;
        EXPECT_EQ(page.controls[0].rect, c.expected) << c.record;
    }
}

TEST(LayoutReader, UnknownAndReservedTypesCreateNothing) {
    // An unknown type, WINDOW, a lower-case type and an empty type create nothing and do not count
    // in skippedRecords. The TEXT at key 4, the only control created, gets 3000.
    LayoutText t;
    t.Add("0,1,1,50,50,IMAGE,,", {"IDC_X|a|0"});
    t.Add("0,1,1,50,50,WINDOW,,");
    t.Add("0,1,1,50,50,button,,");
    t.Add("0,1,1,50,50,,,");
    t.Add("0,1,1,50,50,TEXT,,");
    PageLayout page = t.Read();
    ASSERT_EQ(page.controls.size(), 1u);
    EXPECT_EQ(page.controls[0].windowId, 3000);
    EXPECT_EQ(page.controls[0].key, 4);
    EXPECT_EQ(page.skippedRecords, 0);
}

TEST(LayoutReader, TotalLimitsTheKeysRead) {
    LayoutText t;
    for (int i = 0; i < 4; ++i) t.Add("0,1,1,50,50,TEXT,,");
    // Only keys below TOTAL are read: 2 keeps keys 0 and 1, and 0 keeps none.
    EXPECT_EQ(t.Read(2).controls.size(), 2u);
    EXPECT_EQ(t.Read(0).controls.size(), 0u);
    // Gaps in the keys and a huge TOTAL are read without visiting every number.
    LayoutText gaps;
    gaps.Add("0,1,1,50,50,TEXT,,", {}, 0);
    gaps.Add("0,1,1,50,50,TEXT,,", {}, 7);
    // Key 7 is created first and so gets 3000. Key 0 follows with 3001.
    PageLayout page = gaps.Read(2000000000);
    ASSERT_EQ(page.controls.size(), 2u);
    EXPECT_EQ(page.controls[0].key, 0);
    EXPECT_EQ(page.controls[0].windowId, 3001);
}

TEST(LayoutReader, ExcessOfOneTypeIsSkipped) {
    LayoutText t;
    // Seventeen buttons meet a pool of kPoolSize (15). Creation runs from key 17 down, so the text
    // and keys 16 to 2 fit, and keys 1 and 0 are refused.
    for (int i = 0; i < 17; ++i) t.Add("0,1,1,50,50,BUTTON,,");
    t.Add("0,1,1,50,50,TEXT,,");
    PageLayout page = t.Read();
    ASSERT_EQ(page.controls.size(), static_cast<std::size_t>(kPoolSize + 1));
    EXPECT_EQ(page.skippedRecords, 2);
    // Keys 0 and 1 come last in creation order, so they are the ones refused.
    EXPECT_EQ(page.controls[0].key, 2);
    EXPECT_EQ(page.controls.back().idName, "IDC_STATIC1");
    EXPECT_EQ(page.controls[0].idName, "IDC_BUTTON15");
}

TEST(LayoutReader, BitmapAndHoverShareOnePool) {
    // Eight BITMAP records at keys 0–7, then eight HOVER records at keys 8–15.
    LayoutText t;
    for (int i = 0; i < 8; ++i) t.Add("0,1,1,50,50,BITMAP,{a.bmp},");
    for (int i = 0; i < 8; ++i) t.Add("0,1,1,50,50,HOVER,b.bmp,");
    PageLayout page = t.Read();
    // The shared pool holds 15. The hovers, keys 15 down to 8, enter first, then bitmaps 7 down to
    // 1, and key 0 is refused. Numbering follows the pool, so bitmap key 1 is the 15th and is
    // named IDB_BITMAP15. Braces are removed from the file field, and the name is joined to the
    // layout's folder.
    EXPECT_EQ(page.controls.size(), 15u);
    EXPECT_EQ(page.controls.back().idName, "IDC_HOVER1");
    EXPECT_EQ(page.controls[0].idName, "IDB_BITMAP15");
    EXPECT_EQ(page.controls[0].key, 1);
    EXPECT_EQ(page.controls.back().text, "C:\\pkg\\theme\\b.bmp");
    EXPECT_EQ(page.controls[0].text, "C:\\pkg\\theme\\a.bmp");
}

TEST(LayoutReader, AtMostSixtyNineControls) {
    LayoutText t;
    const char* types[] = {"BUTTON", "TEXT", "TEXTBOX", "RADIO", "CHECKBOX"};
    // Five types taken in turn give each one fifteen records, within its pool, so only the total
    // cap of kMaxControls refuses anything.
    for (int i = 0; i < 75; ++i) t.Add(std::string("0,1,1,50,50,") + types[i % 5] + ",,");
    PageLayout page = t.Read();
    // Creation starts at key 74, so keys 0 to 5 are the six refused. Key 6 is created last, with
    // id 3000 + kMaxControls − 1.
    ASSERT_EQ(page.controls.size(), static_cast<std::size_t>(kMaxControls));
    EXPECT_EQ(page.skippedRecords, 6);
    EXPECT_EQ(page.controls.front().windowId, 3000 + kMaxControls - 1);
    EXPECT_EQ(page.controls.back().windowId, 3000);
    EXPECT_EQ(page.controls.front().key, 6);
}

TEST(LayoutReader, PropertyCountLimit) {
    struct Case { int count; std::size_t expected; };
    // A count up to 15 keeps that many of the twenty written properties. 16 or more keeps none at
    // all, and 0 or a negative count keeps none.
    for (Case c : {Case{15, 15}, Case{16, 0}, Case{0, 0}, Case{-1, 0}, Case{3, 3}}) {
        std::string text = "[INFO]\nTOTAL=1\n0=0,1,1,50,50,TEXT,,,3000\n[DADOS]\n3000,t=" + std::to_string(c.count) + "\n";
        for (int i = 0; i < 20; ++i) text += "3000," + std::to_string(i) + "=L" + std::to_string(i) + "|v|0\n";
        PageLayout page = ReadLayout(IniText(text), kPath);
        ASSERT_EQ(page.controls.size(), 1u);
        EXPECT_EQ(page.controls[0].properties.size(), c.expected) << c.count;
    }
}

TEST(LayoutReader, IdNameClickActionAndBraces) {
    LayoutText t;
    // Property 0 supplies the id name. Action becomes clickAction, and Argument loses its braces
    // and is joined to the folder. actionNumber is the leading number of On Click. Value(1)
    // returns property 1's value.
    t.Add("0,1,1,50,50,BUTTON,,",
          {"Name|IDC_NEXT|0", "Caption|&Next >|0", "|", "Font|Tahoma|0", "Size|8|0", "Bold|No|0", "Italic|No|0",
           "Action|3 - Run App|0", "Argument|{readme.txt}|0", "On Click|1 - Next|0"});
    t.Add("0,1,1,50,50,GROUPBOX,,", {"Name|IDC_NOTANAME|0", "Caption|Options|0"});
    t.Add("0,1,1,50,50,TEXTBOX,,", {"Name||0"});
    t.Add("0,1,1,50,50,BUTTON,,", {"Name|IDC_BACK|0"});
    PageLayout page = t.Read();
    ASSERT_EQ(page.controls.size(), 4u);
    const ControlRecord& next = page.controls[0];
    EXPECT_EQ(next.idName, "IDC_NEXT");
    EXPECT_EQ(next.clickAction, "3 - Run App");
    EXPECT_EQ(next.actionArgument, "C:\\pkg\\theme\\readme.txt");
    EXPECT_EQ(next.actionNumber, 1);
    EXPECT_EQ(next.Value(1), "&Next >");
    // Position 0 of a group box is not its id name.
    EXPECT_EQ(page.controls[1].idName, "IDC_GROUPBOX1");
    // An empty property 0 gives an empty id name.
    EXPECT_EQ(page.controls[2].idName, "");
    // With no action properties, clickAction is "[Do Nothing]", the argument is empty and the
    // number is −1.
    EXPECT_EQ(page.controls[3].clickAction, "[Do Nothing]");
    EXPECT_EQ(page.controls[3].actionArgument, "");
    EXPECT_EQ(page.controls[3].actionNumber, -1);
}

}  // namespace
}  // namespace qx::pages

namespace qx::pages {
namespace {

// One row for the notes check: a label for the trace, the whole layout text, and each expected
// note as Describe renders it.
struct NoteCase {
    const char* name;
    std::string text;                  // the whole layout
    std::vector<std::string> notes;    // "SECTION key [limit] part of the text"
};

// Flattens a note into one comparable line. The "[limit]" marker appears only when the note's
// limit flag is set.
std::string Describe(const LayoutNote& n) {
    return n.section + " " + n.key + (n.limit ? " [limit] " : " ") + n.text;
}

// What the reader passes over is said once each, where it stands; the page
// read with notes is the page read without them.
TEST(LayoutReaderNotes, SaysWhatItPassesOver) {
    std::string fifteenButtons;
    // Sixteen BUTTON records, keys 0 to 15, one more than the button pool. Key 0 is created last,
    // so it is the record refused.
    for (int k = 0; k < 16; ++k) fifteenButtons += std::to_string(k) + "=b,0,0,10,10,BUTTON,,,\n";
    // Each faulty case must produce exactly one note, naming its section and key. "2x" reads as 2,
    // a record with 6 fields gets no properties, and a t count of 16 drops all properties.
    const NoteCase cases[] = {
        {"clean", "[INFO]\nTOTAL=1\n0=a,1,2,3,4,TEXT,,,3000\n[DADOS]\n3000,t=1\n3000,0=Name|IDC_A|0\n", {}},
        {"total not a number", "[INFO]\nTOTAL=2x\n0=a,1,2,3,4,TEXT,,,\n1=a,1,2,3,4,TEXT,,,\n",
         {"INFO TOTAL TOTAL \"2x\" is not a plain number; it reads as 2"}},
        {"missing record", "[INFO]\nTOTAL=2\n1=a,1,2,3,4,TEXT,,,\n", {"INFO TOTAL INFO has no record 0 although TOTAL is 2"}},
        {"unknown type", "[INFO]\nTOTAL=1\n0=a,1,2,3,4,IMAGE,,,\n",
         {"INFO 0 record 0: \"IMAGE\" is not a control type setup makes; the record is skipped"}},
        {"short record", "[INFO]\nTOTAL=1\n0=a,1,2,3,4,TEXT\n",
         {"INFO 0 record 0 has 6 fields; without field 8 (the property record) the control has no properties"}},
        {"too many fields", "[INFO]\nTOTAL=1\n0=a,1,2,3,4,TEXT,,,3000,,,,,,,,,,,,,,\n",
         {"INFO 0 record 0 has more than 20 fields; the ones after field 19 are ignored"}},
        {"too many properties", "[INFO]\nTOTAL=1\n0=a,1,2,3,4,TEXT,,,3000\n[DADOS]\n3000,t=16\n",
         {"DADOS 3000,t [limit] property record 3000 lists 16 properties, more than the 15 a control keeps, so the control gets none of them"}},
        {"property without bar", "[INFO]\nTOTAL=1\n0=a,1,2,3,4,TEXT,,,3000\n[DADOS]\n3000,t=2\n3000,0=Name|IDC_A|0\n3000,1=Hello\n",
         {"DADOS 3000,1 property 3000,1 has no \"|\", so it reads as an empty label and value"}},
        {"missing property", "[INFO]\nTOTAL=1\n0=a,1,2,3,4,TEXT,,,3000\n[DADOS]\n3000,t=2\n3000,0=Name|IDC_A|0\n",
         {"DADOS 3000,1 property 3000,1 is missing or empty (the record lists 2)"}},
        {"sixteen buttons", "[INFO]\nTOTAL=16\n" + fifteenButtons,
         {"INFO 0 [limit] record 0 is skipped: a page holds at most 15 controls of type BUTTON"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LayoutNote> notes;
        // The same text is read once with notes and once without. Collecting notes must not change
        // the controls kept or the refusal count.
        const PageLayout with = ReadLayout(IniText(c.text), kPath, &notes);
        const PageLayout without = ReadLayout(IniText(c.text), kPath);
        std::vector<std::string> said;
        for (const auto& n : notes) said.push_back(Describe(n));
        EXPECT_EQ(said, c.notes);
        EXPECT_EQ(with.controls.size(), without.controls.size());
        EXPECT_EQ(with.skippedRecords, without.skippedRecords);
    }
}

TEST(LayoutReaderNotes, AHugeTotalNamesEachMissingRecordOnlyUpToAPage) {
    std::vector<LayoutNote> notes;
    // TOTAL is 2000000000 with no records: one limit note comes first, then one missing-record
    // note per slot up to kControlSlots, not one per key.
    ReadLayout(IniText("[INFO]\nTOTAL=2000000000\n"), kPath, &notes);
    ASSERT_EQ(notes.size(), static_cast<std::size_t>(1 + kControlSlots));
    EXPECT_TRUE(notes[0].limit);
}

}  // namespace
}  // namespace qx::pages

namespace qx::pages {
namespace {

// A record of huge numbers must not wrap the edges around: positions and
// sizes are held within the coordinate range.
TEST(LayoutReader, HugeCoordinatesAreHeldNotWrapped) {
    // Record 0's left, top and width are clamped to ±kMaxLayoutCoordinate, so its right edge is
    // twice that. Its height of 4 stays, and record 1 reads unchanged.
    PageLayout page = ReadLayout(
        IniText("[INFO]\nTOTAL=2\n0=a,2147483647,-2147483647,99999999999,4,TEXT,,,\n1=b,10,20,30,40,TEXT,,,\n"), kPath);
    ASSERT_EQ(page.controls.size(), 2u);
    EXPECT_EQ(page.controls[0].rect, (Rect{kMaxLayoutCoordinate, -kMaxLayoutCoordinate, 2 * kMaxLayoutCoordinate,
                                           -kMaxLayoutCoordinate + 4}));
    EXPECT_EQ(page.controls[1].rect, (Rect{10, 20, 40, 60}));
}

}  // namespace
}  // namespace qx::pages
