// The maintenance program's version, in its version resource. Every package
// places its qxexec.exe in the Windows folder, where one copy serves all
// products; setup keeps the copy there when it is newer than the package's,
// so raise this with every change of the program.
#pragma once

#define QXEXEC_VERSION_NUMBERS 1, 1, 0, 0
#define QXEXEC_VERSION_TEXT "1.1.0.0"
