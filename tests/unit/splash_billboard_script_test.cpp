// The splash and billboard settings of the setup script.
#include "setup/dialogs/billboard_script.h"
#include "setup/dialogs/splash_script.h"

#include "setup/base/ini_text.h"
#include "setup/base/table_limits.h"

#include <gtest/gtest.h>

namespace qx {
namespace {

// Only the text from the first dot of the last path segment is kept, after "setup". So
// "intro.splash.gif" gives "setup.splash.gif", and a name with no dot is appended whole. Both '\'
// and '/' end a segment.
TEST(SplashScript, FileNamesKeepOnlyTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"logo.gif", "setup.gif"},
        {"intro.splash.gif", "setup.splash.gif"},
        {"C:\\Art\\Intro\\logo.JPG", "setup.JPG"},
        {"C:\\Art.d\\logo", "setuplogo"},          // the folder's dot does not count
        {"..\\..\\Windows\\evil.wav", "setup.wav"}, // folders never reach the path
        {"a/b/c.bmp", "setup.bmp"},
        {"", "setup"},
    };
    for (const auto& c : cases) EXPECT_EQ(SplashFileName(c.first), c.second) << c.first;
}

TEST(SplashScript, ReadsTheSection) {
    // Keys a1 and a5 switch the picture and the sound on, a2 and a6 name them, a3 gives the
    // minimum seconds and a7 asks for one play.
    IniText ini("[SPLASH]\na1=Yes\na2=C:\\x\\intro.gif\na3=5\na5=Yes\na6=tune.wav\na7=Once\n");
    SplashSettings s = ReadSplashSettings(ini);
    EXPECT_TRUE(s.showPicture);
    EXPECT_EQ(s.pictureName, "setup.gif");
    EXPECT_EQ(s.minimumSeconds, 5);
    EXPECT_TRUE(s.playSound);
    EXPECT_EQ(s.soundName, "setup.wav");
    EXPECT_TRUE(s.soundOnce);
    EXPECT_TRUE(SplashWanted(s));
}

// The flags must match "Yes" and "Once" exactly in case. Seconds that are not a number, or are
// negative, give 0, and an overflowing value is cut to kMaxSplashSeconds.
TEST(SplashScript, FlagsAreExactAndNumbersBounded) {
    const struct {
        const char* text;
        bool picture, sound, once;
        int seconds;
    } cases[] = {
        {"[SPLASH]\na1=yes\na5=YES\na7=once\n", false, false, false, 0},
        {"[SPLASH]\na1=Yes\na3=abc\n", true, false, false, 0},
        {"[SPLASH]\na5=Yes\na3=-4\na7=Once \n", false, true, true, 0},  // the profile reader trims
        {"[SPLASH]\na1=Yes\na3=99999999999\n", true, false, false, kMaxSplashSeconds},
        {"", false, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        SplashSettings s = ReadSplashSettings(IniText(c.text));
        EXPECT_EQ(s.showPicture, c.picture);
        EXPECT_EQ(s.playSound, c.sound);
        EXPECT_EQ(s.soundOnce, c.once);
        EXPECT_EQ(s.minimumSeconds, c.seconds);
        EXPECT_EQ(SplashWanted(s), c.picture || c.sound);
    }
}

// With no minimum time the splash polls every second under kSplashPoll. With a minimum,
// kSplashMinimum fires once after that many seconds, 5 giving 5000 ms. The disk-image timer is
// planned only when the second argument is true, and it uses the same period.
TEST(SplashScript, TimerPlans) {
    SplashSettings s;
    SplashTimerPlan none = PlanSplashTimers(s, false);
    EXPECT_EQ(none.closeTimer, kSplashPoll);
    EXPECT_EQ(none.closePeriodMs, 1000u);
    EXPECT_FALSE(none.diskImageTimer);
    s.minimumSeconds = 5;
    SplashTimerPlan five = PlanSplashTimers(s, true);
    EXPECT_EQ(five.closeTimer, kSplashMinimum);
    EXPECT_EQ(five.closePeriodMs, 5000u);
    EXPECT_TRUE(five.diskImageTimer);
    EXPECT_EQ(five.diskImagePeriodMs, 5000u);
    s.minimumSeconds = kMaxSplashSeconds;
    // The largest allowed minimum still fits the unsigned millisecond period.
    EXPECT_EQ(PlanSplashTimers(s, true).diskImagePeriodMs, 86400000u);
}

TEST(BillboardScript, ReadsTheList) {
    IniText ini(
        "[BILLBOARDSQX]\nTOTAL=3\nB0=C:\\Art\\one.bmp\nC0=5\nD0=100\nE0=200\n"
        "B1=two.jpg\nC1=10\nD1=0\nE1=abc\n"
        "B2=..\\..\\three.gif\nC2=-3\nD2=-40\nE2=99999999\n");
    // Each item reads B (file), C (seconds), D (left) and E (top) with its index appended.
    // Positions of 0 or non-numbers become 1, negatives are kept, and oversized values are cut to
    // kMaxWindowPosition. Negative seconds become 0.
    EXPECT_EQ(BillboardTotal(ini), 3);
    auto items = ReadBillboards(ini);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].fileName, "one.bmp");
    EXPECT_EQ(items[0].seconds, 5);
    EXPECT_EQ(items[0].left, 100);
    EXPECT_EQ(items[0].top, 200);
    EXPECT_EQ(items[1].left, 1);  // 0 gives 1
    EXPECT_EQ(items[1].top, 1);   // not a number gives 1
    EXPECT_EQ(items[2].fileName, "three.gif");
    EXPECT_EQ(items[2].seconds, 0);
    EXPECT_EQ(items[2].left, -40);
    EXPECT_EQ(items[2].top, kMaxWindowPosition);
    // Pictures change after 5 and 15 seconds; the show ends after 15 (the third has no time).
    EXPECT_EQ(BillboardEndMs(items, 0), 5000u);
    // End times add up: 5 s, then 5 + 10 = 15 s, and the third item adds 0.
    EXPECT_EQ(BillboardEndMs(items, 1), 15000u);
    EXPECT_EQ(BillboardEndMs(items, 2), 15000u);
}

TEST(BillboardScript, TotalBounds) {
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0}, {"[BILLBOARDSQX]\nTOTAL=0\n", 0}, {"[BILLBOARDSQX]\nTOTAL=-2\n", 0},
        {"[BILLBOARDSQX]\nTOTAL=x\n", 0}, {"[BILLBOARDSQX]\nTOTAL=2\n", 2},
        {"[BILLBOARDSQX]\nTOTAL=500\n", static_cast<std::size_t>(kMaxBillboards)},
    };
    // A missing, zero, negative or non-numeric TOTAL gives no items, and anything above
    // kMaxBillboards is cut to it.
    for (const auto& c : cases) EXPECT_EQ(ReadBillboards(IniText(c.first)).size(), c.second) << c.first;
    // Every billboard at the longest time still fits the millisecond count.
    std::string all = "[BILLBOARDSQX]\nTOTAL=20\n";
    for (int i = 0; i < 20; ++i) all += "C" + std::to_string(i) + "=999999999\n";
    auto items = ReadBillboards(IniText(all));
    // 20 items at the longest time, multiplied out as unsigned long, must equal the last end time
    // with nothing lost.
    EXPECT_EQ(BillboardEndMs(items, 19), 20ul * kMaxBillboardSeconds * 1000ul);
}

TEST(BillboardScript, PicturePlacesInOrder) {
    // The order is: the temp folder plus the work folder, then DiskImage1 and DiskImage2 under the
    // package folder.
    auto paths = BillboardCandidates("one.bmp", "C:\\Temp\\", "qx101112", "D:\\Package");
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\Temp\\qx101112\\one.bmp", "D:\\Package\\DiskImage1\\one.bmp",
                                               "D:\\Package\\DiskImage2\\one.bmp"}));
    // A package folder that already ends in '\' gets no second one.
    EXPECT_EQ(BillboardCandidates("a", "T\\", "w", "E:\\")[1], "E:\\DiskImage1\\a");
    EXPECT_EQ(MillisecondsUntil(5000, 1200), 3800u);
    // The wait saturates at 0 once the deadline has passed.
    EXPECT_EQ(MillisecondsUntil(5000, 7000), 0u);
}

}  // namespace
}  // namespace qx
