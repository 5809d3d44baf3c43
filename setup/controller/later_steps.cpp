// Start-up and flow steps whose behaviour has not been built yet. Each one
// takes the neutral path (nothing refused, nothing read, nothing shown) so the
// start sequence around it runs in full; none of them claims to have done work.
#include "setup/controller/globals.h"
#include "setup/controller/main_frame.h"

#include <shellapi.h>

namespace qx {

bool CMainFrame::OpenSplash() { return false; }
void CMainFrame::ReadBillboards() {}

}  // namespace qx
