// Files whose source line is a web address: fetched by the downloader into
// the entry's folder while the Progress page shows its download bar.
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/qx_engine.h"
#include "setup/pages/page_window.h"
#include "setup/payload/download.h"

namespace qx {

int CQXEngine::DownloadFile(const std::string& sourceLine, const std::string& destinationFolder) {
    const std::string address = WebAddress(sourceLine);
    const std::string destination = DownloadDestination(sourceLine, destinationFolder);
    if (m_pProgressPage) m_pProgressPage->ShowDownloadBar();
    Trace("download: " + address + " to " + destination);
    CDownload::Download(address, destination);
    if (m_pProgressPage) m_pProgressPage->HideDownloadBar();
    // A failed download is no reason to stop the run; a cancel is.
    return g_CancelRequested != 0 ? 0 : 1;
}

}  // namespace qx
