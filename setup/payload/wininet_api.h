// The Internet functions the downloader uses, taken from the system's
// wininet.dll when first needed rather than imported: the library is not one
// the system always maps from its own folder (see system_library.h).
#pragma once
#include <windows.h>
#include <wininet.h>

namespace qx {

struct WinInetApi {
    decltype(&InternetOpenA) open = nullptr;
    decltype(&InternetConnectA) connect = nullptr;
    decltype(&HttpOpenRequestA) openRequest = nullptr;
    decltype(&HttpSendRequestA) sendRequest = nullptr;
    decltype(&HttpQueryInfoA) queryInfo = nullptr;
    decltype(&InternetReadFile) readFile = nullptr;
    decltype(&InternetSetOptionA) setOption = nullptr;
    decltype(&InternetCloseHandle) closeHandle = nullptr;
};

// The functions, loaded once; null when the library or one of them is missing.
const WinInetApi* GetWinInetApi();

// An Internet handle closed with the loaded library's function.
class InternetHandle {
public:
    InternetHandle() = default;
    InternetHandle(const WinInetApi* api, HINTERNET handle) : api_(api), handle_(handle) {}
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
    ~InternetHandle() { Reset(); }
    HINTERNET Get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    void Reset() {
        if (handle_ && api_) api_->closeHandle(handle_);
        handle_ = nullptr;
    }

private:
    const WinInetApi* api_ = nullptr;
    HINTERNET handle_ = nullptr;
};

}  // namespace qx
