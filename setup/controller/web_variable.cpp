/*
 * Fetches a web page over plain HTTP for a script variable and turns its body into the variable's
 * value, with WinINet calls taken from a table built on first use. FetchWebText makes the session,
 * connection and request handles, reads the body chunk by chunk within the given limits, and
 * passes it with the announced length to WebVariableValue. FetchWebTextResponsive runs that same
 * fetch on a detached worker thread. Meanwhile the calling thread waits on an event and keeps
 * dispatching its messages until the worker finishes or the total time runs out.
 */
#include "setup/controller/web_variable.h"

#include "setup/base/system_library.h"
#include "setup/base/unique_handle.h"
#include "setup/controller/variable_rules.h"

#include <wininet.h>

#include <atomic>
#include <memory>
#include <thread>

namespace qx {

namespace {

// WinINet is no known system library, so it is loaded from the system folder
// when a web variable first needs it (never found beside setup.exe).
struct WinInet {
    decltype(&InternetOpenA) open = SystemProc<decltype(&InternetOpenA)>("wininet.dll", "InternetOpenA");
    decltype(&InternetSetOptionA) setOption =
        SystemProc<decltype(&InternetSetOptionA)>("wininet.dll", "InternetSetOptionA");
    decltype(&InternetConnectA) connect = SystemProc<decltype(&InternetConnectA)>("wininet.dll", "InternetConnectA");
    decltype(&HttpOpenRequestA) openRequest =
        SystemProc<decltype(&HttpOpenRequestA)>("wininet.dll", "HttpOpenRequestA");
    decltype(&HttpSendRequestA) sendRequest =
        SystemProc<decltype(&HttpSendRequestA)>("wininet.dll", "HttpSendRequestA");
    decltype(&HttpQueryInfoA) queryInfo = SystemProc<decltype(&HttpQueryInfoA)>("wininet.dll", "HttpQueryInfoA");
    decltype(&InternetReadFileExA) readFileEx =
        SystemProc<decltype(&InternetReadFileExA)>("wininet.dll", "InternetReadFileExA");
    decltype(&InternetReadFile) readFile = SystemProc<decltype(&InternetReadFile)>("wininet.dll", "InternetReadFile");
    decltype(&InternetCloseHandle) closeHandle =
        SystemProc<decltype(&InternetCloseHandle)>("wininet.dll", "InternetCloseHandle");
    // FetchWebText checks this before it makes any handle, so the handle traits below call
    // closeHandle only when every entry was found.
    bool Complete() const {
        return open && setOption && connect && openRequest && sendRequest && queryInfo && readFileEx && readFile &&
               closeHandle;
    }
};

// A function-local static, so the table is built once on first use, even when the worker thread
// and the caller reach it together.
const WinInet& Inet() {
    static const WinInet calls;
    return calls;
}

struct internet_traits {
    using pointer = HINTERNET;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { Inet().closeHandle(h); }
};
using unique_internet = unique_handle<internet_traits>;

constexpr DWORD kReadNoWait = 8;  // IRF_NO_WAIT
constexpr DWORD kChunk = 1024;

// Asks for the header as a number and gives -1 when the reply lacks it or it cannot be read as
// one; the callers take -1 as no length.
long long QueryNumber(HINTERNET request, DWORD what) {
    DWORD value = 0, size = sizeof value;
    if (!Inet().queryInfo(request, what | HTTP_QUERY_FLAG_NUMBER, &value, &size, nullptr)) return -1;
    return value;
}

// One chunk: first without waiting for the network; when nothing is buffered
// yet, a waiting read tells a pause from the end of the body.
bool ReadChunk(HINTERNET request, char* chunk, DWORD& got) {
    INTERNET_BUFFERSA buffers = {};
    buffers.dwStructSize = sizeof buffers;
    buffers.lpvBuffer = chunk;
    buffers.dwBufferLength = kChunk;
    // A read that succeeds with nothing, or that fails with ERROR_IO_PENDING, goes on to the
    // waiting read; any other failure ends the fetch.
    if (Inet().readFileEx(request, &buffers, kReadNoWait, 0)) {
        got = buffers.dwBufferLength;
        if (got > 0) return true;
    } else if (GetLastError() != ERROR_IO_PENDING) {
        return false;
    }
    // The waiting read comes back with got still 0 only at the end of the body, and the caller's
    // loop stops on that.
    got = 0;
    return Inet().readFile(request, chunk, kChunk, &got) != FALSE;
}

}  // namespace

std::string FetchWebText(const std::string& address, const WebFetchLimits& limits) {
    const WebAddress web = SplitWebAddress(address);
    // Without a host, or with any WinINet call missing, nothing is tried, and the result is empty
    // as for every other failure.
    if (web.host.empty() || !Inet().Complete()) return std::string();
    const WinInet& inet = Inet();
    unique_internet session(inet.open("setup", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session) return std::string();
    DWORD connect = limits.connectMs, send = limits.sendMs, receive = limits.receiveMs;
    // The timeouts are set on the session before the connection and request are made from it.
    inet.setOption(session.get(), INTERNET_OPTION_CONNECT_TIMEOUT, &connect, sizeof connect);
    inet.setOption(session.get(), INTERNET_OPTION_SEND_TIMEOUT, &send, sizeof send);
    inet.setOption(session.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, &receive, sizeof receive);
    // Port 80 only; session, connection and request are declared in that order, so they close in
    // reverse.
    unique_internet connection(inet.connect(session.get(), web.host.c_str(), 80, nullptr, nullptr,
                                                INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection) return std::string();
    const char* accept[] = {"text/*", nullptr};
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION |
                        INTERNET_FLAG_PRAGMA_NOCACHE;
    unique_internet request(
        inet.openRequest(connection.get(), "GET", web.path.c_str(), nullptr, nullptr, accept, flags, 0));
    if (!request) return std::string();
    if (!inet.sendRequest(request.get(), nullptr, 0, nullptr, 0)) return std::string();
    QueryNumber(request.get(), HTTP_QUERY_STATUS_CODE);  // asked, as the page text is taken whatever it is
    const long long length = QueryNumber(request.get(), HTTP_QUERY_CONTENT_LENGTH);

    std::string body;
    char chunk[kChunk];
    // Stops at the end of the body, once maxBytes is reached (it may be passed by up to one
    // chunk), or at the announced length: with a length of 12, a first 12-byte chunk ends it. A
    // failed read drops what was already read.
    for (;;) {
        DWORD got = 0;
        if (!ReadChunk(request.get(), chunk, got)) return std::string();
        if (got == 0) break;
        body.append(chunk, got);
        if (body.size() >= limits.maxBytes) break;
        if (length >= 0 && body.size() >= static_cast<unsigned long long>(length)) break;
    }
    return WebVariableValue(body, length);
}

std::string FetchWebTextResponsive(const std::string& address, const WebFetchLimits& limits) {
    struct Job {
        unique_kernel_handle done{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
        std::string result;
    };
    // Shared so the job outlives this call: after a give-up, the detached worker still writes its
    // result and sets the event on an object it co-owns.
    auto job = std::make_shared<Job>();
    // With no event to wait on, the fetch runs here and blocks this thread.
    if (!job->done) return FetchWebText(address, limits);
    std::thread([job, address, limits] {
        job->result = FetchWebText(address, limits);
        SetEvent(job->done.get());
    }).detach();

    const DWORD start = GetTickCount();
    for (;;) {
        // Unsigned subtraction keeps the elapsed time right across a wrap of the tick count, and
        // the wait is recomputed on each turn, so message traffic never stretches the total.
        const DWORD elapsed = GetTickCount() - start;
        if (elapsed >= limits.totalMs) return std::string();
        HANDLE wait = job->done.get();
        // Wakes for the event or for new input; any other return goes round the loop, where the
        // elapsed check ends a timed-out wait.
        const DWORD r = MsgWaitForMultipleObjects(1, &wait, FALSE, limits.totalMs - elapsed, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) return job->result;  // the event orders the worker's write before this read
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit message is posted again so that the caller's own loop still sees it
                // after this returns empty.
                PostQuitMessage(static_cast<int>(msg.wParam));
                return std::string();
            }
            // The start sequence is not finished: a timer must not move on to
            // a page before the variables have their values.
            if (msg.message == WM_TIMER) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

}  // namespace qx
