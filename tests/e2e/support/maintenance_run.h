// The maintenance program as a product's entry in the list of installed
// programs starts it: the copy the installation placed in the Windows
// folder. "/R" is driven through its windows as a user would answer them;
// "/S" is watched for any window of its process while it runs.
#pragma once
#include "tools/ui_driver/ui_driver.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace qx::e2e {

// <WindowsFolder>\qxexec.exe
std::string InstalledMaintenanceProgram();
// Copies this build's maintenance program there, as an earlier installation
// of any product would have; false when it cannot.
bool PlaceMaintenanceProgram();

// The top-level windows of one process, looked for every few milliseconds on
// a thread of its own from construction until Stop. A window that shows for
// less than that may be missed; the removal's windows stay far longer.
class WindowWatch {
public:
    explicit WindowWatch(DWORD processId);
    ~WindowWatch();
    void Stop();
    // "<class>" of every visible window seen, and of every window seen at all.
    std::set<std::string> Visible() const;
    std::set<std::string> Any() const;

private:
    DWORD processId_;
    std::atomic<int> stop_{0};
    mutable std::mutex mutex_;
    std::set<std::string> visible_, any_;
    std::thread thread_;
};

struct RemovalOutcome {
    std::optional<DWORD> exitCode;
    std::string failure;  // empty unless a window did not come as expected
    std::string confirmCaption, confirmText;
    bool sawProgress = false;
    std::string summaryCaption, headline, list;
    bool listVisible = false;
    std::set<std::string> windowClasses;  // every visible window class the run showed
};

// `qxexec /R <code>`: Yes in the confirmation, then OK in the summary; every
// window is pictured into the artifacts folder `shots` (confirm, progress
// when it stays long enough to be caught, summary).
RemovalOutcome RemoveThroughWindows(const std::string& code, const std::string& shots);

struct SilentOutcome {
    std::optional<DWORD> exitCode;
    std::set<std::string> visibleWindows, anyWindows;
};
// `qxexec /S <code>` and the arguments given, watched until it ends (two
// minutes at most).
SilentOutcome RemoveSilently(const std::string& code, const std::string& moreArguments = "");

}  // namespace qx::e2e
