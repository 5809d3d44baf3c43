// The Progress page during a download: its download bar, the estimated-time
// text a slow download keeps changing while the page stays responsive, and
// the page's cancel path ending a download and its partial file.
#include "tests/win/support/mc_http_server.h"

#include "setup/controller/globals.h"
#include "setup/pages/page_window.h"
#include "setup/payload/download.h"
#include "tools/ui_driver/ui_driver.h"

#include "support/page_test_host.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <regex>
#include <set>

namespace qx {
namespace {

using pages::CImageWindow;
using std::chrono::milliseconds;
using testing_http::Connection;
using testing_http::LocalHttpServer;

// Adds the trailing backslash, because Create takes the folder and the file name separately.
std::string Theme() { return pagetest::SourcePath("demo/package/theme") + "\\"; }

HWND Find(CImageWindow& page, const char* idName) { return page.ControlHandle(page.FindControlByIdName(idName)); }

std::string Text(HWND hwnd) {
    char text[512] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

// Reads the control's own WS_VISIBLE bit, which does not depend on whether its parents are shown.
bool Visible(HWND hwnd) { return (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_VISIBLE) != 0; }

int Position(HWND bar) { return static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)); }

// With FALSE, PBM_GETRANGE returns the upper limit.
int Upper(HWND bar) { return static_cast<int>(SendMessageA(bar, PBM_GETRANGE, FALSE, 0)); }

// Deletes any file left from an earlier run, so Exists reflects only this run.
std::string Destination(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    std::string path = std::string(temp) + "qx_page_download_" + name;
    DeleteFileA(path.c_str());
    return path;
}

bool Exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The controller's immediate end, as far as a test bench may go: the flag the
// installation side polls and the download given up, but no process end.
class PageTestHostWithExit : public pagetest::PageTestHost {
public:
    // Also raises the global flag that DownloadOnPage turns into its result and that the cancel
    // test checks.
    void SetCancelRequested() override {
        PageTestHost::SetCancelRequested();
        g_CancelRequested = 1;
    }
    void TerminateNow() override {
        // The download is abandoned before the base records the termination; the cancel test
        // expects one termination and no partial file.
        CDownload::AbandonForExit();
        PageTestHost::TerminateNow();
    }
};

// The engine's part around a download: bar shown, file fetched, bar hidden.
int DownloadOnPage(PageTestHostWithExit& host, const std::string& url, const std::string& file) {
    CImageWindow* page = host.currentPage;
    page->ShowDownloadBar();
    CDownload::Download(url, file);
    page->HideDownloadBar();
    // A cancel during the download makes the run's result 0.
    return g_CancelRequested == 1 ? 0 : 1;
}

// Counts how often this thread got to its messages.
std::atomic<int> g_Ticks{0};
// A thread timer runs only when this thread dispatches messages, so the count shows whether the
// page stayed responsive during the download.
void CALLBACK CountTick(HWND, UINT, UINT_PTR, DWORD) { ++g_Ticks; }

// A body of the given size, sent in 1 KB pieces with a pause after each.
void SendSlowly(LocalHttpServer& server, Connection& c, std::size_t size, int pauseMs) {
    // The header states the exact length and closes the connection. A failed send just ends the
    // reply.
    if (!c.Send("HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: " + std::to_string(size) + "\r\n\r\n"))
        return;
    // Stops early once the server is stopping. With 55 ms pauses, 80 KB takes about 80 × 55 ms ≈
    // 4.4 s; with 40 ms, 400 KB takes about 16 s.
    for (std::size_t sent = 0; sent < size && !server.Stopping(); sent += 1024) {
        if (!c.Send(std::string(1024, 'q'))) return;
        Sleep(pauseMs);
    }
}

class DownloadPageTest : public ::testing::Test {
protected:
    // The cancel flag is process-wide, so it is reset both before and after each test.
    void SetUp() override { g_CancelRequested = 0; }
    void TearDown() override {
        // Drops the report route, so a later test's reports cannot reach this test's destroyed
        // window.
        SetDownloadProgressTarget(nullptr);
        g_CancelRequested = 0;
    }
    std::unique_ptr<CImageWindow> ProgressPage(PageTestHostWithExit& host) {
        auto page = CImageWindow::Create(host, nullptr, Theme(), "progress.lcd", 3, 6, SW_SHOWNORMAL);
        if (page) {
            SetForegroundWindow(page->Handle());
            HWND window = page->Handle();
            // The route captures the window handle, not the page object, so a report sent after
            // the page closes only reaches a dead handle.
            SetDownloadProgressTarget(
                [window](const std::string& report) { pages::SendDownloadProgressTo(window, report); });
        }
        return page;
    }
};

TEST_F(DownloadPageTest, TheBarIsHiddenUntilShownAndEmptiedWhenHidden) {
    PageTestHostWithExit host;
    host.installation = [] { return 1; };
    auto page = ProgressPage(host);
    ASSERT_TRUE(page);
    HWND bar = Find(*page, "IDC_DOWNLOADPROGRESS");
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(Visible(bar));
    page->ShowDownloadBar();
    EXPECT_TRUE(Visible(bar));
    EXPECT_EQ(Upper(bar), 100);
    // A report is "percent,time,extra": 42 becomes the position, and the other two parts are
    // joined into the info text.
    page->DownloadProgress("42,00:10,of 3 files");
    EXPECT_EQ(Position(bar), 42);
    EXPECT_EQ(Text(Find(*page, "IDC_INFO")), "Estimated time left: 00:10 - of 3 files");
    page->HideDownloadBar();
    EXPECT_FALSE(Visible(bar));
    // Hiding the bar resets its position to 0 but keeps the 0 to 100 range.
    EXPECT_EQ(Position(bar), 0);
    EXPECT_EQ(Upper(bar), 100);
}

TEST_F(DownloadPageTest, AReportFromAnotherThreadReachesThePageAndNothingOnceItIsGone) {
    PageTestHostWithExit host;
    auto page = ProgressPage(host);
    ASSERT_TRUE(page);
    HWND window = page->Handle();
    auto sent = std::async(std::launch::async, [window] {
        pages::SendDownloadProgressTo(window, "7,3 sec (1.0 KB of 8.0 KB copied),1.00 KB/Sec");
    });
    // The future becomes ready only after the call on the other thread returns. Pumping here lets
    // this thread handle the report meanwhile.
    ASSERT_TRUE(ui::WaitUntil(
        [&] {
            pagetest::PumpMessages(20);
            return sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        },
        milliseconds(5000)));
    EXPECT_EQ(Position(Find(*page, "IDC_DOWNLOADPROGRESS")), 7);
    EXPECT_EQ(Text(Find(*page, "IDC_INFO")), "Estimated time left: 3 sec (1.0 KB of 8.0 KB copied) - 1.00 KB/Sec");
    page->Close();
    // Sending to the closed window's handle must return without effect.
    pages::SendDownloadProgressTo(window, "9,x,y");  // the window is gone: nothing happens
}

TEST_F(DownloadPageTest, ASlowDownloadKeepsTheEstimatedTimeCurrentAndThePageAnswering) {
    LocalHttpServer server;
    const std::size_t size = 80 * 1024;
    ASSERT_TRUE(server.Start([&](const std::string&, Connection& c) { SendSlowly(server, c, size, 55); }, 0));
    PageTestHostWithExit host;
    const std::string file = Destination("slow.bin");
    std::atomic<bool> downloading{false};
    // The page's timer runs this on the test thread. The downloading flag brackets it so the
    // watcher knows when to sample.
    host.installation = [&] {
        downloading = true;
        const int result = DownloadOnPage(host, server.Url("/trombela.zip"), file);
        downloading = false;
        return result;
    };
    g_Ticks = 0;
    // Fires about every 100 ms while messages are dispatched. Fifteen ticks need about 1.5 s of
    // pumping within a transfer of about 4.4 s.
    const UINT_PTR timer = SetTimer(nullptr, 0, 100, CountTick);

    // What a user sees, sampled from another thread while this one is busy
    // with the download; one picture of the page once the texts show.
    std::mutex lock;
    std::set<std::string> texts;
    std::vector<int> positions;
    HWND pageWindow = nullptr, info = nullptr, bar = nullptr;
    std::atomic<bool> barSeen{false}, pictureSaved{false};
    auto page = ProgressPage(host);
    ASSERT_TRUE(page);
    pageWindow = page->Handle();
    info = Find(*page, "IDC_INFO");
    bar = Find(*page, "IDC_DOWNLOADPROGRESS");
    const std::string picture = pagetest::BuildPath("artifacts") + "\\download-progress.bmp";
    CreateDirectoryA(pagetest::BuildPath("artifacts").c_str(), nullptr);
    // Samples from another thread because this one is inside the download, which pumps messages
    // only as the page does.
    auto watcher = std::async(std::launch::async, [&] {
        ui::WaitUntil([&] { return downloading.load(); }, milliseconds(10000));
        while (downloading) {
            const std::string text = Text(info);
            // The bar is hidden before it is reset to 0 at the end, so a
            // position read while it is still visible belongs to the transfer.
            const int position = Position(bar);
            const bool shown = Visible(bar);
            {
                std::lock_guard<std::mutex> guard(lock);
                // Only estimated-time texts are kept, and positions only while the bar is shown,
                // so the final reset to 0 is not sampled.
                if (text.rfind("Estimated time left:", 0) == 0) {
                    texts.insert(text);
                    if (shown) positions.push_back(position);
                }
            }
            if (Visible(bar)) barSeen = true;
            // Saves one picture, once at least two different texts have shown and the bar is
            // visible.
            if (!pictureSaved && texts.size() >= 2 && Visible(bar))
                pictureSaved = ui::SaveWindowImage(pageWindow, picture);
            Sleep(50);
        }
    });
    // The page starts the run from its timer; the controller, not the page,
    // replaces it afterwards, so it is still up when the run is over.
    ASSERT_TRUE(ui::WaitUntil(
        [&] {
            pagetest::PumpMessages(20);
            // Waits until the installation has run once and finished.
            return host.installations == 1 && !downloading;
        },
        milliseconds(30000)));
    EXPECT_TRUE(Visible(pageWindow));
    watcher.get();
    KillTimer(nullptr, timer);

    WIN32_FILE_ATTRIBUTE_DATA data{};
    ASSERT_TRUE(GetFileAttributesExA(file.c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, size);
    EXPECT_TRUE(barSeen.load());
    EXPECT_FALSE(Visible(bar)) << "hidden again after the download";
    std::lock_guard<std::mutex> guard(lock);
    ASSERT_GE(texts.size(), 2u) << "the estimated time moved on during the download";
    const std::regex shown(
        R"(Estimated time left: \d+ (sec|min|min \d+ sec) \(\d+(\.\d)? (Bytes|KB) of 80\.0 KB copied\) - \d+(\.\d\d)? (Bytes|KB)/Sec)");
    // Each text must read as seconds or minutes, an amount copied out of 80.0 KB, and a rate.
    for (const std::string& text : texts) EXPECT_TRUE(std::regex_match(text, shown)) << text;
    // Positions must never go back and must have moved forward overall.
    for (std::size_t i = 1; i < positions.size(); ++i) EXPECT_GE(positions[i], positions[i - 1]);
    ASSERT_FALSE(positions.empty());
    EXPECT_GT(positions.back(), positions.front());
    // The transfer took some seconds; the thread's timer kept ticking.
    EXPECT_GE(g_Ticks.load(), 15);
    EXPECT_TRUE(pictureSaved.load());
}

TEST_F(DownloadPageTest, ThePagesCancelPathEndsTheDownloadAndItsPartialFile) {
    LocalHttpServer server;
    ASSERT_TRUE(server.Start([&](const std::string&, Connection& c) { SendSlowly(server, c, 400 * 1024, 40); }, 0));
    PageTestHostWithExit host;
    const std::string file = Destination("cancelled.bin");
    std::atomic<bool> downloading{false};
    host.installation = [&] {
        downloading = true;
        const int result = DownloadOnPage(host, server.Url("/big.zip"), file);
        downloading = false;
        return result;
    };
    auto page = ProgressPage(host);
    ASSERT_TRUE(page);
    HWND cancel = Find(*page, "IDCANCEL");
    ASSERT_NE(cancel, nullptr);
    std::atomic<bool> confirmed{false};
    auto user = std::async(std::launch::async, [&] {
        // Clicks Cancel 1.2 s after the partial file appears, then confirms the dialog that asks
        // whether to cancel (#32770 is the standard dialog class).
        ui::WaitUntil([&] { return downloading && Exists(file); }, milliseconds(10000));
        Sleep(1200);
        ui::ClickButton(cancel);
        auto question = ui::WaitForWindow(
            GetCurrentProcessId(),
            [](const ui::WindowInfo& w) { return w.className == "#32770" && w.text == "Morvaine Quendrix"; },
            milliseconds(10000));
        if (!question) return;
        ui::ClickButton(ui::FindChildById(question->hwnd, IDOK)->hwnd);
        confirmed = true;
    });
    const DWORD start = GetTickCount();
    ASSERT_TRUE(ui::WaitUntil(
        [&] {
            pagetest::PumpMessages(20);
            return host.installations == 1 && !downloading;
        },
        milliseconds(30000)));
    user.get();
    EXPECT_TRUE(confirmed.load());
    // A full transfer would take 400 pieces × 40 ms = 16 s, so finishing under 14 s shows the
    // download was cut short.
    EXPECT_LT(GetTickCount() - start, 14000u) << "400 KB at this pace would take 16 s";
    EXPECT_EQ(host.terminations, 1);
    EXPECT_EQ(g_CancelRequested, 1);
    // The cancel path deletes the partial file as well as ending the download.
    EXPECT_FALSE(Exists(file)) << "no partial file is left";
}

}  // namespace
}  // namespace qx
