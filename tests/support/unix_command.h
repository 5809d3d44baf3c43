// Unix commands run from a Windows test under Wine, for what only the host
// can do (a symbolic link as another user would plant it, a printed PDF read
// back), and the host path of a Windows path.
#pragma once
#include <string>

namespace qx::testing {

// The host path Wine maps the Windows path to; empty outside Wine.
std::string UnixPathOf(const std::wstring& windowsPath);
// The command's exit code (-1 when it could not be started or did not end
// within the time), with what it printed when asked.
int RunUnixCommand(const std::string& command, std::string* output = nullptr, unsigned long timeoutMs = 120000);

}  // namespace qx::testing
