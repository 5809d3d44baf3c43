// The extraction's progress on a long cabinet: the bar moves in steps, not
// once per file (each move is a round trip to the page's thread), and ends on
// the number of files written even when that falls short of the cabinet's
// count. A program of its own, so its extraction sets the process's range.
#include "setup/controller/globals.h"
#include "setup/pages/page_window.h"
#include "setup/payload/compress.h"
#include "support/cabinet_bench.h"
#include "support/page_test_host.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

int g_PositionsSent = 0;
WNDPROC g_BarProc = nullptr;

LRESULT CALLBACK CountingBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == PBM_SETPOS) ++g_PositionsSent;
    return CallWindowProcA(g_BarProc, hwnd, msg, wParam, lParam);
}

TEST(CabinetProgressSteps, ALongCabinetMovesTheBarInStepsAndEndsOnTheFilesWritten) {
    const std::string layouts = pagetest::ScratchFolder("cabinet_progress_steps");
    pagetest::WriteTextFile(layouts + "start.lcd",
                            "[MAINWINDOW]\ncaption=Start\nwidth=400\nheight=200\n[INFO]\nTOTAL=1\n"
                            "0=IDC_PROGRESS1,10,50,300,14,PROGRESS,,,3000\n[DADOS]\n3000,t=1\n"
                            "3000,0=Name|IDC_PROGRESS1|0\n");
    pagetest::PageTestHost host;
    auto page = qx::pages::CImageWindow::Create(host, nullptr, layouts, "start.lcd", -1, 50, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(page);
    HWND bar = page->ControlHandle(page->FindControlByIdName("IDC_PROGRESS1"));
    ASSERT_TRUE(bar);
    g_BarProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingBarProc)));
    ASSERT_TRUE(g_BarProc);

    const std::string root = cabbench::FreshFolder("progress_steps");
    qx::g_PackageFolder = root;
    qx::g_WorkFolder = root + "work\\";
    CreateDirectoryA(qx::g_WorkFolder.c_str(), nullptr);
    qx::g_SplitFilesMode = 0;
    // 300 entries; the first has no usable name and is not written, so 299
    // files are, and 299 is not on a step of the 300-file range.
    std::vector<cabbench::CabEntry> entries = {{"..", "skipped"}};
    for (int i = 1; i < 300; ++i) entries.push_back({"f" + std::to_string(i), std::to_string(i)});
    cabbench::MakeCabinet(root, entries);

    qx::CCompress compress;
    ASSERT_EQ(compress.UnCompress(page.get(), nullptr), 1);
    EXPECT_EQ(cabbench::ReadBytes(qx::g_WorkFolder + "f299"), "299");
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 300);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 299);
    // About a hundred moves for the range, and the final count.
    EXPECT_GE(g_PositionsSent, 50);
    EXPECT_LE(g_PositionsSent, 102);
    SetWindowLongPtrA(bar, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_BarProc));
    cabbench::RemoveTree(root);
}

}  // namespace
