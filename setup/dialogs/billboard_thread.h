// CBillBoardTH: the billboard thread, a user-interface thread of its own that
// runs the slide show (CBillboard) and ends when its window closes, so the
// pictures change on time whatever the wizard's thread is doing. Started at
// most once; nothing waits for it, and it ends with the process at the latest.
#pragma once
#include "setup/dialogs/billboard.h"

namespace qx {

class CBillBoardTH {
public:
    // False when the thread could not be started.
    static bool Start(const BillboardPlaces& places);

private:
    static DWORD WINAPI Run(void* parameter);
};

}  // namespace qx
