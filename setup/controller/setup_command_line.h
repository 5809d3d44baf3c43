// setup's own command line, for deployment tools:
//   /S            run without any window (as a package built silent)
//   /LOG=<file>   write a run log
//   /D=<folder>   the installation folder; last, it takes the rest of the line
//   /?            show the switches
// No switch at all changes nothing. Switches are case-blind; a value may be
// quoted ("/LOG=C:\a b.log", /LOG="C:\a b.log"). Pure: no Win32 here.
#pragma once
#include <cstddef>
#include <string>

namespace qx {

struct SetupCommandLine {
    bool silent = false;
    bool usage = false;        // "/?" asked for the switches
    std::string installDir;    // "/D=": a full path, empty when not given
    std::string logFile;       // "/LOG=": empty when not given
    // The first argument that is no switch of setup (or a switch whose value
    // is unusable); the switches are shown and setup ends refused.
    std::string rejected;
    bool Valid() const { return rejected.empty(); }
};

// The arguments as they follow the program's name (see ArgumentsAfterProgram).
SetupCommandLine ParseSetupCommandLine(const std::string& arguments);

// What follows the program name in a whole command line as Windows gives it
// (the name quoted or not).
std::string ArgumentsAfterProgram(const std::string& commandLine);

// A folder or file given on the command line is usable when it is a full
// local or network path ("C:\..." or "\\server\share\...") without control
// characters, quotes or wildcards.
bool IsFullPathArgument(const std::string& path);

// The pieces both programs' command lines are read with. A blank is a space
// or a tab; trimming takes the blanks at both ends.
bool IsArgumentBlank(char c);
std::string TrimArgumentBlanks(const std::string& s);
// The argument that starts at `at`, up to the next blank outside quotes; the
// quotes themselves are dropped, so "/LOG=C:\a b.log" and /LOG="C:\a b.log"
// read alike, and an unclosed quote runs to the end of the line. Appends its
// text to `text` and returns where it ends.
std::size_t ScanArgument(const std::string& line, std::size_t at, std::string* text);

// The text that shows the switches.
const char* SetupUsageText();

}  // namespace qx
