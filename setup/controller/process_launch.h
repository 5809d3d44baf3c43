// Starting programs: the package's own, with the shell or as a process that
// the controller waits for, and the system's tools. Every program is started
// by its full path as the application name with a quoted command line, and
// the shell is given only full paths and web addresses: a name without its
// folder would be looked for beside setup.exe and in the current folder
// first (command_line_rules.h).
#pragma once
#include <string>

namespace qx {

// A tool of the system folder ("regsvr32.exe") or of the Windows folder
// ("explorer.exe") by its full path; empty when the folder is unknown.
std::string SystemProgram(const std::string& name);
std::string WindowsProgram(const std::string& name);

// Creates the process with the program as application name (a full path of
// at most 255 characters) and CommandLineFor(program, parameters) as its
// command line, detached at normal priority, and waits until it ends. False
// when it could not be started or was refused (traced).
bool StartProgramAndWait(const std::string& program, const std::string& parameters);

// The same without waiting; `show` is the first window's show state. False
// when it could not be started or was refused (traced).
bool StartProgram(const std::string& program, const std::string& parameters, int show);

// Opens a file or web address with the shell's default action; no waiting.
// A folder opens in the Windows folder's explorer.exe. Anything but a full
// path or a web address, and parameters with a control character, are
// refused (traced).
void ShellOpen(const std::string& target, const std::string& parameters, int show);
inline void ShellOpen(const std::string& target, const std::string& parameters) {
    ShellOpen(target, parameters, 10);  // SW_SHOWDEFAULT
}

// Loads the library, calls the procedure with one argument, a writable
// 255-character buffer holding the installation folder (standard Windows
// calling convention, integer result), and unloads it again. -1 when the
// library or the procedure is missing.
int CallLibraryProcedure(const std::string& library, const std::string& procedure, const std::string& installDir);

}  // namespace qx
