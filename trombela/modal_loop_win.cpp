#include "trombela/modal_loop_win.h"

namespace trombela {

void RunModalLoop(HWND owner, const HWND& window) {
    MSG msg;
    bool quit = false;
    WPARAM quit_code = 0;
    while (window) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            quit = true;
            quit_code = msg.wParam;
            break;
        }
        if (got < 0) break;
        if (IsDialogMessageW(window, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The owner is enabled before the window goes, so it is the window that
    // becomes active again.
    EnableWindow(owner, TRUE);
    if (window) DestroyWindow(window);
    SetActiveWindow(owner);
    if (quit) PostQuitMessage(int(quit_code));
}

}  // namespace trombela
