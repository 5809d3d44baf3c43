// Waiting for a worker thread (or any waitable handle) on a thread that owns
// windows: the windows, timers and the worker's synchronous messages to them
// keep being served while the caller waits.
#pragma once
#include <windows.h>

namespace qx {

// The program's own handling of the keys for its windows (a wizard page's
// Tab, Enter and Escape), given each message before it is dispatched; true
// when it used the message up. Without it the keyboard would be dead while
// a wait runs. Set once by the program's owner of the windows; null clears.
using PumpedMessageFilter = bool (*)(void* context, MSG& msg);
void SetPumpedMessageFilter(PumpedMessageFilter filter, void* context);

// 1 when the handle became signalled, 0 when the wait itself failed.
int WaitPumpingMessages(HANDLE handle);

}  // namespace qx
