// The program's own modal windows (the preview, the address list): the owner
// stays disabled while the window runs its messages, as a dialog's owner does.
#pragma once
#include <windows.h>

namespace trombela {

// Runs the messages until `window` (the window's own handle member, cleared
// when the window is destroyed) is null, then gives the owner back and
// activates it. A quit request ends the loop and is passed on afterwards.
void RunModalLoop(HWND owner, const HWND& window);

}  // namespace trombela
