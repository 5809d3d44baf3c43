// CDownload: fetches one web address into one local file on a worker thread
// while the calling thread keeps its windows alive, shows percentage, speed
// and time left on the page on screen about once a second, and stops when
// the user confirms a cancel (g_CancelRequested), deleting the partial file.
#pragma once
#include "setup/base/table_limits.h"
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
    // A body announced or grown beyond this is refused.
    unsigned long long maxBytes = kMaxDownloadBytes;
    // When not empty, the 32-byte SHA-256 the whole body must have; a body
    // that differs is refused. The check comes before the transfer replaces
    // the destination, so a refused file is never placed, let alone
    // registered or started.
    std::string sha256;
};

// How a download ended.
enum class DownloadOutcome {
    kArrived,    // the destination holds the whole body
    kFailed,     // no whole body came (status, network, stall, disk)
    kRefused,    // the body came but is too large or not the one named
    kCancelled,  // a confirmed cancel, or the end of the process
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
    // returns when the download is over, with how it ended: a confirmed
    // cancel also shows as g_CancelRequested = 1 (the transfer is then gone);
    // the destination is replaced only by a whole body that passed the
    // limits' checks. A cancel confirmed before the call stands: nothing is
    // fetched or written.
    static DownloadOutcome Download(const std::string& url, const std::string& destination);
    static DownloadOutcome Download(const std::string& url, const std::string& destination,
                                    const DownloadLimits& limits);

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
    void Refuse(const std::string& why);

    DownloadJob& job_;
    std::optional<DownloadMeter> meter_;
    std::uint64_t received_ = 0;
};

}  // namespace qx
