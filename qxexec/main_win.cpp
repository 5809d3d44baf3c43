// qxexec: the maintenance program of installed products. "/R <code>"
// removes a product with a confirmation, a progress window and a summary;
// "/S <code>" removes it without any window and says by its exit code how
// it went; "/M <code>" offers to run the product's setup again or to remove
// it. See notes/qxexec.md.
#include <windows.h>

#include "qxexec/command_line.h"
#include "qxexec/removal_win.h"
#include "setup/base/system_library.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    qx::RestrictLibrarySearchToSystem();
    // No "insert a disk" or "cannot find a DLL" boxes from the file system
    // in a silent removal.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    return qx::RunMaintenance(qx::ArgumentsOf(GetCommandLineA()));
}
