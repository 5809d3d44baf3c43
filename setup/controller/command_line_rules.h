// The programs setup starts: which it may start, and the command line each
// gets. setup runs with the administrator's rights, and Windows looks for a
// program named without its folder beside setup.exe and in the current
// folder first (a download folder, a shared package folder), so a program
// planted there would run with those rights.
#pragma once
#include <string>

namespace qx {

// The program's name in quotes, then the parameters: a blank between them
// unless the parameters begin with one (the upgrade's " \"/S\" <code>" does);
// the name alone when there are none.
std::string CommandLineFor(const std::string& program, const std::string& parameters);

// A full path: "X:\" followed by a name, or a network path "\\server\share\...";
// never a name the system would look for along its search path, nor one
// holding a control character or a quote.
bool IsFullProgramPath(const std::string& path);

// "http://" or "https://" followed by an address (letters in either case).
bool IsWebAddress(const std::string& text);

// What the shell may be asked to open: a full path (a program, a document,
// a folder) or a web address.
bool IsShellTarget(const std::string& target);

// True when setup may start the program with these parameters: a full path,
// and no control character anywhere in the command line.
bool MayStartProgram(const std::string& program, const std::string& parameters);

// A program of a system folder ("C:\Windows\system32" and "regsvr32.exe"):
// one backslash between them. Empty when the folder is not a full path or
// the name is not a plain file name.
std::string ProgramIn(const std::string& folder, const std::string& name);

}  // namespace qx
