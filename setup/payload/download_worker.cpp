// The download worker: one GET over WinINet, the status check, and the body
// written piece by piece with a progress report about once a second.
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/controller/globals.h"
#include "setup/payload/download.h"
#include "setup/payload/download_address.h"
#include "setup/payload/download_job.h"
#include "setup/payload/wininet_api.h"
#include "setup/dialogs/setup_message.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace qx {

namespace {

constexpr const char* kUserAgent = "setup";
constexpr DWORD kRequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                                INTERNET_FLAG_PRAGMA_NOCACHE;  // 0x84400100
constexpr DWORD kPiece = 1024;
constexpr DWORD kDiscardPiece = 50;

bool Cancelled() { return g_CancelRequested == 1; }

// A header as a decimal number; false when it is missing or not a number.
bool QueryNumber(const WinInetApi& api, HINTERNET request, DWORD what, std::uint64_t& value) {
    char text[32] = "";
    DWORD size = sizeof text - 1;
    if (!api.queryInfo(request, what, text, &size, nullptr)) return false;
    text[size < sizeof text ? size : sizeof text - 1] = '\0';
    value = 0;
    const char* c = text;
    if (*c < '0' || *c > '9') return false;
    for (; *c >= '0' && *c <= '9'; ++c) {
        if (value > (UINT64_MAX - 9) / 10) return false;  // no real length is this long
        value = value * 10 + static_cast<unsigned>(*c - '0');
    }
    return true;
}

}  // namespace

CDownload::CDownload(DownloadJob& job) : job_(job) {}

CDownload::~CDownload() = default;

const std::string& CDownload::StatusText() const {
    static const std::string none;
    return meter_ ? meter_->StatusText() : none;
}

const std::string& CDownload::SpeedText() const {
    static const std::string none;
    return meter_ ? meter_->SpeedText() : none;
}

void CDownload::Run() {
    const DownloadAddress address = SplitDownloadAddress(job_.url);
    if (!job_.OpenFile()) return;
    const WinInetApi* api = GetWinInetApi();
    if (!api) return Stop();
    InternetHandle session(api, api->open(kUserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session || Cancelled()) return Stop();
    job_.MarkAlive();
    InternetHandle connection(api, api->connect(session.Get(), address.server.c_str(), address.port, nullptr,
                                                nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return Stop();
    const char* accept[] = {"*/*", nullptr};
    InternetHandle request(api, api->openRequest(connection.Get(), "GET", address.object.c_str(), nullptr,
                                                 nullptr, accept, kRequestFlags, 0));
    if (!request) return Stop();
    const BOOL sent = api->sendRequest(request.Get(), nullptr, 0, nullptr, 0);
    job_.MarkAlive();
    if (!sent || job_.Abandoned()) return Stop();
    Receive(request.Get());
}

void CDownload::Receive(void* handle) {
    const WinInetApi& api = *GetWinInetApi();
    HINTERNET request = static_cast<HINTERNET>(handle);
    std::uint64_t status = 0;
    // No status at all (Wine reports 0 when the server closed without a
    // word) is a request that failed, not a status to show the user.
    if (!QueryNumber(api, request, HTTP_QUERY_STATUS_CODE, status) || status == 0) return Stop();
    if (status == 401 || status == 407) {
        // The body of a refusal is read and dropped. No credentials are ever
        // sent, so this is a failure like any other status and says so.
        char piece[kDiscardPiece];
        DWORD got = 0;
        while (api.readFile(request, piece, kDiscardPiece, &got) && got > 0) job_.MarkAlive();
    }
    if (status != 200 && status != 206) {
        ShowStatusFailure(static_cast<unsigned long>(status));
        return Stop();
    }
    std::uint64_t total = 0;
    if (!QueryNumber(api, request, HTTP_QUERY_CONTENT_LENGTH, total)) total = 0;
    if (total > job_.limits.maxBytes)
        return Refuse("announces " + std::to_string(total) + " bytes, more than the " +
                      std::to_string(job_.limits.maxBytes) + " a download may have");
    meter_.emplace(total, GetTickCount());
    char piece[kPiece];
    for (;;) {
        // A body longer than announced is cut where the length said it ends.
        DWORD want = kPiece;
        if (total > 0 && total - received_ < want) want = static_cast<DWORD>(total - received_);
        DWORD got = 0;
        const BOOL read = want == 0 ? TRUE : api.readFile(request, piece, want, &got);
        job_.MarkAlive();
        if (job_.Abandoned()) return;
        // Without an announced length the body is bounded as it grows, before
        // the bytes beyond the bound reach the disk.
        if (got > job_.limits.maxBytes - received_)
            return Refuse("sends more than the " + std::to_string(job_.limits.maxBytes) +
                          " bytes a download may have");
        // A failed read, or a write that failed (a full disk, say), ends it.
        if (!read || (got > 0 && !Cancelled() && !job_.Write(piece, got))) return Stop();
        received_ += got;
        if (Cancelled()) return Stop();
        // The end of the body: whole when it is as long as announced (or no
        // length was announced); only then does it replace the destination.
        if (got == 0) {
            const bool whole = total == 0 || received_ == total;
            if (!job_.Finish(whole) && job_.refused)
                RunLog("failure: download: " + job_.url + ": the file is not the one the file list names (its SHA-256 differs)");
            return;
        }
        Report();
    }
}

void CDownload::Report() {
    if (meter_->Add(received_, GetTickCount()) && !job_.Abandoned() && !Cancelled())
        SendDownloadProgress(meter_->Report());
}

void CDownload::ShowStatusFailure(unsigned long status) {
    if (job_.Abandoned()) return;
    char text[256];
    std::snprintf(text, sizeof text,
                  "Failed to retrieve a HTTP 200 status, Status Code:%lu\r\nTry later or download using your "
                  "browser and add this file to Quendrix Folder.",
                  status);
    RunLog(std::string("failure: download: ") + text);
    if (SilentRun()) return;
    job_.inMessage = 1;
    SetupMessageBox(nullptr, text, MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST);
    job_.inMessage = 0;
}

// The end of a download that did not come whole: the transfer's file goes,
// the destination stays as it was.
void CDownload::Stop() { job_.Finish(false); }

// A body the limits do not allow: it fails the file, where a failed transfer
// is only missing.
void CDownload::Refuse(const std::string& why) {
    RunLog("failure: download: " + job_.url + " " + why);
    job_.refused = true;
    Stop();
}

}  // namespace qx
