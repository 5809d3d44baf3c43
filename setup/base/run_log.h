// The run log a deployment tool asks for with /LOG=<file>: plain UTF-8 text,
// one event a line with its time (run_log_text.h). Every part of setup may
// write to it, from any thread; without /LOG= writing does nothing.
#pragma once
#include <string>

namespace qx {

// Creates the file anew (a file or link of that name is replaced, a folder
// is not). False, with the system's reason, when it cannot be written.
bool OpenRunLog(const std::string& path, std::string* reason = nullptr);
bool RunLogOpen();
// One event. Texts are in the system's code page, as everywhere in setup.
void RunLog(const std::string& text);
// The last line: how the process ends. The file is closed after it.
void RunLogExit(int exitCode);

// The system's text for an error number, on one line ("Access is denied. (5)").
std::string SystemErrorText(unsigned long error);

}  // namespace qx
