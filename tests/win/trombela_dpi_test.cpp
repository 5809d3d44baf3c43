// The main window under larger system fonts: at 96, 120 and 144 dots per inch
// every caption must fit its control. The system reads its resolution (the
// LogPixels value) when a process starts, so each resolution is checked in a
// fresh copy of this test program started with the value set; that copy hosts
// the window and measures every caption with the control's own font.
#include "support/trombela_driver.h"
#include "trombela/control_ids.h"
#include "trombela/koperta_form_win.h"

#include <gtest/gtest.h>
#include <ole2.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

namespace trombela {
namespace {

using namespace trombela_test;

// Its presence marks the child copy, and its value carries the resolution the child must find.
constexpr wchar_t kChildVariable[] = L"TROMBELA_DPI_CHILD";
constexpr wchar_t kDesktopKey[] = L"Control Panel\\Desktop";

// The LogPixels value of the current user, restored when the test ends.
class LogPixels {
public:
    // Remembers whether the value existed as a REG_DWORD, so the destructor knows whether to
    // restore it or remove it.
    LogPixels() {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return;
        DWORD size = sizeof old_, type = 0;
        had_ = RegQueryValueExW(key, L"LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&old_), &size) ==
                   ERROR_SUCCESS &&
               type == REG_DWORD;
        RegCloseKey(key);
    }
    // The user's LogPixels setting is left as it was found: the old value is written back, or the
    // value is deleted if there was none.
    ~LogPixels() {
        if (had_) {
            Set(old_);
            return;
        }
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
        RegDeleteValueW(key, L"LogPixels");
        RegCloseKey(key);
    }
    static bool Set(DWORD dpi) {
        HKEY key = nullptr;
        // RegCreateKeyExW also creates the key when it is absent, so setting works on a profile
        // without it.
        if (RegCreateKeyExW(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            return false;
        const bool ok = RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi),
                                       sizeof dpi) == ERROR_SUCCESS;
        RegCloseKey(key);
        return ok;
    }

private:
    DWORD old_ = 0;
    bool had_ = false;
};

struct Control {
    HWND hwnd;
    std::wstring cls, text;
    LONG style;
    RECT client;
};

// EnumChildWindows visits every descendant, not only direct children. Controls inside panels are
// therefore measured too.
std::vector<Control> Captions(HWND root) {
    std::vector<Control> out;
    struct Walk {
        static BOOL CALLBACK One(HWND h, LPARAM lp) {
            auto* list = reinterpret_cast<std::vector<Control>*>(lp);
            Control c{h, ClassName(h), WindowText(h), GetWindowLongW(h, GWL_STYLE), {}};
            GetClientRect(h, &c.client);
            list->push_back(c);
            return TRUE;
        }
    };
    EnumChildWindows(root, Walk::One, reinterpret_cast<LPARAM>(&out));
    return out;
}

SIZE TextSize(HWND control, const std::wstring& text) {
    HDC dc = GetDC(control);
    // The control's own font is selected so the measurement matches how the caption is drawn. The
    // old object is put back before the DC is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), int(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

// Every caption of the window measured against the room its control gives
// it; one line per caption that does not fit.
std::string CutCaptions(HWND window, int dpi) {
    std::ostringstream cut;
    // Margins are fixed at 96 dpi and scaled with MulDiv. At 120 dpi, the box is 16 and the gap 6
    // (check = 22), button_margin = 10 and group_margin = 20.
    const int check = MulDiv(13, dpi, 96) + MulDiv(5, dpi, 96);  // box and gap before a check box's text
    const int button_margin = 2 * MulDiv(4, dpi, 96);
    const int group_margin = MulDiv(16, dpi, 96);
    for (const Control& c : Captions(window)) {
        // Controls that are hidden themselves, or whose parent (for example a hidden panel) is
        // hidden, are skipped. Only the direct parent is checked.
        if (!(c.style & WS_VISIBLE) || !IsWindowVisible(GetParent(c.hwnd))) continue;
        // A combo box with empty text is still checked, since its list entries are what get
        // measured.
        if (c.text.empty() && c.cls != L"ComboBox") continue;
        // The low four style bits give the kind of static or button.
        const LONG kind = c.style & 0x0F;
        int room_x = c.client.right, room_y = c.client.bottom;
        if (c.cls == L"Static") {
            // Only text statics are measured; other static kinds are skipped.
            if (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT) continue;
        } else if (c.cls == L"Button") {
            if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_RADIOBUTTON ||
                kind == BS_AUTORADIOBUTTON) {
                room_x -= check;
            } else if (kind == BS_GROUPBOX) {
                room_x -= group_margin;
                room_y = c.client.bottom;
            } else {
                // Push buttons lose a MulDiv(4, dpi, 96) margin on each side horizontally, but
                // only one such margin vertically.
                room_x -= button_margin;
                room_y -= button_margin / 2;
            }
        } else if (c.cls == L"ComboBox") {
            // A drop-down list shows the chosen entry beside its arrow; every
            // entry must fit there.
            const int arrow = GetSystemMetrics(SM_CXVSCROLL) + MulDiv(6, dpi, 96);
            const int count = int(SendMessageW(c.hwnd, CB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                wchar_t entry[256] = {};
                // Entries of 256 characters or more would overflow `entry`, so they are skipped.
                if (SendMessageW(c.hwnd, CB_GETLBTEXTLEN, i, 0) >= 256) continue;
                SendMessageW(c.hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry));
                const SIZE s = TextSize(c.hwnd, entry);
                if (s.cx > c.client.right - arrow || s.cy > c.client.bottom)
                    cut << "list entry " << i << " needs " << s.cx << "x" << s.cy << ", has "
                        << c.client.right - arrow << "x" << c.client.bottom << "\n";
            }
            // Moves straight on, because a combo box has no caption of its own to measure.
            continue;
        } else {
            continue;  // edits and memos scroll their text
        }
        // Captions of several lines are measured line by line.
        std::wistringstream lines(c.text);
        std::wstring line;
        int lines_count = 0, widest = 0, height = 0;
        // Carriage returns are stripped so that captions with CRLF line breaks are measured
        // without them. All lines share one font, so the last line's height stands for each.
        while (std::getline(lines, line)) {
            if (!line.empty() && line.back() == L'\r') line.pop_back();
            const SIZE s = TextSize(c.hwnd, line);
            widest = std::max<int>(widest, s.cx);
            height = s.cy;
            ++lines_count;
        }
        // The needed height is the line height times the number of lines.
        if (widest > room_x || height * lines_count > room_y)
            cut << "'" << std::string(c.text.begin(), c.text.end()) << "' needs " << widest << "x"
                << height * lines_count << ", has " << room_x << "x" << room_y << "\n";
    }
    return cut.str();
}

// The copy started by the test below: hosts the window at whatever the
// system resolution is and reports what does not fit.
TEST(TrombelaDpiChild, CaptionsFit) {
    wchar_t value[32] = {};
    // Without the variable this is an ordinary run of the test binary, so the child test does
    // nothing.
    if (!GetEnvironmentVariableW(kChildVariable, value, 32)) GTEST_SKIP() << "run by TrombelaDpi";
    const int wanted = _wtoi(value);
    OleInitialize(nullptr);
    const std::wstring folder = MakeTempFolder(L"dpi");
    CreateDirectoryW((folder + L"\\ADMINI").c_str(), nullptr);
    SetCurrentDirectoryW(folder.c_str());
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // This confirms the process really started at the resolution the parent wrote. Otherwise the
    // measurements below would test the wrong size.
    ASSERT_EQ(dpi, wanted);
    auto form = std::make_unique<Tkoperta_f>(Tkoperta_f::Options{false});
    ASSERT_TRUE(form->Create(SW_SHOW));
    MSG msg;
    // Lets the window lay out and paint before its controls are measured.
    for (int i = 0; i < 10; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
    }
    EXPECT_EQ(CutCaptions(form->hwnd(), dpi), "") << "at " << dpi << " dpi";
    // The whole window stays on the screen.
    RECT r;
    GetWindowRect(form->hwnd(), &r);
    EXPECT_LE(r.right - r.left, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_LE(r.bottom - r.top, GetSystemMetrics(SM_CYSCREEN));
    // The help panel too.
    SendMessageW(FindControl(form->hwnd(), ids::kSpeedButton9), BM_CLICK, 0, 0);
    EXPECT_EQ(CutCaptions(form->hwnd(), dpi), "") << "help panel at " << dpi << " dpi";
    const std::string artifacts = std::string(QX_BINARY_DIR) + "/artifacts";
    CreateDirectoryW(WindowsPath(artifacts).c_str(), nullptr);
    SendMessageW(FindControl(form->hwnd(), ids::kSpeedButton8), BM_CLICK, 0, 0);
    // Pumps again so the window has repainted before the picture is taken.
    for (int i = 0; i < 10; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(20);
    }
    // Bringing the window to the front keeps other windows from covering it in the screen capture.
    SetForegroundWindow(form->hwnd());
    SaveWindowBitmap(form->hwnd(), WindowsPath(artifacts + "/trombela-dpi-" + std::to_string(dpi) + ".bmp"));
}

class TrombelaDpi : public ::testing::TestWithParam<int> {};

TEST_P(TrombelaDpi, EveryCaptionFits) {
    // The child runs this same binary with a filter, but the skip still keeps it from starting
    // another copy.
    if (GetEnvironmentVariableW(kChildVariable, nullptr, 0)) GTEST_SKIP() << "inside the child";
    // The destructor restores the setting on every way out, including failed assertions below.
    LogPixels restore;
    ASSERT_TRUE(LogPixels::Set(GetParam()));
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring out = MakeTempFolder(L"dpiout") + L"\\child.txt";
    std::wstring line = L"\"" + std::wstring(self) + L"\" --gtest_filter=TrombelaDpiChild.*";
    // With a null environment block the child inherits this variable. It is cleared right after,
    // so later tests in the parent do not see it.
    SetEnvironmentVariableW(kChildVariable, std::to_wstring(GetParam()).c_str());
    // The file handle is made inheritable so the child, started with handle inheritance on, can
    // write its gtest output into it.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE log = CreateFileW(out.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = log;
    si.hStdError = log;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessW(self, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    SetEnvironmentVariableW(kChildVariable, nullptr);
    ASSERT_TRUE(started);
    const DWORD waited = WaitForSingleObject(pi.hProcess, 120000);
    DWORD code = 1;
    // The exit code is read before any termination. A child still running reports a nonzero
    // still-active code, so the check below fails.
    GetExitCodeProcess(pi.hProcess, &code);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    CloseHandle(log);
    // The file is read only after the parent's handle is closed and the child has ended.
    const std::string report = ReadBytes(out);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(code, 0u) << report;
    // Exit code 0 alone would also follow a skipped child test, so the summary must show one test
    // passed.
    EXPECT_NE(report.find("[  PASSED  ] 1 test"), std::string::npos) << report;
}

// Each resolution starts its own child process with LogPixels set to that value.
INSTANTIATE_TEST_SUITE_P(LogPixels, TrombelaDpi, ::testing::Values(96, 120, 144));

}  // namespace
}  // namespace trombela
