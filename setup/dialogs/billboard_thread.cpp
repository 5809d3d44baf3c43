/*
 * Start hands Run a heap copy of the places, which Run then owns. Run sets up OLE, opens the show
 * and pumps this thread's messages while the show runs.
 */
#include "setup/dialogs/billboard_thread.h"

#include "setup/base/unique_handle.h"

#include <memory>

namespace qx {

bool CBillBoardTH::Start(const BillboardPlaces& places) {
    auto* copy = new BillboardPlaces(places);
    DWORD id = 0;
    unique_kernel_handle thread(CreateThread(nullptr, 0, &CBillBoardTH::Run, copy, 0, &id));
    if (!thread) {
        delete copy;
        return false;
    }
    return true;
}

DWORD WINAPI CBillBoardTH::Run(void* parameter) {
    std::unique_ptr<BillboardPlaces> places(static_cast<BillboardPlaces*>(parameter));
    // The picture loader is a COM service.
    OleInitialize(nullptr);
    {
        // The inner scope destroys the show before OleUninitialize runs.
        CBillboard show(*places);
        if (show.Open()) {
            MSG msg;
            // GetMessageA gives 0 on WM_QUIT and -1 on failure, and either one ends the loop.
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
    }
    OleUninitialize();
    return 0;
}

}  // namespace qx
