// The application object: starts the process-wide services, creates the main
// frame and runs the message loop until the frame posts its quit.
#pragma once
#include "setup/controller/main_frame.h"
#include "setup/controller/setup_command_line.h"

#include <memory>

namespace qx {

class CQuendrixSetupApp {
public:
    CQuendrixSetupApp(HINSTANCE instance, const SetupCommandLine& command)
        : m_Instance(instance), m_CommandLine(command) {}
    bool InitInstance();
    // The exit code when InitInstance has refused to go on.
    int EarlyExitCode() const { return m_EarlyExitCode; }
    int Run();
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

private:
    // The switches shown for /? or a command line setup does not take; ends refused.
    bool RefuseCommandLine();
    HINSTANCE m_Instance;
    SetupCommandLine m_CommandLine;
    int m_EarlyExitCode = 3;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

// The running application's frame (null before it exists), as other parts reach it.
CMainFrame* TheMainFrame();

}  // namespace qx
