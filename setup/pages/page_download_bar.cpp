// The Progress page's download bar and the estimated-time text that the
// downloader's reports fill in.
#include "setup/base/wide_text.h"
#include "setup/pages/page_behaviours_rules.h"
#include "setup/pages/page_window.h"

#include <commctrl.h>

namespace qx::pages {

namespace {
constexpr char kDownloadBar[] = "IDC_DOWNLOADPROGRESS";
}

void SendDownloadProgressTo(HWND page, const std::string& report) {
    if (page && IsWindow(page)) SendMessageA(page, kMsgDownloadProgress, 0, reinterpret_cast<LPARAM>(report.c_str()));
}

void CImageWindow::ShowDownloadBar() {
    HWND bar = ControlHandle(FindControlByIdName(kDownloadBar));
    if (!bar) return;
    ShowWindow(bar, SW_SHOW);
    SendMessageA(bar, PBM_SETRANGE32, 0, 100);
}

void CImageWindow::HideDownloadBar() {
    HWND bar = ControlHandle(FindControlByIdName(kDownloadBar));
    if (!bar) return;
    ShowWindow(bar, SW_HIDE);
    SendMessageA(bar, PBM_SETRANGE32, 0, 100);
    SendMessageA(bar, PBM_SETPOS, 0, 0);
}

void CImageWindow::DownloadProgress(const std::string& report) {
    const std::string label = host_.LanguageFileText("SetupProgress", "29");
    const DownloadProgressView view =
        label.empty() ? ParseDownloadProgress(report) : ParseDownloadProgress(report, label);
    if (HWND bar = ControlHandle(FindControlByIdName(kDownloadBar)))
        SendMessageA(bar, PBM_SETPOS, static_cast<WPARAM>(view.position), 0);
    // The report's own parts are digits and ASCII words, the same in any
    // code page.
    if (HWND text = ControlHandle(progressText_[0])) {
        SetWindowTextInCodePage(text, view.text, label.empty() ? 0 : host_.LanguageCodePage());
        InvalidateRect(text, nullptr, TRUE);
    }
}

}  // namespace qx::pages
