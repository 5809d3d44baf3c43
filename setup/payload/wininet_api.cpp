/*
 * Loads the eight wininet.dll functions the downloader needs into one static table on first use,
 * and gives out a pointer to that table, or null if any of them could not be found.
 */
#include "setup/payload/wininet_api.h"

#include "setup/base/system_library.h"

namespace qx {

namespace {

constexpr const char* kLibrary = "wininet.dll";

template <class Function>
bool Load(Function& slot, const char* name) {
    // Stores whatever SystemProc returns, null included, and reports whether the function was
    // found.
    slot = SystemProc<Function>(kLibrary, name);
    return slot != nullptr;
}

}  // namespace

const WinInetApi* GetWinInetApi() {
    // The lambda runs once, and a failure is remembered too, so later calls never retry the load.
    static const WinInetApi* const api = []() -> const WinInetApi* {
        static WinInetApi table;
        // The && chain stops at the first missing function and leaves the later slots null, but
        // then the whole table is withheld.
        const bool all = Load(table.open, "InternetOpenA") && Load(table.connect, "InternetConnectA") &&
                         Load(table.openRequest, "HttpOpenRequestA") && Load(table.sendRequest, "HttpSendRequestA") &&
                         Load(table.queryInfo, "HttpQueryInfoA") && Load(table.readFile, "InternetReadFile") &&
                         Load(table.setOption, "InternetSetOptionA") &&
                         Load(table.closeHandle, "InternetCloseHandle");
        return all ? &table : nullptr;
    }();
    return api;
}

}  // namespace qx
