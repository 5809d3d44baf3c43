// Files whose source line is a web address: fetched by the downloader into
// the entry's folder while the Progress page shows its download bar, and
// checked against the digest the entry names before they are placed.
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/file_rules.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/web_hash.h"
#include "setup/pages/page_window.h"
#include "setup/payload/download.h"

namespace qx {

int CQXEngine::DownloadFile(const std::string& sourceLine, const std::string& destinationFolder, bool critical) {
    const std::string address = WebAddress(sourceLine);
    const std::string destination = DownloadDestination(sourceLine, destinationFolder);
    const WebHash hash = WebSourceHash(sourceLine);
    for (;;) {
        // A digest no file can have is a damaged entry: nothing is fetched,
        // and the file fails as a refused one would.
        if (hash.state == WebHash::State::kMalformed) {
            const int answer =
                AnswerFailedFile(address, destination, "the file list names no usable SHA-256 for it", critical);
            if (answer == kTryAgain) continue;
            return answer == 0 ? 0 : 1;
        }
        DownloadLimits limits;
        limits.sha256 = hash.digest;
        if (m_pProgressPage) m_pProgressPage->ShowDownloadBar();
        Trace("download: " + address + " to " + destination);
        const DownloadOutcome outcome = CDownload::Download(address, destination, limits);
        if (m_pProgressPage) m_pProgressPage->HideDownloadBar();
        if (outcome == DownloadOutcome::kCancelled || g_CancelRequested != 0) return 0;
        if (outcome == DownloadOutcome::kRefused) {
            // Bytes the entry does not name, or more than a download may
            // have: a failed file, with the copy's answers; the destination
            // was never touched.
            const int answer = AnswerFailedFile(
                address, destination, "the download is not the file the list names, or too large", critical);
            if (answer == kTryAgain) continue;
            return answer == 0 ? 0 : 1;
        }
        if (outcome != DownloadOutcome::kArrived) {
            RunLog("failure: the download of " + address + " did not arrive at " + destination);
            // A failed download is no reason to stop a run someone watches; a
            // silent run that goes on must not end as a success.
            if (SilentRun()) RecordExitReason(kExitFailed);
        }
        return 1;
    }
}

}  // namespace qx
