// One download as the caller, its worker and its watch share it. The worker
// writes the file; the watch (or the end of the process) may give the
// download up while the worker is still blocked in the network, so every use
// of the file goes through the lock and stops once the job is abandoned.
#pragma once
#include "setup/base/unique_handle.h"
#include "setup/payload/download.h"
#include "setup/payload/sha256_sum.h"

#include <atomic>
#include <mutex>
#include <string>

namespace qx {

struct DownloadJob {
    DownloadJob(const std::string& url, const std::string& destination, const DownloadLimits& limits);

    // False when the job is abandoned or the write failed.
    bool Write(const char* bytes, unsigned long count);
    // The transfer is written to a file of its own in the destination's
    // folder; the destination is touched only by Finish(true).
    bool OpenFile();
    // Ends the transfer once: complete moves it over the destination (an
    // earlier file of that name is replaced only then) when its digest is
    // the one the limits name; anything else deletes it and leaves the
    // destination as it was. False when nothing was moved; a digest that
    // differs then sets `refused`.
    bool Finish(bool complete);
    // Gives the download up: nothing more is written and the transfer's file,
    // if the worker still had it, is deleted.
    void Abandon();
    bool Abandoned();
    void MarkAlive();

    const std::string url, destination;
    // The file the transfer is written to; empty until OpenFile.
    std::string partial;
    const DownloadLimits limits;
    // Set by the worker as its last act.
    unique_kernel_handle workerDone;
    // Set by the watch once the download is over for the caller.
    unique_kernel_handle over;
    // Tick of the last sign of life from the network.
    std::atomic<unsigned long> lastSign;
    // The worker is showing a message: the user, not the server, is awaited.
    std::atomic<int> inMessage{0};
    // Set by the worker when it refused the body (too large, another digest).
    std::atomic<bool> refused{false};
    // Set by Finish(true) once the destination holds the body.
    std::atomic<bool> arrived{false};

private:
    std::mutex lock_;
    unique_file_handle file_;
    bool abandoned_ = false;
    // The digest of what was written so far.
    Sha256Sum sum_;
};

}  // namespace qx

namespace qx {

// Hands a progress text to the current target, if any.
void SendDownloadProgress(const std::string& report);

}  // namespace qx
