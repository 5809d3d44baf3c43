// One run of setup.exe in a package folder with a trace monitor listening.
#pragma once
#include "tools/trace_monitor/trace_monitor.h"
#include "tools/ui_driver/ui_driver.h"

#include <set>
#include <string>
#include <vector>

namespace qx::e2e {

class SetupRun {
public:
    // The sink, if any, sees each trace line on the monitor's thread while
    // setup waits for its delivery (see TraceMonitor::Start).
    // `arguments` follow the program's name on setup's command line; setup
    // starts in its own folder unless `workingFolder` names another.
    explicit SetupRun(const std::string& packageFolder, TraceMonitor::LineSink sink = nullptr,
                      const std::string& arguments = "", const std::string& workingFolder = std::string());
    ~SetupRun();
    bool Started() const { return started_; }
    ui::Process& Process() { return process_; }
    TraceMonitor& Monitor() { return monitor_; }
    // Work folders (%TEMP%\qx*) that appeared since the run began.
    std::vector<std::string> NewWorkFolders() const;

private:
    TraceMonitor monitor_;
    ui::Process process_;
    std::set<std::string> foldersBefore_;
    bool started_ = false;
};

std::set<std::string> WorkFolders();

}  // namespace qx::e2e
