#include "setup/base/system_library.h"
#include "setup/controller/setup_app.h"
#include "setup/controller/setup_command_line.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // Before anything can load a library: setup runs from folders such as a
    // downloads folder, where a planted DLL must never be picked up.
    qx::RestrictLibrarySearchToSystem();
    qx::CQuendrixSetupApp app(instance, qx::ParseSetupCommandLine(qx::ArgumentsAfterProgram(GetCommandLineA())));
    if (!app.InitInstance()) return app.EarlyExitCode();
    return app.Run();
}
