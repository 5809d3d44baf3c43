// The extraction's progress on a real page: the range is set once in a
// process, from the first cabinet's entry count; the position is the number
// of files written. A program of its own, so its first extraction is the
// process's first.
#include "setup/controller/globals.h"
#include "setup/pages/page_window.h"
#include "setup/payload/compress.h"
#include "support/cabinet_bench.h"
#include "support/page_test_host.h"

#include <commctrl.h>
#include <gtest/gtest.h>

namespace {

TEST(CabinetProgress, RangeOnceFromTheFirstCabinetAndPositionPerFile) {
    const std::string layouts = pagetest::ScratchFolder("cabinet_progress");
    pagetest::WriteTextFile(layouts + "start.lcd",
                            "[MAINWINDOW]\ncaption=Start\nwidth=400\nheight=200\n[INFO]\nTOTAL=1\n"
                            "0=IDC_PROGRESS1,10,50,300,14,PROGRESS,,,3000\n[DADOS]\n3000,t=1\n"
                            "3000,0=Name|IDC_PROGRESS1|0\n");
    pagetest::PageTestHost host;
    auto page = qx::pages::CImageWindow::Create(host, nullptr, layouts, "start.lcd", -1, 50, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(page);
    HWND bar = page->ControlHandle(page->FindControlByIdName("IDC_PROGRESS1"));
    ASSERT_TRUE(bar);

    const std::string root = cabbench::FreshFolder("progress");
    qx::g_PackageFolder = root;
    qx::g_WorkFolder = root + "work\\";
    CreateDirectoryA(qx::g_WorkFolder.c_str(), nullptr);
    qx::g_SplitFilesMode = 0;

    cabbench::MakeCabinet(root, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    qx::CCompress first;
    ASSERT_EQ(first.UnCompress(page.get(), nullptr), 1);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 3);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, TRUE, 0), 0);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 3);

    // A later extraction in the same process keeps the range; its files
    // count from one again, and five files on a range of three fill the bar.
    SendMessageA(bar, PBM_SETPOS, 0, 0);
    cabbench::MakeCabinet(root, {{"d", "1"}, {"e", "2"}, {"f", "3"}, {"g", "4"}, {"h", "5"}});
    qx::CCompress second;
    ASSERT_EQ(second.UnCompress(page.get(), nullptr), 1);
    EXPECT_EQ(SendMessageA(bar, PBM_GETRANGE, FALSE, 0), 3);
    EXPECT_EQ(SendMessageA(bar, PBM_GETPOS, 0, 0), 3);  // clamped to the range by the control
    cabbench::RemoveTree(root);
}

TEST(CabinetProgress, APageWithoutAProgressBarShowsNone) {
    const std::string layouts = pagetest::ScratchFolder("cabinet_noprogress");
    pagetest::WriteTextFile(layouts + "plain.lcd",
                            "[MAINWINDOW]\ncaption=Plain\nwidth=400\nheight=200\n[INFO]\nTOTAL=1\n"
                            "0=IDC_STATIC1,10,50,300,14,TEXT,,,3000\n[DADOS]\n3000,t=1\n3000,0=Name|IDC_STATIC1|0\n");
    pagetest::PageTestHost host;
    auto page = qx::pages::CImageWindow::Create(host, nullptr, layouts, "plain.lcd", -1, 50, SW_SHOWNOACTIVATE);
    ASSERT_TRUE(page);
    const std::string root = cabbench::FreshFolder("noprogress");
    qx::g_PackageFolder = root;
    qx::g_WorkFolder = root;
    cabbench::MakeCabinet(root, {{"a", "1"}});
    qx::CCompress compress;
    EXPECT_EQ(compress.UnCompress(page.get(), nullptr), 1);
    EXPECT_EQ(cabbench::ReadBytes(root + "a"), "1");
    cabbench::RemoveTree(root);
}

}  // namespace
