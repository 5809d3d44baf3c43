// The progress window of a list print, in this process: it holds its owner
// disabled while it lives, shows which envelope is being printed, and stops
// the job only when the user asks (Anuluj, Escape's command, a close request
// or the end of the program), after the envelope in hand; the owner is given
// back however it ends, and a quit request is passed on.
#include "support/trombela_driver.h"
#include "trombela/control_ids.h"
#include "trombela/list/progress_window_win.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace trombela {
namespace {

using trombela_test::FindControl;
using trombela_test::WindowText;

class TrombelaListProgress : public ::testing::Test {
protected:
    void SetUp() override {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_PROGRESS_CLASS};
        InitCommonControlsEx(&icc);
        owner_ = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600, 400,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(owner_, nullptr);
    }
    void TearDown() override { DestroyWindow(owner_); }

    static std::wstring Shown(const Tpostep_f& p) { return WindowText(FindControl(p.hwnd(), ids::kPostepText)); }

    HWND owner_ = nullptr;
};

TEST_F(TrombelaListProgress, StopsAfterTheEnvelopeInHandWhenAsked) {
    struct Case {
        const char* how;
        UINT msg;
        WPARAM wp;
    } const cases[] = {
        {"Anuluj", WM_COMMAND, MAKEWPARAM(ids::kPostepCancel, BN_CLICKED)},
        {"Escape", WM_COMMAND, IDCANCEL},
        {"close request", WM_CLOSE, 0},
    };
    for (const auto& c : cases) {
        HWND window = nullptr;
        {
            Tpostep_f progress(owner_, 3);
            window = progress.hwnd();
            ASSERT_NE(window, nullptr);
            EXPECT_FALSE(IsWindowEnabled(owner_)) << c.how;
            EXPECT_EQ(Shown(progress), L"Koperta 1 z 3");
            EXPECT_TRUE(progress.Next(2)) << c.how;
            EXPECT_EQ(Shown(progress), L"Koperta 2 z 3");
            EXPECT_EQ(SendMessageW(FindControl(window, ids::kPostepBar), PBM_GETPOS, 0, 0), 333);
            PostMessageW(window, c.msg, c.wp, 0);
            // The request is taken at the next envelope, which is then not
            // begun: the text stays at the one that was printed.
            EXPECT_FALSE(progress.Next(3)) << c.how;
            EXPECT_TRUE(progress.Cancelled());
            EXPECT_EQ(Shown(progress), L"Koperta 2 z 3") << c.how;
            EXPECT_TRUE(IsWindow(window)) << "the window closed itself on " << c.how;
        }
        EXPECT_FALSE(IsWindow(window)) << c.how;
        EXPECT_TRUE(IsWindowEnabled(owner_)) << c.how;
    }
}

TEST_F(TrombelaListProgress, AQuitRequestStopsTheJobAndIsPassedOn) {
    {
        Tpostep_f progress(owner_, 2);
        PostQuitMessage(7);
        EXPECT_FALSE(progress.Next(2));
    }
    EXPECT_TRUE(IsWindowEnabled(owner_));
    MSG msg;
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit request was lost";
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(TrombelaListProgress, Screenshot) {
    Tpostep_f progress(owner_, 10);
    progress.Next(4);
    for (int i = 0; i < 10; ++i, Sleep(20)) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    const std::string artifacts = std::string(QX_BINARY_DIR) + "/artifacts";
    CreateDirectoryW(trombela_test::WindowsPath(artifacts).c_str(), nullptr);
    EXPECT_TRUE(trombela_test::SaveWindowBitmap(
        progress.hwnd(), trombela_test::WindowsPath(artifacts + "/trombela-list-progress.bmp")));
}

}  // namespace
}  // namespace trombela
