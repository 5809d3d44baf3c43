// Start step "a11": the billboards, on a thread of their own, once the
// payload (which may hold their pictures) has been extracted.
#include "setup/controller/silent_answers.h"
#include "setup/base/profile_reader.h"
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"
#include "setup/dialogs/billboard_thread.h"

namespace qx {

void CMainFrame::ReadBillboards() {
    if (SilentRun()) return;
    if (BillboardTotal(ProfileReader(g_ScriptPath)) <= 0) return;
    CBillBoardTH::Start(BillboardPlaces{g_ScriptPath, g_TempPath, g_WorkFolderName});
}

}  // namespace qx
