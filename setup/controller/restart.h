// Restarting the computer after Finish. NT-family systems refuse the restart
// unless the process has first enabled the shutdown privilege in its token,
// which is never enabled by default; the two calls go through a seam so a
// test can see them made in order without restarting anything.
#pragma once
#include <windows.h>

#include <string>

namespace qx {

// SE_SHUTDOWN_NAME, spelt out so callers built for wide texts get it too.
constexpr const char* kShutdownPrivilege = "SeShutdownPrivilege";

class RestartSystem {
public:
    virtual ~RestartSystem() = default;
    // Enables the named privilege in the process's token; false when the
    // system refuses (or has no tokens, as the Windows 9x family).
    virtual bool EnablePrivilege(const char* name) = 0;
    // The system's exit-windows call.
    virtual bool RequestExit(UINT flags) = 0;
};

// The system's own calls.
RestartSystem& SystemRestart();

// Enables the named privilege in this process's token (the real call).
bool EnableProcessPrivilege(const char* name);

// Asks for the shutdown privilege, then a forced reboot. The reboot is tried
// even when the privilege cannot be enabled: systems without tokens need
// none. True when the system accepted the request.
bool RestartComputer(RestartSystem& system);

// The restart question after Finish (the yes/no question box with the
// message); on yes, the restart, and when that fails the failure message.
void AskToRestart(HWND owner, const std::string& message, RestartSystem& system);

}  // namespace qx
