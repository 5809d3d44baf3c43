/*
 * Creates a top-level Unicode window and routes its messages to the C++ object passed as creation
 * data. Exceptions from HandleMessage become a log line and, outside silent runs, a stop message
 * box, and the message then gets default handling.
 */
#include "setup/base/run_log.h"
#include "setup/base/wide_text.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/frame_window.h"
#include "setup/dialogs/setup_message.h"

#include <exception>
#include <string>

namespace qx {

bool FrameWindow::CreateFrame(HINSTANCE instance, const char* className, const char* title, DWORD style,
                              HMENU menu, HICON icon) {
    // A Unicode window: the background's title may be a language file's in a
    // code page other than the system's.
    const std::wstring wideClass = WideFromCodePage(className, 0);
    const std::wstring wideTitle = WideFromCodePage(title ? title : "", 0);
    WNDCLASSEXW wc = {};
    // A class already registered, by an earlier frame or elsewhere, is reused as it stands, with
    // its own icon and procedure.
    if (!GetClassInfoExW(instance, wideClass.c_str(), &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = instance;
        wc.hIcon = icon;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
        wc.lpszClassName = wideClass.c_str();
        if (!RegisterClassExW(&wc)) return false;
    }
    // Passing this as the creation parameter is what lets WindowProc bind the object at
    // WM_NCCREATE.
    HWND hwnd = CreateWindowExW(0, wideClass.c_str(), wideTitle.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, nullptr, menu, instance, this);
    return hwnd != nullptr;
}

LRESULT FrameWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) { return Default(msg, wp, lp); }

LRESULT CALLBACK FrameWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    FrameWindow* self;
    // Messages that arrive before WM_NCCREATE find no object stored and go to default handling.
    if (msg == WM_NCCREATE) {
        self = static_cast<FrameWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    }
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    try {
        LRESULT r = self->HandleMessage(msg, wp, lp);
        // The pointer is cleared only after the handler has seen WM_NCDESTROY; later messages, and
        // Hwnd(), then see no window.
        if (msg == WM_NCDESTROY) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
            self->hwnd_ = nullptr;
        }
        return r;
    } catch (const std::exception& e) {
        RunLog(std::string("failure: ") + e.what());
        if (!SilentRun()) SetupMessageBox(hwnd, e.what(), MB_OK | MB_ICONSTOP);
    } catch (...) {
        RunLog("failure: unexpected error");
        if (!SilentRun()) SetupMessageBox(hwnd, "Unexpected error.", MB_OK | MB_ICONSTOP);
    }
    // Reached only after an exception; the message gets default handling so Windows still receives
    // a result.
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace qx
