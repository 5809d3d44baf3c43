// NTSERVICE: services through the system's service control manager. A
// service is logged as NTSERVICE once it is created; an automatic one is
// then started. A failed creation or start asks the user what to do.
#include "setup/base/file_system.h"
#include "setup/base/log_line.h"
#include "setup/base/profile_reader.h"
#include "setup/base/run_log.h"
#include "setup/controller/silent_answers.h"
#include "setup/base/table_limits.h"
#include "setup/base/unique_handle.h"
#include "setup/controller/globals.h"
#include "setup/dialogs/error_setup.h"
#include "setup/dialogs/trace.h"
#include "setup/engine/qx_engine.h"
#include "setup/engine/section_list.h"
#include "setup/engine/service_rules.h"

namespace qx {

namespace {

struct service_handle_traits {
    using pointer = SC_HANDLE;
    static pointer invalid() noexcept { return nullptr; }
    static void close(pointer h) noexcept { CloseServiceHandle(h); }
};
using unique_service = unique_handle<service_handle_traits>;

// Modal on the worker thread, without an owner (see file_copy.cpp). A silent
// run cannot ask: the service is left out and the run ends failed.
int AskAboutService(const std::string& question, const std::string& failure) {
    RunLog("failure: " + failure);
    if (SilentRun()) {
        RunLog("service left out, the installation goes on and ends failed");
        RecordExitReason(kExitFailed);
        return kIgnore;
    }
    CErrorSetup box;
    box.m_Message = question;
    // A box that could not be shown is no answer to stop the installation.
    if (box.DoModal(nullptr) == -1) return kIgnore;
    return box.m_Result;
}

// Starts the service and waits while it reports that it is starting, as
// long as it asks (30 seconds at most): true once it runs.
bool StartAndWait(SC_HANDLE service) {
    if (!StartServiceA(service, 0, nullptr)) return GetLastError() == ERROR_SERVICE_ALREADY_RUNNING;
    const DWORD began = GetTickCount();
    for (;;) {
        SERVICE_STATUS_PROCESS status = {};
        DWORD needed = 0;
        if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status), sizeof status,
                                  &needed))
            return false;
        if (status.dwCurrentState == SERVICE_RUNNING) return true;
        if (status.dwCurrentState == SERVICE_STOPPED) return false;
        // Still starting after the manager's own limit: it is on its way.
        if (GetTickCount() - began > 30000) return true;
        Sleep(100);
    }
}

struct ServiceTexts {
    std::string name, displayName, type, start, errorControl, program;
};

}  // namespace

int CQXEngine::InstallServices() {
    ProfileReader script(g_ScriptPath);
    const int total = SectionTotal(script, "NTSERVICE", kMaxServices);
    if (total == 0) return 1;
    SetStatus(kStatusService);
    for (int i = 0; i < total; ++i) {
        SectionEntry entry(script, "NTSERVICE", i);
        ServiceTexts s;
        s.name = entry.Get("A");
        s.displayName = entry.Get("B");
        s.type = entry.Get("C");
        s.start = entry.Get("D");
        s.errorControl = entry.Get("E");
        s.program = entry.Get("F");
        if (entry.TooLong()) {
            Trace("NTSERVICE " + std::to_string(i) + " left out: " + entry.TooLongKey() + " is too long");
            continue;
        }
        if (!SystemHasServices(m_OsName)) continue;
        const std::uint32_t type = ServiceTypeFromName(s.type);
        const std::uint32_t start = ServiceStartFromName(s.start);
        const std::uint32_t errorControl = ServiceErrorControlFromName(s.errorControl);
        const std::string program = ServiceCommandLine(ExpandPath(s.program), qx::FileExists);
        if (HoldsControlCharacter(s.name) || HoldsControlCharacter(s.displayName) || HoldsControlCharacter(program)) {
            Trace("NTSERVICE " + std::to_string(i) + " left out: a text holds a control character");
            continue;
        }

        unique_service service;
        for (;;) {
            unique_service manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
            if (!manager) {
                // Without the rights to install services nothing is asked.
                Trace("no service manager for " + s.name);
                RunLog("service " + s.name + " left out: the service manager cannot be opened: " +
                       SystemErrorText(GetLastError()));
                break;
            }
            service.reset(CreateServiceA(manager.get(), s.name.c_str(), s.displayName.c_str(), SERVICE_ALL_ACCESS,
                                         type, start, errorControl, program.c_str(), nullptr, nullptr, nullptr,
                                         nullptr, nullptr));
            if (service) break;
            const DWORD error = GetLastError();
            Trace("service not created: " + s.name + " (" + std::to_string(error) + ")");
            const int answer = AskAboutService(ServiceInstallQuestion(s.displayName),
                                               "service " + s.name + " not created: " + SystemErrorText(error));
            if (answer == kRetry) continue;
            if (answer == kCancel) {
                // The installation stops here: no further service, no
                // entry in the list of programs (the original went on
                // with the next service and registered the product after
                // its work folder was gone).
                RemoveTemporaryFiles();
                CutRunShort(kExitCancelled);
                return 0;
            }
            break;
        }
        if (!service) continue;
        WriteLog("NTSERVICE", s.name);
        RunLog("service " + s.name + " created: " + program);
        // An automatic service runs from now on, not from the next restart.
        if (!StartsAfterInstall(start)) continue;
        while (!StartAndWait(service.get())) {
            const DWORD error = GetLastError();
            Trace("service not started: " + s.name);
            const int answer = AskAboutService(ServiceStartQuestion(s.displayName),
                                               "service " + s.name + " not started: " + SystemErrorText(error));
            if (answer == kRetry) continue;
            if (answer == kCancel) {
                RemoveTemporaryFiles();
                CutRunShort(kExitCancelled);
                return 0;
            }
            break;
        }
    }
    return 1;
}

}  // namespace qx
