// Files whose source line is a web address: fetched by the downloader into
// the entry's folder while the Progress page shows its download bar.
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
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
    // File times come from the file system's coarser clock, which may lag
    // this one by a few milliseconds: two seconds of slack.
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t;
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= 2ULL * 10000000ULL;
    const FILETIME began{t.LowPart, t.HighPart};
    CDownload::Download(address, destination);
    if (m_pProgressPage) m_pProgressPage->HideDownloadBar();
    if (g_CancelRequested != 0) return 0;
    // The downloader puts a file in place only when it came whole, so a
    // destination that is missing or older than this call means the file did
    // not arrive.
    WIN32_FILE_ATTRIBUTE_DATA facts;
    const bool arrived = GetFileAttributesExA(destination.c_str(), GetFileExInfoStandard, &facts) &&
                         CompareFileTime(&facts.ftLastWriteTime, &began) >= 0;
    if (!arrived) {
        RunLog("failure: the download of " + address + " did not arrive at " + destination);
        // A failed download is no reason to stop a run someone watches; a
        // silent run that goes on must not end as a success.
        if (SilentRun()) RecordExitReason(kExitFailed);
    }
    return 1;
}

}  // namespace qx
