/*
 * Drives the dialogs and message boxes of a process under test from outside its UI thread, and
 * adds path, file and screenshot helpers. Windows are found by enumeration: FindTopWindow walks
 * one process's top-level windows, FindControl walks all descendants for a control id, and
 * WaitTopWindow polls FindTopWindow every 50 ms. DialogAnswerer starts a thread in its constructor
 * that waits for the dialog its Action describes and records the dialog's static text. That thread
 * then fills in check boxes, a file name or a printer, presses a button and waits for the dialog
 * to close. Finish joins the thread, after which the results it wrote are settled.
 */
#include "support/trombela_driver.h"

#include "support/unix_command.h"

#include <cstdlib>

namespace trombela_test {
namespace {

// The ids by which each kind of common dialog is recognised and by which the field to fill is
// found.
constexpr int kFileNameCombo = 0x47c;  // cmb13 of the file dialogs
constexpr int kFileNameEdit = 0x480;   // edt1
constexpr int kFontFaceCombo = 0x470;  // cmb1 of the font dialog
constexpr int kPrinterCombo = 0x473;   // cmb4 of the print dialog

// A pid of 0 stands for the calling process. Only visible windows of the standard dialog class
// count, so a dialog still hidden while it is being created does not match yet.
bool IsDialogOf(HWND hwnd, DWORD pid) {
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    return owner == (pid ? pid : GetCurrentProcessId()) && ClassName(hwnd) == L"#32770" &&
           IsWindowVisible(hwnd);
}

HWND FindDialogChild(HWND dialog, int id) { return FindControl(dialog, id); }

}  // namespace

// Returns "" when the window is hung or does not answer within 5 s, because the zeroed buffer is
// left as it was; longer text is cut at 4095 characters.
std::wstring WindowText(HWND hwnd) {
    wchar_t buffer[4096] = {};
    // WM_GETTEXT also reads controls of other processes.
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(buffer), SMTO_ABORTIFHUNG, 5000,
                        nullptr);
    return buffer;
}

std::wstring ClassName(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// Walks only direct children, in GetWindow order, and takes only non-empty Static controls; two
// labels "Title" and "Body" give "Title\nBody".
std::wstring DialogText(HWND dialog) {
    std::wstring text;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (ClassName(c) != L"Static") continue;
        const std::wstring t = WindowText(c);
        if (t.empty()) continue;
        if (!text.empty()) text += L"\n";
        text += t;
    }
    return text;
}

namespace {

struct ControlSearch {
    int id;
    HWND found;
};

// Named callbacks: 32-bit Windows wants them stdcall, which lambdas are not.
BOOL CALLBACK MatchControl(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<ControlSearch*>(lp);
    // EnumChildWindows also visits grandchildren, so a nested control is found too; the first
    // match in enumeration order wins, and FALSE stops the walk.
    if (GetDlgCtrlID(hwnd) == s->id) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

struct TopSearch {
    DWORD pid;
    const std::function<bool(HWND)>* match;
    HWND found;
};

BOOL CALLBACK MatchTopWindow(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<TopSearch*>(lp);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == s->pid && (*s->match)(hwnd)) {
        s->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindControl(HWND root, int id) {
    ControlSearch search{id, nullptr};
    EnumChildWindows(root, MatchControl, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND FindTopWindow(DWORD pid, const std::function<bool(HWND)>& match) {
    // The pid is resolved here, so the callback compares against a real process id.
    TopSearch search{pid ? pid : GetCurrentProcessId(), &match, nullptr};
    EnumWindows(MatchTopWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitTopWindow(DWORD pid, const std::function<bool(HWND)>& match, DWORD timeout_ms) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (HWND found = FindTopWindow(pid, match)) return found;
        // Unsigned subtraction keeps the elapsed time right when the tick counter wraps. The
        // search runs at least once even with a zero timeout; 1000 ms allows about 20 polls.
        if (GetTickCount() - start > timeout_ms) return nullptr;
        Sleep(50);
    }
}

// Posted rather than sent, so the caller does not block while the dialog handles the click, for
// example if the handler opens a modal box.
void PostClick(HWND button) {
    PostMessageW(GetParent(button), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
}

// The thread starts at once, so the answerer must exist before the call that shows the dialog
// blocks the test.
DialogAnswerer::DialogAnswerer(DWORD pid, Action action, DWORD timeout_ms)
    : thread_([this, pid, action, timeout_ms] { Run(pid, action, timeout_ms); }) {}

// Joining here keeps the thread from outliving the members it writes.
DialogAnswerer::~DialogAnswerer() {
    if (thread_.joinable()) thread_.join();
}

// Blocks until the dialog has been answered or the wait has timed out.
bool DialogAnswerer::Finish() {
    if (thread_.joinable()) thread_.join();
    return answered_;
}

void DialogAnswerer::Run(DWORD pid, Action action, DWORD timeout_ms) {
    const HWND dialog = WaitTopWindow(
        pid,
        [&](HWND hwnd) {
            if (!IsDialogOf(hwnd, pid)) return false;
            switch (action.kind) {
            case kMessageBox: return WindowText(hwnd) == action.title;
            case kFileDialog:
                return FindDialogChild(hwnd, kFileNameCombo) || FindDialogChild(hwnd, kFileNameEdit);
            case kFontDialog: return FindDialogChild(hwnd, kFontFaceCombo) != nullptr;
            case kPrintDialog: return FindDialogChild(hwnd, kPrinterCombo) != nullptr;
            }
            return false;
        },
        timeout_ms);
    // Nothing more is done when no matching dialog appears in time.
    if (!dialog) return;
    found_ = true;
    // Let the dialog finish initialising before it is answered.
    Sleep(300);
    seen_text_ = DialogText(dialog);
    // Setting the check state sends no notification, so a BN_CLICKED follows to let the dialog
    // react as it would to a real click.
    for (int id : action.check) {
        HWND box = FindDialogChild(dialog, id);
        SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(box));
    }
    if (action.kind == kFileDialog) {
        // Both file-name fields get the name, since a dialog may have either the combo or the
        // edit.
        for (int id : {kFileNameCombo, kFileNameEdit})
            if (HWND box = FindDialogChild(dialog, id))
                SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(action.file_name.c_str()));
    }
    if (action.kind == kPrintDialog && !action.printer.empty()) {
        HWND printers = FindDialogChild(dialog, kPrinterCombo);
        // WPARAM(-1) searches the whole list. CB_SELECTSTRING notifies no one, so the selection
        // change is reported by hand, and the pause lets the dialog update its printer details.
        SendMessageW(printers, CB_SELECTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(action.printer.c_str()));
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kPrinterCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(printers));
        Sleep(300);
    }
    int pressed = action.button;
    HWND button = GetDlgItem(dialog, pressed);
    // When the requested button is missing, OK, Cancel and No are tried in that order; the click
    // is posted even if none exists, then with no control handle.
    if (!button) {
        for (int other : {IDOK, IDCANCEL, IDNO}) {
            if ((button = GetDlgItem(dialog, other))) {
                pressed = other;
                break;
            }
        }
    }
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(pressed, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    // Answered once the dialog is gone.
    for (int i = 0; i < 200 && IsWindow(dialog) && IsWindowVisible(dialog); ++i) Sleep(50);
    // A fallback button never counts as answered, even when it closed the dialog.
    answered_ = pressed == action.button && (!IsWindow(dialog) || !IsWindowVisible(dialog));
}

std::string UnixPath(const std::wstring& windows_path) { return qx::testing::UnixPathOf(windows_path); }

std::wstring WindowsPath(const std::string& unix_path) {
    std::wstring out = L"Z:";
    // Each byte becomes one wide character, so "/tmp/a" gives "Z:\tmp\a".
    for (char c : unix_path) out += c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(c));
    return out;
}

int RunUnix(const std::string& command, std::string* output, DWORD timeout_ms) {
    return qx::testing::RunUnixCommand(command, output, timeout_ms);
}

bool SaveWindowBitmap(HWND hwnd, const std::wstring& path) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = w;
    // A positive height makes a bottom-up bitmap, the row order the file format keeps, so the bits
    // can be written out unchanged.
    bi.bmiHeader.biHeight = h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies from the screen, so whatever covers the window at that moment is captured too.
    BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    // Rows are padded to a multiple of four bytes: a width of 101 gives 303 bytes, rounded up to
    // 304.
    const int stride = ((w * 3 + 3) / 4) * 4;
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;
    // The pixels follow the two headers directly, since a 24-bit bitmap has no color table.
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + stride * h;
    std::string bytes(reinterpret_cast<const char*>(&fh), sizeof fh);
    bytes.append(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
    bytes.append(static_cast<const char*>(bits), size_t(stride) * h);
    // The old object is put back first, because a bitmap still selected into a device context
    // cannot be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return WriteBytes(path, bytes);
}

std::wstring MakeTempFolder(const wchar_t* prefix) {
    wchar_t base[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, base);
    // The atomic counter is shared across threads; together with the pid and the tick count it
    // makes name clashes rare, and the loop retries with a new number until CreateDirectoryW
    // succeeds.
    static std::atomic<int> counter{0};
    for (;;) {
        const std::wstring folder = std::wstring(base) + L"trb-" + prefix + L"-" +
                                    std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter) +
                                    L"-" + std::to_wstring(GetTickCount());
        if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    }
}

bool WriteBytes(const std::wstring& path, const std::string& bytes) {
    // Opened with no sharing; CREATE_ALWAYS truncates an existing file. Success requires every
    // byte to be written.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD put = 0;
    const BOOL ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &put, nullptr) && put == bytes.size();
    CloseHandle(file);
    return ok;
}

std::string ReadBytes(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof buffer, &got, nullptr) && got) out.append(buffer, got);
    CloseHandle(file);
    return out;
}

}  // namespace trombela_test
