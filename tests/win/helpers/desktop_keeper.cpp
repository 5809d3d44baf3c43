// Holds the bench's Wine desktop open for a whole test run. The server closes
// a desktop about a second after the last program using it has ended; a test
// program that starts just then gets windows on a desktop that is going away
// and dies of an X error. This program uses the desktop (one hidden window,
// never shown) until it is told to close or the server ends.
#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = instance;
    wc.lpszClassName = "QxDesktopKeeper";
    if (!RegisterClassA(&wc)) return 1;
    HWND window = CreateWindowExA(WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  instance, nullptr);
    if (!window) return 1;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == WM_CLOSE) break;
        DispatchMessageA(&msg);
    }
    DestroyWindow(window);
    return 0;
}
