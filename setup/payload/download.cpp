// The caller's side of a download: the worker, the watch that bounds it, and
// the process-wide request that the end of the process can give up.
#include "setup/payload/download.h"

#include "setup/controller/globals.h"
#include "setup/payload/download_job.h"
#include "setup/payload/wait_pumping.h"

#include <thread>

namespace qx {

namespace {

constexpr DWORD kWatchTickMs = 100;

std::mutex g_TargetLock;
DownloadProgressTarget g_Target;

// One download at a time; the end of the process reaches it here.
std::mutex g_ActiveLock;
std::shared_ptr<DownloadJob> g_Active;

void SetActive(const std::shared_ptr<DownloadJob>& job) {
    std::lock_guard<std::mutex> guard(g_ActiveLock);
    g_Active = job;
}

// Runs beside the worker until it ends. WinINet's own timeouts do not bound
// a blocked read everywhere (Wine ignores the receive timeout), and closing
// the request from another thread does not wake it, so the watch gives the
// worker up instead: on a confirmed cancel at once, and after stallMs without
// a sign of life from the server.
void Watch(DownloadJob& job) {
    for (;;) {
        if (WaitForSingleObject(job.workerDone.get(), kWatchTickMs) == WAIT_OBJECT_0) break;
        if (job.inMessage) {
            job.MarkAlive();
            continue;
        }
        if (g_CancelRequested == 1) {
            job.Abandon();
            break;
        }
        if (GetTickCount() - job.lastSign.load() > job.limits.stallMs) {
            job.Abandon();
            break;
        }
    }
    SetEvent(job.over.get());
}

}  // namespace

void SetDownloadProgressTarget(DownloadProgressTarget target) {
    std::lock_guard<std::mutex> guard(g_TargetLock);
    g_Target = std::move(target);
}

void SendDownloadProgress(const std::string& report) {
    DownloadProgressTarget target;
    {
        std::lock_guard<std::mutex> guard(g_TargetLock);
        target = g_Target;
    }
    if (target) target(report);
}

DownloadJob::DownloadJob(const std::string& u, const std::string& d, const DownloadLimits& l)
    : url(u), destination(d), limits(l), workerDone(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
      over(CreateEventA(nullptr, TRUE, FALSE, nullptr)), lastSign(GetTickCount()) {}

bool DownloadJob::OpenFile() {
    std::lock_guard<std::mutex> guard(lock_);
    if (abandoned_) return false;
    // A unique name beside the destination, so the final move stays on one
    // volume and a failed download never damages a file already there.
    const std::size_t slash = destination.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? "." : destination.substr(0, slash + 1);
    char name[MAX_PATH];
    if (!GetTempFileNameA(folder.c_str(), "qxd", 0, name)) return false;
    partial = name;
    // Others may read the file while it grows; nobody else may write it.
    file_.reset(CreateFileA(partial.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file_) DeleteFileA(partial.c_str());
    return static_cast<bool>(file_);
}

bool DownloadJob::Write(const char* bytes, unsigned long count) {
    std::lock_guard<std::mutex> guard(lock_);
    if (abandoned_ || !file_) return false;
    DWORD written = 0;
    if (!WriteFile(file_.get(), bytes, count, &written, nullptr) || written != count) return false;
    sum_.Add(bytes, count);
    return true;
}

bool DownloadJob::Finish(bool complete) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!file_) return false;
    const bool flushed = !complete || FlushFileBuffers(file_.get());
    file_.reset();
    // The digest is of the bytes as they were written; the file is closed and
    // nobody else may write it meanwhile, so what is moved is what was checked.
    const bool expected = limits.sha256.empty() || sum_.Digest() == limits.sha256;
    if (complete && flushed && !expected) refused = true;
    if (complete && flushed && expected &&
        MoveFileExA(partial.c_str(), destination.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        arrived = true;
        return true;
    }
    DeleteFileA(partial.c_str());
    return false;
}

void DownloadJob::Abandon() {
    std::lock_guard<std::mutex> guard(lock_);
    abandoned_ = true;
    if (!file_) return;  // the worker has finished with the file
    file_.reset();
    DeleteFileA(partial.c_str());
}

bool DownloadJob::Abandoned() {
    std::lock_guard<std::mutex> guard(lock_);
    return abandoned_;
}

void DownloadJob::MarkAlive() { lastSign = GetTickCount(); }

DownloadOutcome CDownload::Download(const std::string& url, const std::string& destination) {
    return Download(url, destination, DownloadLimits());
}

DownloadOutcome CDownload::Download(const std::string& url, const std::string& destination,
                                    const DownloadLimits& limits) {
    auto job = std::make_shared<DownloadJob>(url, destination, limits);
    if (!job->workerDone || !job->over) return DownloadOutcome::kFailed;
    // A confirmed cancel always ends setup, so one that came before this
    // download stands: nothing is fetched. (Clearing it here, as the original
    // downloader's worker did, could swallow the page's cancel between the
    // file walk's check and this call, and the run would go on while the
    // user waits for it to stop.)
    if (g_CancelRequested == 1) return DownloadOutcome::kCancelled;
    SetActive(job);
    // The worker holds its own share of the job: once given up it may go on
    // blocking in the network after this call has returned.
    std::thread([job] {
        {
            CDownload worker(*job);
            worker.Run();
        }
        SetEvent(job->workerDone.get());
    }).detach();
    std::thread watch([job] { Watch(*job); });
    WaitPumpingMessages(job->over.get());
    watch.join();
    SetActive(nullptr);
    if (job->arrived) return DownloadOutcome::kArrived;
    if (g_CancelRequested == 1) return DownloadOutcome::kCancelled;
    return job->refused ? DownloadOutcome::kRefused : DownloadOutcome::kFailed;
}

void CDownload::AbandonForExit() {
    std::shared_ptr<DownloadJob> job;
    {
        std::lock_guard<std::mutex> guard(g_ActiveLock);
        job = g_Active;
    }
    if (job) job->Abandon();
}

}  // namespace qx
