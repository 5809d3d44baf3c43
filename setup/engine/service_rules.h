// The rules of NTSERVICE without the service control manager: the names of
// the service type, start type and error control, the systems that have
// services, and the program path handed to the manager. Pure; the manager
// side is services.cpp.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace qx {

// The service API's values.
constexpr std::uint32_t kServiceOwnProcess = 0x10;
constexpr std::uint32_t kServiceShareProcess = 0x20;
constexpr std::uint32_t kServiceInteractive = 0x100;
constexpr std::uint32_t kServiceBootStart = 0;
constexpr std::uint32_t kServiceSystemStart = 1;
constexpr std::uint32_t kServiceAutoStart = 2;
constexpr std::uint32_t kServiceDemandStart = 3;
constexpr std::uint32_t kServiceDisabled = 4;
constexpr std::uint32_t kServiceErrorIgnore = 0;
constexpr std::uint32_t kServiceErrorNormal = 1;
constexpr std::uint32_t kServiceErrorCritical = 3;

// C: "SERVICE_WIN32_OWN_PROCESS", "SERVICE_WIN32_SHARE_PROCESS" or
// "SERVICE_INTERACTIVE_PROCESS". The interactive flag is not a type of its
// own: the manager refuses it alone, so it comes with an own process (the
// original passed it alone and no such service could ever be installed).
// Another text is an own-process service.
std::uint32_t ServiceTypeFromName(const std::string& name);
// D: the five start names; another text starts on demand, which starts
// nothing by itself.
std::uint32_t ServiceStartFromName(const std::string& name);
// E: the three error-control names; another text is normal.
std::uint32_t ServiceErrorControlFromName(const std::string& name);

// Systems of the Windows 9x family have no service manager.
bool SystemHasServices(const std::string& osName);

// The program path as the manager gets it. A path with a blank that names
// an existing file as a whole is put in double quotes: unquoted, the
// manager would try "C:\Program.exe" first for "C:\Program Files\...". A
// path already in quotes, without blanks, or with arguments after the
// program is handed on as it is.
std::string ServiceCommandLine(const std::string& programPath,
                               const std::function<bool(const std::string&)>& fileExists);

// A service the installation starts once it is created: an automatic one,
// which would otherwise first run after the next restart.
bool StartsAfterInstall(std::uint32_t startType);

// The question after a failed creation or start, with the display name.
std::string ServiceInstallQuestion(const std::string& displayName);
std::string ServiceStartQuestion(const std::string& displayName);

}  // namespace qx
