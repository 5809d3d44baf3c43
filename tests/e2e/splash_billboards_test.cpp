// setup.exe with a splash and billboards, watched over time: the splash
// animates and the first page waits for it as the start sequence orders, the
// billboards change at the seconds the script gives, and missing pictures
// show nothing while setup goes on, also when the run has removed their
// pictures with the work folder. Screenshots of the moments compared are
// kept in artifacts/e2e/.
#include "support/engine_package.h"
#include "support/layout_text.h"
#include "support/package_fixture.h"
#include "support/setup_run.h"
#include "support/wizard_driver.h"

#include "setup/resources/resource.h"
#include "tests/support/gif_writer.h"
#include "tests/win/support/mc_http_server.h"
#include "tests/support/bmp_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace qx::e2e {
namespace {

using std::chrono::milliseconds;

constexpr COLORREF kRed = RGB(200, 30, 30), kGreen = RGB(30, 170, 60), kBlue = RGB(40, 60, 210),
                   kYellow = RGB(230, 200, 30);

std::uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// Four frames of half a second: red, green, blue, then yellow, which stays.
std::string SplashGif() {
    testgif::Picture p;
    p.width = 90;
    p.height = 60;
    p.globalTable = {Rgb(kRed), Rgb(kGreen), Rgb(kBlue), Rgb(kYellow)};
    for (std::uint8_t i = 0; i < 4; ++i) p.frames.push_back(testgif::SolidFrame(0, 0, 90, 60, i, 50));
    return testgif::Encode(p);
}

// A package listing these pages (test layouts), with extra script sections
// and files; `diskImage` builds it as a disk image (its payload in
// DiskImage1 beside setup), so nothing is extracted.
std::string Package(const std::string& name, const std::vector<std::string>& pages, const std::string& sections,
                    std::map<std::string, std::string> files, bool diskImage, bool lint = true) {
    std::string list = "TOTAL1=" + std::to_string(pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) list += "\r\nW" + std::to_string(i) + "=" + pages[i];
    // PREVIEW: an installation run changes nothing on the machine.
    std::string inf = MinimalSetupInf(sections);
    inf.replace(inf.find("TOTAL1=0"), 8, list);
    inf.replace(inf.find("Language=English\r\n"), 18, "Language=English\r\nPREVIEW=255\r\n");
    if (diskImage) inf.replace(inf.find("CURRENTBUILD=Compressed"), 23, "CURRENTBUILD=Disk Image");
    PlainPackage plain{inf, MinimalDataInf(), std::move(files)};
    plain.lint = lint;
    for (const auto& page : pages)
        plain.files["theme\\" + page] = LayoutText(page.substr(0, page.size() - 4), WizardButtons());
    return BuildTestPackage(name, plain);
}

// A top-level dialog of the process that holds a control with this id.
HWND WindowWithControl(DWORD pid, int id, bool visibleOnly = true) {
    for (const auto& w : ui::TopLevelWindows(pid, visibleOnly))
        if (w.className == "#32770" && GetDlgItem(w.hwnd, id)) return w.hwnd;
    return nullptr;
}

COLORREF CentreOf(HWND w) {
    auto shot = ui::CaptureClient(w);
    if (!shot || shot->width == 0) return CLR_INVALID;
    return shot->At(shot->width / 2, shot->height / 2);
}

// Times count from when the window was first seen, which may be a few hundred
// milliseconds after it opened; lower bounds leave room for that.
struct Moment {
    int at;  // milliseconds since the window was first seen
    bool shown;
    COLORREF centre;
    RECT rect;
    bool page;  // a wizard page shows
    std::string pageName;
};

// Samples the window with the control id every 50 ms for up to `forMs`
// (ending early once `until` holds); a whole-screen shot is kept the first
// time each named colour shows.
std::vector<Moment> Watch(DWORD pid, int id, int forMs, std::map<COLORREF, std::string> shots,
                          const std::function<bool(const Moment&)>& until) {
    std::vector<Moment> moments;
    HWND first = nullptr;
    ui::WaitUntil([&] { return (first = WindowWithControl(pid, id)) != nullptr; }, milliseconds(20000));
    if (!first) return moments;
    const DWORD start = GetTickCount();
    while (static_cast<int>(GetTickCount() - start) < forMs) {
        Moment m{static_cast<int>(GetTickCount() - start), false, CLR_INVALID, {}, false, {}};
        if (HWND w = WindowWithControl(pid, id)) {
            m.shown = true;
            m.centre = CentreOf(w);
            GetWindowRect(w, &m.rect);
            auto shot = shots.find(m.centre);
            if (shot != shots.end()) {
                ui::SaveWindowImage(GetDesktopWindow(), ArtifactFolder("e2e") + shot->second);
                shots.erase(shot);
            }
        }
        if (auto page = CurrentPage(pid)) {
            m.page = true;
            m.pageName = page->name;
        }
        moments.push_back(m);
        if (until(m)) break;
        Sleep(50);
    }
    return moments;
}

int FirstAt(const std::vector<Moment>& ms, const std::function<bool(const Moment&)>& test) {
    for (const auto& m : ms)
        if (test(m)) return m.at;
    return -1;
}

TEST(SplashAndBillboards, SplashAnimatesAndTheFirstPageFollowsItWithADiskImage) {
    // Over the full-screen background, which is shown after the splash opened.
    std::string package = Package("splash_image", {"welcome.lcd"},
                                  "[SPLASH]\r\na1=Yes\r\na2=C:\\Art\\intro.gif\r\na3=3\r\n"
                                  "[BACKGROUND]\r\n0=1\r\n1=Title\r\n2=Footer\r\n3=Navy@0x00,0x00,0x80\r\n"
                                  "4=Navy@0x00,0x00,0x80\r\n5=\r\n",
                                  {{"setup.gif", SplashGif()}}, true);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    auto moments = Watch(run.Process().Id(), IDC_SPLASH_PICTURE, 12000,
                         {{kRed, "splash_first_frame.bmp"}, {kBlue, "splash_third_frame.bmp"}},
                         [](const Moment& m) { return m.page; });
    ASSERT_FALSE(moments.empty()) << "no splash showed";
    std::set<COLORREF> colours;
    for (const auto& m : moments)
        if (m.shown) colours.insert(m.centre);
    EXPECT_TRUE(colours.count(kRed) && colours.count(kBlue) && colours.count(kYellow))
        << "the splash does not animate (" << colours.size() << " colours seen)";
    // Centred on the screen.
    const RECT r = moments.front().rect;
    EXPECT_NEAR((r.left + r.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 2);
    EXPECT_NEAR((r.top + r.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 2);

    const int gone = FirstAt(moments, [](const Moment& m) { return !m.shown; });
    const int page = FirstAt(moments, [](const Moment& m) { return m.page; });
    ASSERT_GE(gone, 0) << "the splash never closed";
    ASSERT_GE(page, 0) << "no page after the splash";
    EXPECT_GE(gone, 2400) << "the splash stays its three seconds";
    EXPECT_GE(page, gone) << "a page showed beside the splash";
    EXPECT_LE(page - gone, 2500) << "timer 3 shows the page within its next tick";
    for (const auto& m : moments) EXPECT_FALSE(m.shown && m.page) << "at " << m.at << " ms";
    ui::SaveWindowImage(GetDesktopWindow(), ArtifactFolder("e2e") + "splash_then_first_page.bmp");
    auto texts = run.Monitor().Texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "16"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "17"), texts.end());
}

TEST(SplashAndBillboards, SplashWaitsForThePayloadStepAndItsMinimumTime) {
    // No DiskImage1: the payload step runs, shows the start page and sets the
    // payload ready; timer 1 then waits for the splash.
    std::string package = Package("splash_payload", {"welcome.lcd"}, "[SPLASH]\r\na1=Yes\r\na2=intro.gif\r\na3=2\r\n",
                                  {{"setup.gif", SplashGif()}, {"theme\\start.lcd", LayoutText("start", {})}}, false);
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    auto moments = Watch(run.Process().Id(), IDC_SPLASH_PICTURE, 12000, {},
                         [](const Moment& m) { return !m.shown && m.pageName == "welcome"; });
    ASSERT_FALSE(moments.empty());
    const int gone = FirstAt(moments, [](const Moment& m) { return !m.shown; });
    ASSERT_GE(gone, 1400) << "the splash stays its two seconds";
    auto welcome = WaitForPage(run.Process().Id(), "welcome", nullptr, milliseconds(5000));
    ASSERT_TRUE(welcome) << "the first page follows the splash";
    auto texts = run.Monitor().Texts();
    auto at = [&](const std::string& t) { return std::find(texts.begin(), texts.end(), t) - texts.begin(); };
    EXPECT_LT(at("DESCOMPACTOU"), at("PULA =255"));
    EXPECT_LT(at("PULA =255"), static_cast<long>(texts.size()));
    // While the splash showed, only the start page could be up beside it.
    bool startSeen = false;
    for (const auto& m : moments) {
        if (m.shown && m.page) {
            EXPECT_EQ(m.pageName, "start") << "at " << m.at << " ms";
        }
        startSeen = startSeen || m.pageName == "start";
    }
    EXPECT_TRUE(startSeen) << "the start page shows while the payload step runs";
}

TEST(SplashAndBillboards, MissingSplashAndBillboardPicturesShowNothingAndSetupGoesOn) {
    std::string package = Package("splash_missing", {"welcome.lcd"},
                                  "[SPLASH]\r\na1=Yes\r\na2=gone.gif\r\na3=1\r\n"
                                  "[BILLBOARDSQX]\r\nTOTAL=2\r\nB0=gone.bmp\r\nC0=2\r\nB1=also.bmp\r\nC1=2\r\n",
                                  {}, true, /*lint=*/false);  // the pictures are missing on purpose
    SetupRun run(package);
    ASSERT_TRUE(run.Started());
    auto page = WaitForPage(run.Process().Id(), "welcome", nullptr, milliseconds(20000));
    ASSERT_TRUE(page) << "setup goes on without its pictures";
    EXPECT_EQ(WindowWithControl(run.Process().Id(), IDC_SPLASH_PICTURE), nullptr);
    EXPECT_EQ(WindowWithControl(run.Process().Id(), IDC_BILLBOARD_PICTURE), nullptr);
    // The show runs its time hidden, then its window is gone too.
    EXPECT_TRUE(ui::WaitUntil([&] { return !WindowWithControl(run.Process().Id(), IDC_BILLBOARD_PICTURE, false); },
                              milliseconds(10000)));
    EXPECT_TRUE(run.Process().Running());
}

// Three billboards of two seconds each, unpacked from file1.cab into the work
// folder. The run starts on the welcome page's Next and fetches a file from a
// server that takes eight seconds over it, so the whole show falls inside the
// run: the pictures change while the Progress page is up, whatever the
// user-interface thread is waiting for.
TEST(SplashAndBillboards, BillboardsChangeAtTheirSecondsDuringTheRun) {
    testing_http::LocalHttpServer server;
    ASSERT_TRUE(server.Start(
        [&](const std::string&, testing_http::Connection& c) {
            if (!c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 204800\r\n\r\n")) return;
            for (int k = 0; k < 200 && !server.Stopping(); ++k) {
                if (!c.Send(std::string(1024, 'b'))) return;
                Sleep(40);
            }
        },
        0));
    EnginePackage pkg;
    pkg.name = "billboards";
    pkg.currentBuild = "Compressed";
    pkg.dataInf = server.Url("/slow.bin") + "\r\nDestination Computer\\<InstallDir>*0*0*0|\r\n";
    pkg.extraSections =
        "[BILLBOARDSQX]\r\nTOTAL=3\r\nB0=C:\\Art\\one.bmp\r\nC0=2\r\nD0=40\r\nE0=60\r\n"
        "B1=two.bmp\r\nC1=2\r\nD1=0\r\nE1=0\r\nB2=three.bmp\r\nC2=2\r\nD2=700\r\nE2=500\r\n";
    pkg.files = {{"payload\\one.bmp", testbmp::SolidBitmap(160, 100, kRed)},
                 {"payload\\two.bmp", testbmp::SolidBitmap(140, 90, kGreen)},
                 {"payload\\three.bmp", testbmp::SolidBitmap(120, 80, kBlue)}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    ASSERT_TRUE(run.Started());
    bool pressed = false;
    auto moments = Watch(run.Process().Id(), IDC_BILLBOARD_PICTURE, 8000,
                         {{kRed, "billboard_first.bmp"}, {kGreen, "billboard_second.bmp"}},
                         [&](const Moment& m) {
                             if (!pressed) {
                                 if (auto page = CurrentPage(run.Process().Id()); page && page->name == "welcome")
                                     pressed = Press(*page, "Next >");
                             }
                             return false;
                         });
    ASSERT_FALSE(moments.empty()) << "no billboard showed";
    EXPECT_TRUE(pressed) << "the run was not started";
    const int red = FirstAt(moments, [](const Moment& m) { return m.centre == kRed; });
    const int green = FirstAt(moments, [](const Moment& m) { return m.centre == kGreen; });
    const int blue = FirstAt(moments, [](const Moment& m) { return m.centre == kBlue; });
    const int gone = FirstAt(moments, [&](const Moment& m) { return m.at > blue && !m.shown; });
    EXPECT_EQ(red, 0);
    EXPECT_GE(green, 1500);
    EXPECT_LE(green, 3000);
    EXPECT_GE(blue, 3500);
    EXPECT_LE(blue, 5000);
    EXPECT_GE(gone, 5500);
    EXPECT_LE(gone, 7000);
    // Each picture's time, measured between the changes, is its two seconds.
    EXPECT_NEAR(blue - green, 2000, 400);
    EXPECT_NEAR(gone - blue, 2000, 400);
    // The changes happened during the run, never with the Complete page up.
    for (const auto& m : moments) {
        if (m.at == green || m.at == blue || m.at == gone) {
            EXPECT_EQ(m.pageName, "progress") << "at " << m.at << " ms";
        }
        if (m.at <= gone) {
            EXPECT_NE(m.pageName, "complete") << "at " << m.at << " ms";
        }
    }
    // Where each picture stood, in the middle of its time (a sample at a
    // change may catch the window moved but not yet repainted).
    auto middle = [&](COLORREF c) {
        std::vector<RECT> rects;
        for (const auto& m : moments)
            if (m.centre == c) rects.push_back(m.rect);
        return rects.empty() ? RECT{-1, -1, -1, -1} : rects[rects.size() / 2];
    };
    const RECT one = middle(kRed), two = middle(kGreen), three = middle(kBlue);
    EXPECT_EQ(one.left, 40);
    EXPECT_EQ(one.top, 60);
    EXPECT_EQ(one.right - one.left, 160);  // exactly as large as the picture
    EXPECT_EQ(two.left, 1);  // 0 places the window at 1
    EXPECT_EQ(two.top, 1);
    EXPECT_EQ(two.bottom - two.top, 90);
    EXPECT_EQ(three.left, 700);
    EXPECT_EQ(three.top, 500);
    auto complete = WaitForPage(run.Process().Id(), "complete", nullptr, milliseconds(30000));
    ASSERT_TRUE(complete) << "the run ends";
    EXPECT_EQ(ReadFileOrEmpty(built.installDir + "slow.bin").size(), 204800u);
    ASSERT_TRUE(Press(*complete, "Finish"));
    EXPECT_TRUE(run.Process().WaitForExit(milliseconds(15000)));
    CleanUp(built);
}

// The run removes the work folder with the billboard pictures unpacked into
// it; a billboard due afterwards finds no file and keeps the previous picture
// at its own place, and setup goes on to its end.
TEST(SplashAndBillboards, ABillboardDueAfterTheRunKeepsThePreviousPicture) {
    EnginePackage pkg;
    pkg.name = "billboards_after";
    pkg.currentBuild = "Compressed";
    pkg.dataInf = Entry("app.exe", "<InstallDir>");
    pkg.payload = {{"F0_app.exe", "app"}};
    pkg.extraSections = "[BILLBOARDSQX]\r\nTOTAL=2\r\nB0=one.bmp\r\nC0=4\r\nD0=40\r\nE0=60\r\n"
                        "B1=two.bmp\r\nC1=2\r\nD1=300\r\nE1=200\r\n";
    pkg.files = {{"payload\\one.bmp", testbmp::SolidBitmap(160, 100, kRed)},
                 {"payload\\two.bmp", testbmp::SolidBitmap(140, 90, kGreen)}};
    const BuiltPackage built = BuildEnginePackage(pkg);
    CleanUp(built);
    SetupRun run(built.folder);
    ASSERT_TRUE(run.Started());
    bool pressed = false;
    int completeAt = -1;
    auto moments = Watch(run.Process().Id(), IDC_BILLBOARD_PICTURE, 7000, {{kGreen, "billboard_missing.bmp"}},
                         [&](const Moment& m) {
                             if (!pressed) {
                                 if (auto page = CurrentPage(run.Process().Id()); page && page->name == "welcome")
                                     pressed = Press(*page, "Next >");
                             }
                             if (completeAt < 0 && m.pageName == "complete") completeAt = m.at;
                             return false;
                         });
    ASSERT_FALSE(moments.empty()) << "no billboard showed";
    ASSERT_TRUE(pressed);
    ASSERT_GE(completeAt, 0) << "the run ended";
    ASSERT_LT(completeAt, 3500) << "the run ended before the second billboard was due";
    EXPECT_TRUE(run.NewWorkFolders().empty()) << "the run removed the work folder";
    const int moved = FirstAt(moments, [](const Moment& m) { return m.shown && m.rect.left == 300; });
    const int gone = FirstAt(moments, [&](const Moment& m) { return m.at > 1000 && !m.shown; });
    EXPECT_GE(moved, 3500) << "the second billboard's time came";
    EXPECT_LE(moved, 5000);
    EXPECT_GE(gone, 5500);
    for (const auto& m : moments) {
        EXPECT_NE(m.centre, kGreen) << "the removed picture cannot show, at " << m.at << " ms";
        if (m.shown && m.at > moved + 300 && m.at < gone - 300) {
            EXPECT_EQ(m.centre, kRed) << "at " << m.at << " ms";
        }
    }
    EXPECT_TRUE(run.Process().Running());
    auto complete = CurrentPage(run.Process().Id());
    ASSERT_TRUE(complete && complete->name == "complete");
    ASSERT_TRUE(Press(*complete, "Finish"));
    auto code = run.Process().WaitForExit(milliseconds(15000));
    ASSERT_TRUE(code);
    EXPECT_EQ(*code, 0u);
    CleanUp(built);
}

}  // namespace
}  // namespace qx::e2e
