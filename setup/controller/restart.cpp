/*
 * Restarts the computer through the RestartSystem seam. SystemRestart hands out one function-local
 * RealRestart, which forwards to EnableProcessPrivilege and ExitWindowsEx. RestartComputer asks
 * for the shutdown privilege before it requests a forced reboot. AskToRestart shows the yes/no
 * box, restarts only on IDOK, and shows a message when the system refuses the request.
 */
#include "setup/controller/restart.h"

#include "setup/dialogs/cancel_setup.h"

namespace qx {

namespace {

class RealRestart : public RestartSystem {
public:
    bool EnablePrivilege(const char* name) override { return EnableProcessPrivilege(name); }
    bool RequestExit(UINT flags) override { return ExitWindowsEx(flags, 0) != FALSE; }
};

}  // namespace

RestartSystem& SystemRestart() {
    static RealRestart real;
    return real;
}

bool EnableProcessPrivilege(const char* name) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES privileges = {};
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    SetLastError(ERROR_SUCCESS);  // not every system clears it on success
    bool ok = LookupPrivilegeValueA(nullptr, name, &privileges.Privileges[0].Luid) != FALSE &&
              AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) != FALSE &&
              GetLastError() == ERROR_SUCCESS;  // ERROR_NOT_ALL_ASSIGNED: the user does not hold it
    // The token is closed whether the lookup or the adjustment succeeded or failed; a failed open
    // returns before there is a token to close.
    CloseHandle(token);
    return ok;
}

bool RestartComputer(RestartSystem& system) {
    system.EnablePrivilege(kShutdownPrivilege);
    return system.RequestExit(EWX_REBOOT | EWX_FORCE);
}

void AskToRestart(HWND owner, const std::string& message, RestartSystem& system) {
    CCancelSetup question;
    question.m_Mode = kYesNoQuestion;
    question.m_Message = message;
    if (question.DoModal(owner) == IDOK && !RestartComputer(system))
        MessageBoxA(owner, "Can't restart! Please restart manually your computer!", "", MB_OK);
}

}  // namespace qx
