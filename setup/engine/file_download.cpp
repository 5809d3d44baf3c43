// Files whose source line is a web address. The downloader is not part of
// this program yet, so this step shows and hides the download bar as a
// download would, says on the trace that it cannot download, and creates no
// file: the entry's copy is missing after the run, never faked.
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/qx_engine.h"
#include "setup/pages/page_window.h"

namespace qx {

int CQXEngine::DownloadFile(const std::string& sourceLine, const std::string& destinationFolder) {
    const std::string address = WebAddress(sourceLine);
    const std::string destination = DownloadDestination(sourceLine, destinationFolder);
    if (m_pProgressPage) m_pProgressPage->ShowDownloadBar();
    Trace("download not available: " + address + " was not saved to " + destination);
    if (m_pProgressPage) m_pProgressPage->HideDownloadBar();
    // A failed download is no reason to stop the run; a cancel is.
    return g_CancelRequested != 0 ? 0 : 1;
}

}  // namespace qx
