#include "setup/payload/wait_pumping.h"

namespace qx {

namespace {
PumpedMessageFilter g_filter = nullptr;
void* g_filterContext = nullptr;
}  // namespace

void SetPumpedMessageFilter(PumpedMessageFilter filter, void* context) {
    g_filter = filter;
    g_filterContext = context;
}

int WaitPumpingMessages(HANDLE handle) {
    // A WM_QUIT taken from the queue here belongs to the outer message loop:
    // it is kept and posted again once the wait is over, so the program
    // still ends after the worker has finished.
    bool quit = false;
    WPARAM quitCode = 0;
    int result = 0;
    for (;;) {
        DWORD r = MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) {
            result = 1;
            break;
        }
        if (r != WAIT_OBJECT_0 + 1) break;
        bool signalled = false;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            bool wide = msg.hwnd && IsWindowUnicode(msg.hwnd);
            BOOL got = wide ? PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE) : PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE);
            if (!got) break;
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = msg.wParam;
            } else if (!(g_filter && g_filter(g_filterContext, msg))) {
                TranslateMessage(&msg);
                if (wide) DispatchMessageW(&msg);
                else DispatchMessageA(&msg);
            }
            if (WaitForSingleObject(handle, 0) == WAIT_OBJECT_0) {
                signalled = true;
                break;
            }
        }
        if (signalled) {
            result = 1;
            break;
        }
    }
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return result;
}

}  // namespace qx
