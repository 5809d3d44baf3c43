// A confirmed cancel on the Progress page stops the run, which is then undone
// and ends on the Complete page like a failed one. Ending it
// while the worker is inside a copy would leave that file half written over
// the one it replaces, and the work folder with the decrypted scripts behind;
// so the worker is first let stop at its next file.
#include "setup/engine/qx_engine.h"

namespace qx {

bool StopInstallationForCancel() {
    CQXEngine* engine = g_pEngine;
    if (!engine) return false;
    HANDLE worker = engine->WorkerHandle();
    if (!worker) return false;
    // Only the worker's synchronous messages (status, progress) are served
    // here: posted messages could free the page this cancel came from while
    // its handler is still running.
    for (;;) {
        const DWORD r = MsgWaitForMultipleObjects(1, &worker, FALSE, INFINITE, QS_SENDMESSAGE);
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    engine->FinishRun();
    return true;
}

}  // namespace qx
