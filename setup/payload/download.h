// CDownload: fetches one web address into one local file on a worker thread
// while the calling thread keeps its windows alive, shows percentage, speed
// and time left on the page on screen about once a second, and stops when
// the user confirms a cancel (g_CancelRequested), deleting the partial file.
#pragma once
#include "setup/payload/download_texts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace qx {

struct DownloadJob;

// Bounds the original downloader left open. A server that sends nothing for
// stallMs (no answer, or a body that stops) is given up: the download ends
// as a failed read would, with whatever the file holds. The user can cancel
// at any time meanwhile.
struct DownloadLimits {
    unsigned long stallMs = 60000;
};

// Where a download's progress text ("<percent>,<status>,<speed>") goes: the
// page on screen. Called on the download's worker thread; the controller
// sets it whenever another page comes up. An empty target shows nothing.
using DownloadProgressTarget = std::function<void(const std::string& report)>;
void SetDownloadProgressTarget(DownloadProgressTarget target);

class CDownload {
public:
    explicit CDownload(DownloadJob& job);
    virtual ~CDownload();
    CDownload(const CDownload&) = delete;
    CDownload& operator=(const CDownload&) = delete;

    // Downloads url ("http://server[:port]/object") into destination and
    // returns when the download is over. Returns nothing: a confirmed cancel
    // shows as g_CancelRequested = 1 (the file is then gone); otherwise the
    // file holds what came (empty or partial after a failure). A cancel
    // confirmed before the call stands: nothing is fetched or written.
    static void Download(const std::string& url, const std::string& destination);
    static void Download(const std::string& url, const std::string& destination, const DownloadLimits& limits);

    // For the immediate end of the process after a confirmed cancel: the
    // download in progress, if any, is given up at once and its partial file
    // deleted, without waiting for the server.
    static void AbandonForExit();

    // The last status and speed texts, kept between progress reports.
    const std::string& StatusText() const;
    const std::string& SpeedText() const;

private:
    void Run();
    void Receive(void* request);
    void ShowStatusFailure(unsigned long status);
    void Report();
    void Stop();

    DownloadJob& job_;
    std::optional<DownloadMeter> meter_;
    std::uint64_t received_ = 0;
};

}  // namespace qx
