// Waiting for a worker thread (or any waitable handle) on a thread that owns
// windows: the windows, timers and the worker's synchronous messages to them
// keep being served while the caller waits.
#pragma once
#include <windows.h>

namespace qx {

// 1 when the handle became signalled, 0 when the wait itself failed.
int WaitPumpingMessages(HANDLE handle);

}  // namespace qx
